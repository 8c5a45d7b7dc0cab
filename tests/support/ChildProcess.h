#pragma once

#include <juce_core/juce_core.h>
#include <map>
#include <optional>

namespace VORLIX::test
{

/** A program started by a test, with its own environment, that can be signalled and waited for.
    Its standard output and error go to a file when one is given, so a failing test can show them;
    otherwise they are the test's own, so that whatever a helper program reports (a sanitizer's
    finding, say) shows in the test's log. A process still running when this object goes away is
    killed and reaped. */
class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();

    ChildProcess (const ChildProcess&) = delete;
    ChildProcess& operator= (const ChildProcess&) = delete;

    /** `arguments[0]` is the program, looked up in PATH when it has no slash. The environment is the
        test's own (which the test main has pointed at a temporary home) with these overrides. */
    bool start (const juce::StringArray& arguments,
                const std::map<juce::String, juce::String>& environmentOverrides = {},
                const juce::File& outputFile = {});

    /** Starts one of the helper programs that are built beside the tests (a tests/<subsystem>/<name>.cpp
        whose name ends in "Worker"), with the test's own environment. */
    bool startWorker (const juce::String& name, const juce::StringArray& arguments, const juce::File& outputFile = {});

    int pid() const noexcept { return processId; }
    bool isRunning();
    void signal (int signalNumber);

    /** The exit code, or -(signal number) when a signal ended it; nothing when it still runs after the timeout. */
    std::optional<int> waitForExit (int timeoutMilliseconds = 60000);

    /** Kills the process with SIGKILL and reaps it, so that whatever it held is free on return.
        True when it was still running, that is, when the kill is what ended it. */
    bool kill();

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
