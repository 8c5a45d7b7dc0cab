#pragma once

#include <juce_core/juce_core.h>
#include <map>
#include <optional>

namespace VORLIX::test
{

/** A program started by a test, with its own environment, that can be signalled and waited for.
    Its standard output and error go to a file so a failing test can show them. */
class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();

    ChildProcess (const ChildProcess&) = delete;
    ChildProcess& operator= (const ChildProcess&) = delete;

    bool start (const juce::StringArray& arguments,
                const std::map<juce::String, juce::String>& environmentOverrides,
                const juce::File& outputFile = {});

    int pid() const noexcept { return processId; }
    bool isRunning();
    void signal (int signalNumber);

    /** The exit code, or -(signal number) when a signal ended it; nothing when it still runs after the timeout. */
    std::optional<int> waitForExit (int timeoutMilliseconds);

    /** Runs a program to its end and returns its standard output (empty on failure). */
    static juce::String run (const juce::StringArray& arguments,
                             const std::map<juce::String, juce::String>& environmentOverrides,
                             int timeoutMilliseconds = 20000,
                             int* exitCode = nullptr);

private:
    int processId = -1;
    std::optional<int> exitStatus;
};

} // namespace VORLIX::test
