// Worker for the launch-at-startup tests: turns launch at startup on from a program started the
// way a launcher or a shell starts it (through PATH, a link), so the entry it writes can be checked.
// Exit code 0 when the entry was written, 1 when not.
#include "persistence/StartupManager.h"

int main()
{
    return VORLIX::StartupManager::setLaunchAtStartup (true) ? 0 : 1;
}
