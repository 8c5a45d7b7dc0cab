// Worker for the termination tests, run as a separate process (a termination request stays noted
// for the rest of a process, so it cannot be made in the test process itself):
//   loop <readyFile>   watch for termination requests, create readyFile, run the message loop
//                      with no timer of its own; exit code 5 when a request ended the loop
//                      through the watcher, 0 when the loop ended otherwise
// Exit code 2 means bad arguments.
#include "app/TerminationWatcher.h"

#include <juce_events/juce_events.h>

#include <fstream>
#include <string>

namespace
{
int loop (const std::string& readyFile)
{
    juce::ScopedJuceInitialiser_GUI framework;
    bool ended = false;
    VORLIX::TerminationWatcher watcher ([&ended] {
        ended = true;
        juce::MessageManager::getInstance()->stopDispatchLoop();
    });
    std::ofstream (readyFile) << "watching";
    juce::MessageManager::getInstance()->runDispatchLoop();
    return ended && VORLIX::TerminationWatcher::isRequested() ? 5 : 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc == 3 && std::string (argv[1]) == "loop")
        return loop (argv[2]);
    return 2;
}
