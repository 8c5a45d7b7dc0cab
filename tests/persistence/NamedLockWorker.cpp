// Worker for the named-lock tests, run as a separate process:
//   hold  <folder> <name> <readyFile> <holdMs>   enter, create readyFile, hold for holdMs (-1: until killed)
//   count <folder> <name> <counterFile> <rounds> <startFile>
//                                                after startFile appears, `rounds` times: enter, read the
//                                                number in counterFile, pause, write it back plus one, exit
//   try   <folder> <name>                        exit code 0 when enter(0) succeeds, 1 when not
//   await <folder> <name> <readyFile>            watch for termination requests, create readyFile, then
//                                                wait for the lock without a time-out; exit code 4 when a
//                                                termination request ended the wait, 0 when it was entered
// A folder "default" stands for NamedLock::defaultFolder().
// Exit code 2 means bad arguments, 3 a lock that could not be entered.
#include "app/TerminationWatcher.h"
#include "persistence/NamedLock.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace
{
int readNumber (const std::string& path)
{
    std::ifstream in (path);
    int value = 0;
    in >> value;
    return value;
}

void writeNumber (const std::string& path, int value)
{
    // Deliberately a plain truncate-and-write: without the lock, updates get lost or read torn.
    std::ofstream out (path, std::ios::trunc);
    out << value;
}

int hold (VORLIX::NamedLock& lock, const std::string& readyFile, int holdMilliseconds)
{
    if (! lock.enter (-1))
        return 3;
    std::ofstream (readyFile) << "held";
    if (holdMilliseconds < 0)
        for (;;)
            std::this_thread::sleep_for (std::chrono::seconds (1));
    std::this_thread::sleep_for (std::chrono::milliseconds (holdMilliseconds));
    lock.exit();
    return 0;
}

int count (VORLIX::NamedLock& lock, const std::string& counterFile, int rounds, const std::string& startFile)
{
    while (! juce::File (startFile).existsAsFile())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    for (int i = 0; i < rounds; ++i)
    {
        if (! lock.enter (-1))
            return 3;
        const auto value = readNumber (counterFile);
        std::this_thread::yield();
        writeNumber (counterFile, value + 1);
        lock.exit();
    }
    return 0;
}
int await (const char* folder, const char* name, const std::string& readyFile)
{
    juce::ScopedJuceInitialiser_GUI framework;
    VORLIX::TerminationWatcher watcher ({});
    VORLIX::NamedLock lock (name, juce::File (folder), [] { return VORLIX::TerminationWatcher::isRequested(); });
    std::ofstream (readyFile) << "waiting";
    const auto outcome = lock.tryEnter (-1);
    if (outcome == VORLIX::NamedLock::Outcome::entered)
        return 0;
    return VORLIX::TerminationWatcher::isRequested() ? 4 : 3;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const std::string mode = argv[1];
    if (mode == "await" && argc == 5)
        return await (argv[2], argv[3], argv[4]);

    const std::string folder = argv[2];
    VORLIX::NamedLock lock (argv[3], folder == "default" ? VORLIX::NamedLock::defaultFolder() : juce::File (folder));

    if (mode == "hold" && argc == 6)
        return hold (lock, argv[4], std::stoi (argv[5]));
    if (mode == "count" && argc == 7)
        return count (lock, argv[4], std::stoi (argv[5]), argv[6]);
    if (mode == "try" && argc == 4)
        return lock.enter (0) ? 0 : 1;
    return 2;
}
