/*
 * Starts test programs with posix_spawnp, gives them the test's environment plus overrides, and
 * tracks them by pid until they are reaped. start records the pid and clears any earlier exit
 * status; isRunning, waitForExit, signal and kill all go through non-blocking or blocking waitpid,
 * and the first reaped status is cached in exitStatus so a pid is never waited for twice. run
 * wraps the whole sequence around a temporary output file, and the destructor's kill reaps
 * anything still alive.
 */
#include "support/ChildProcess.h"
#include "support/WaitUntil.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace VORLIX::test
{

namespace
{
// Builds the child's environment by copying environ into a map keyed by name, so an override
// replaces the inherited value, for example HOME=/a with override HOME=/b gives HOME=/b. Entries
// without '=' are dropped, and the result comes out sorted by name.
std::vector<std::string> environmentWith (const std::map<juce::String, juce::String>& overrides)
{
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry (*e);
        const auto eq = entry.find ('=');
        if (eq != std::string::npos)
            merged[entry.substr (0, eq)] = entry.substr (eq + 1);
    }
    for (const auto& [key, value] : overrides)
        merged[key.toStdString()] = value.toStdString();

    std::vector<std::string> result;
    for (const auto& [key, value] : merged)
        result.push_back (key + "=" + value);
    return result;
}

// Exit code as is, a signal as its negative (SIGKILL gives -9), and -1000 for any other status.
int decode (int status)
{
    if (WIFEXITED (status))
        return WEXITSTATUS (status);
    if (WIFSIGNALED (status))
        return -WTERMSIG (status);
    return -1000;
}
} // namespace

ChildProcess::~ChildProcess()
{
    kill();
}

bool ChildProcess::start (const juce::StringArray& arguments,
                          const std::map<juce::String, juce::String>& environmentOverrides,
                          const juce::File& outputFile)
{
    // The strings must outlive the spawn call, because argv and envp only point into their
    // buffers.
    std::vector<std::string> argStorage;
    for (const auto& a : arguments)
        argStorage.push_back (a.toStdString());
    std::vector<char*> argv;
    for (auto& s : argStorage)
        argv.push_back (s.data());
    argv.push_back (nullptr);

    auto envStorage = environmentWith (environmentOverrides);
    std::vector<char*> envp;
    for (auto& s : envStorage)
        envp.push_back (s.data());
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    const auto output = outputFile.getFullPathName().toStdString();
    // Standard error is duplicated from the opened file, so both streams land in one file in write
    // order.
    if (outputFile != juce::File())
    {
        posix_spawn_file_actions_addopen (&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);
    }
    // Stdin always reads /dev/null, so a child that reads input sees end of file at once instead
    // of blocking.
    posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);

    pid_t child = -1;
    const int rc = posix_spawnp (&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    // On failure the object keeps its earlier pid and status.
    if (rc != 0)
        return false;
    processId = child;
    exitStatus.reset();
    return true;
}

bool ChildProcess::startWorker (const juce::String& name, const juce::StringArray& arguments, const juce::File& outputFile)
{
    // The path has a slash, so posix_spawnp takes it as is instead of searching PATH.
    juce::StringArray all { juce::String (VORLIX_TEST_BINARY_DIR) + "/" + name };
    all.addArray (arguments);
    return start (all, {}, outputFile);
}

bool ChildProcess::isRunning()
{
    if (processId <= 0 || exitStatus.has_value())
        return false;
    int status = 0;
    // A return of processId means the child has ended and is now reaped, so its status must be
    // cached here because it cannot be read again.
    const auto r = waitpid (processId, &status, WNOHANG);
    if (r == processId)
    {
        exitStatus = decode (status);
        return false;
    }
    return true;
}

void ChildProcess::signal (int signalNumber)
{
    if (isRunning())
        ::kill (processId, signalNumber);
}

std::optional<int> ChildProcess::waitForExit (int timeoutMilliseconds)
{
    // Returns nothing at once for a process that was never started.
    if (! waitUntil ([this] { return ! isRunning(); }, timeoutMilliseconds))
        return std::nullopt;
    return exitStatus;
}

bool ChildProcess::kill()
{
    if (! isRunning())
        return false;
    ::kill (processId, SIGKILL);
    int status = 0;
    // Blocks until the child is reaped, retrying when a signal interrupts the wait.
    while (waitpid (processId, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    exitStatus = decode (status);
    // False when the child had ended by itself before the SIGKILL arrived, since its status then
    // differs.
    return *exitStatus == -SIGKILL;
}

juce::String ChildProcess::run (const juce::StringArray& arguments,
                                const std::map<juce::String, juce::String>& environmentOverrides,
                                int timeoutMilliseconds,
                                int* exitCode)
{
    const auto output = juce::File::createTempFile (".out");
    ChildProcess p;
    juce::String text;
    int code = -1;
    if (p.start (arguments, environmentOverrides, output))
    {
        const auto result = p.waitForExit (timeoutMilliseconds);
        // -999 marks a timeout, and the destructor of p then kills the child before its output
        // file is deleted.
        code = result.value_or (-999);
        text = output.loadFileAsString();
    }
    output.deleteFile();
    if (exitCode != nullptr)
        *exitCode = code;
    return text;
}

} // namespace VORLIX::test
