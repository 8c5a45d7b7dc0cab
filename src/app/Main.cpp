/*
 * Starts the program with VORLIXApplication as its JUCE application class.
 */
#include "app/VORLIXApplication.h"

START_JUCE_APPLICATION (VORLIX::VORLIXApplication)
