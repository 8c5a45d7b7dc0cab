#pragma once

// A helper program started by a test as a separate process, so that locks and shared files can be
// exercised between real processes. The child inherits the test's environment, which the test
// main has already pointed at a temporary home.

#include <juce_core/juce_core.h>

#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace VORLIX::test
{

class WorkerProcess
{
public:
    static constexpr int timedOut = -1000;

    WorkerProcess() = default;
    WorkerProcess (const WorkerProcess&) = delete;
    WorkerProcess& operator= (const WorkerProcess&) = delete;
    WorkerProcess (WorkerProcess&& other) noexcept : pid (other.pid) { other.pid = -1; }

    ~WorkerProcess()
    {
        if (pid > 0)
            killHard();
    }

    /** `program` is the worker's name in the test binary folder. */
    bool start (const juce::String& program, const juce::StringArray& arguments)
    {
        const auto path = juce::String (VORLIX_TEST_BINARY_DIR) + "/" + program;
        std::vector<std::string> texts { path.toStdString() };
        for (const auto& a : arguments)
            texts.push_back (a.toStdString());
        std::vector<char*> argv;
        for (auto& t : texts)
            argv.push_back (t.data());
        argv.push_back (nullptr);

        pid_t child = -1;
        if (posix_spawn (&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        pid = child;
        return true;
    }

    /** The exit code, 128 + the signal for a killed worker, or `timedOut`. */
    int waitForExit (int timeoutMilliseconds = 60000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMilliseconds);
        while (pid > 0)
        {
            int status = 0;
            const auto done = waitpid (pid, &status, WNOHANG);
            if (done == pid)
            {
                pid = -1;
                return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
            }
            if (done < 0 || juce::Time::getMillisecondCounter() > deadline)
                return timedOut;
            juce::Thread::sleep (2);
        }
        return timedOut;
    }

    void killHard()
    {
        if (pid <= 0)
            return;
        ::kill (pid, SIGKILL);
        int status = 0;
        waitpid (pid, &status, 0);
        pid = -1;
    }

    pid_t processId() const noexcept { return pid; }

private:
    pid_t pid = -1;
};

/** Polls until `condition` holds; false after the (generous) time-out, which only guards against a
    test hanging forever when something is broken. */
template <typename Condition>
bool waitUntil (Condition condition, int timeoutMilliseconds = 30000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMilliseconds);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (2);
    }
    return true;
}

} // namespace VORLIX::test
