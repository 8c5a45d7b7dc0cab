#pragma once

#include "persistence/DisplayInfo.h"

namespace VORLIX
{

/** Reads the framework's display list; the one place that asks the desktop about its screens. */
class DesktopDisplays
{
public:
    /** The displays in the framework's order, each area rounded to whole pixels. Empty without a display. */
    static DisplayList current();
};

} // namespace VORLIX
