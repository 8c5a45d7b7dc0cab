// Launch at login: where the registration lives, its two text forms, and turning it on and off.

#include "persistence/StartupManager.h"
#include "PersistenceTestSupport.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace VORLIX
{
namespace
{

/** Sets or clears an environment variable for one scope and restores it afterwards. */
class ScopedEnvironment
{
public:
    // The old value is copied into a std::string before any change, because the pointer that
    // getenv returns may be overwritten by a later setenv. A null `value` unsets the variable
    // instead of setting it.
    ScopedEnvironment (const char* variableName, const char* value) : name (variableName)
    {
        if (const char* old = std::getenv (name))
            previous = std::string (old);
        if (value != nullptr)
            setenv (name, value, 1);
        else
            unsetenv (name);
    }

    // Restores the saved value, or unsets the variable if it was unset at construction. A variable
    // that was set but empty comes back as empty.
    ~ScopedEnvironment()
    {
        if (previous)
            setenv (name, previous->c_str(), 1);
        else
            unsetenv (name);
    }

    // Copying is deleted so that no two objects restore the same variable.
    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

private:
    // Not copied: the caller's string must outlive this object. Every caller here passes a string
    // literal.
    const char* name;
    // Empty (nullopt) when the variable did not exist at construction.
    std::optional<std::string> previous;
};

// An independent reader of an Exec key as a launcher reads it: first the escapes of a string
// value, then the quoting of the Exec key, then "%%" as a literal '%'. Anything it would not
// accept (unknown escapes, reserved characters outside quotes, field codes) makes it fail.
std::optional<std::vector<std::string>> execArguments (const std::string& desktopEntry)
{
    // The key is found only after a newline, so an Exec line at the very start of the text is not
    // matched.
    const auto start = desktopEntry.find ("\nExec=");
    if (start == std::string::npos)
        return std::nullopt;
    // Six is the length of "\nExec=".
    const auto valueStart = start + 6;
    // With no newline after the value, find returns npos, the length becomes huge, and substr
    // takes the rest of the text.
    const auto value = desktopEntry.substr (valueStart, desktopEntry.find ('\n', valueStart) - valueStart);

    // First pass, string-value escapes: only \s, \n, \t, \r and a doubled backslash are accepted.
    // For example, "a\sb" becomes "a b", and a lone backslash at the end fails.
    std::string unescaped;
    for (size_t i = 0; i < value.size(); ++i)
    {
        if (value[i] != '\\')
        {
            unescaped += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value[i])
        {
            case 's': unescaped += ' '; break;
            case 'n': unescaped += '\n'; break;
            case 't': unescaped += '\t'; break;
            case 'r': unescaped += '\r'; break;
            case '\\': unescaped += '\\'; break;
            default: return std::nullopt;
        }
    }

    // Outside double quotes any of these fails the read. Space is listed too, but it is caught
    // earlier as the separator.
    const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    for (size_t i = 0; i < unescaped.size(); ++i)
    {
        const char c = unescaped[i];
        // A space ends the current argument. Several spaces in a row add no empty arguments,
        // because inArgument is already false after the first one.
        if (c == ' ')
        {
            if (inArgument)
                arguments.push_back (current);
            current.clear();
            inArgument = false;
            continue;
        }
        // Set before a quote is handled, so an empty pair of quotes still yields one empty
        // argument.
        inArgument = true;
        if (c == '"')
        {
            // Inside quotes a backslash may precede only a double quote, backtick, dollar sign or
            // backslash. The backslash is dropped and the next character kept, so "a\$b" gives
            // a$b.
            for (++i;; ++i)
            {
                if (i >= unescaped.size())
                    return std::nullopt; // unterminated quote
                if (unescaped[i] == '"')
                    break;
                if (unescaped[i] == '\\')
                {
                    if (++i >= unescaped.size() || std::string ("\"`$\\").find (unescaped[i]) == std::string::npos)
                        return std::nullopt;
                }
                current += unescaped[i];
            }
            // Reading goes on after the closing quote, so quoted and unquoted text with no space
            // between them join into one argument.
            continue;
        }
        if (reserved.find (c) != std::string::npos)
            return std::nullopt;
        current += c;
    }
    if (inArgument)
        arguments.push_back (current);

    // Third pass, after splitting: "%%" becomes one '%', and any other '%' fails. For example,
    // "100%%" gives 100%, but "%f" fails.
    for (auto& argument : arguments)
    {
        std::string expanded;
        for (size_t i = 0; i < argument.size(); ++i)
        {
            if (argument[i] != '%')
            {
                expanded += argument[i];
                continue;
            }
            if (++i >= argument.size() || argument[i] != '%')
                return std::nullopt; // a field code would be expanded by the launcher
            expanded += '%';
        }
        argument = expanded;
    }
    return arguments;
}

// The expected results show that XDG_CONFIG_HOME is used only when it is an absolute path. Unset,
// empty, relative, "./" and "~/" values all give the file under ~/.config, and a trailing slash
// gives the same path as none.
TEST (StartupManagerPaths, FollowTheConfigFolderRules)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto defaultFile = home.getChildFile (".config/autostart/vorlixlabs.calendar.desktop");
    struct Case
    {
        const char* xdgConfigHome;
        juce::File expected;
    };
    const Case cases[] = {
        { "/srv/config", juce::File ("/srv/config/autostart/vorlixlabs.calendar.desktop") },
        { "/srv/with space/", juce::File ("/srv/with space/autostart/vorlixlabs.calendar.desktop") },
        { nullptr, defaultFile },
        { "", defaultFile },
        { "relative/config", defaultFile },
        { "./config", defaultFile },
        { "~/config", defaultFile },
    };
    for (const auto& c : cases)
    {
        ScopedEnvironment env ("XDG_CONFIG_HOME", c.xdgConfigHome);
        // Both functions are checked under each value, and the label shows "(unset)" for the null
        // case.
        EXPECT_EQ (StartupManager::xdgAutostartFile(), c.expected) << (c.xdgConfigHome != nullptr ? c.xdgConfigHome : "(unset)");
        EXPECT_EQ (StartupManager::registrationFile(), c.expected);
    }

    // Checked once outside the loop, since the XDG variable is not part of this path.
    EXPECT_EQ (StartupManager::macLaunchAgentFile(), home.getChildFile ("Library/LaunchAgents/vorlixlabs.calendar.plist"));
}

// Compared byte for byte, including the CRLF line endings and the two-space indents.
TEST (StartupManagerText, LaunchAgentIsTheExactPropertyList)
{
    EXPECT_EQ (StartupManager::launchAgentText ("/Applications/VORLIX Calendar.app/Contents/MacOS/VORLIX Calendar").toStdString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<plist version=\"1.0\">\r\n"
               "  <dict>\r\n"
               "    <key>Label</key>\r\n"
               "    <string>vorlixlabs.calendar</string>\r\n"
               "    <key>ProgramArguments</key>\r\n"
               "    <array>\r\n"
               "      <string>/Applications/VORLIX Calendar.app/Contents/MacOS/VORLIX Calendar</string>\r\n"
               "    </array>\r\n"
               "    <key>RunAtLoad</key>\r\n"
               "    <true/>\r\n"
               "  </dict>\r\n"
               "</plist>\r\n");
}

// Each path must be written escaped and must parse back through juce::parseXML to exactly the
// original. For example, '&' becomes "&amp;" and a backtick becomes "&#96;", while '$', '%' and
// the single quote stay as they are.
TEST (StartupManagerText, LaunchAgentEscapesThePathAndReadsBackAsIt)
{
    struct Case
    {
        juce::String path;
        std::string written;
    };
    const Case cases[] = {
        { "/Apps/Tom & Jerry/app", "/Apps/Tom &amp; Jerry/app" },
        { "/Apps/<b>\"quoted\" 'single'</b>/app", "/Apps/&lt;b&gt;&quot;quoted&quot; 'single'&lt;/b&gt;/app" },
        { juce::String::fromUTF8 ("/Apps/\xC3\xBC \xF0\x9F\x93\x85/app"), "/Apps/&#252; &#128197;/app" },
        { "/Apps/$HOME/`id`/100%/app", "/Apps/$HOME/&#96;id&#96;/100%/app" },
    };
    for (const auto& c : cases)
    {
        const auto text = StartupManager::launchAgentText (c.path);
        // The surrounding CRLF and indent are part of the check, so the escaped path must sit in
        // the one string element of the array.
        EXPECT_TRUE (text.contains ("\r\n      <string>" + juce::String::fromUTF8 (c.written.c_str()) + "</string>\r\n")) << text;

        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr) << c.path;
        const auto* dict = xml->getChildByName ("dict");
        ASSERT_NE (dict, nullptr);
        const auto* array = dict->getChildByName ("array");
        ASSERT_NE (array, nullptr);
        // Exactly one child: the path was not split into several program arguments.
        ASSERT_EQ (array->getNumChildElements(), 1);
        EXPECT_EQ (array->getChildElement (0)->getAllSubText(), c.path);
    }
}

// A path with a space is wrapped in double quotes rather than written with \s escapes.
TEST (StartupManagerText, DesktopEntryIsTheExactEntry)
{
    EXPECT_EQ (StartupManager::desktopEntryText ("/opt/vorlix/VORLIX Calendar").toStdString(),
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=VORLIX Calendar\n"
               "Exec=\"/opt/vorlix/VORLIX Calendar\"\n");
}

// Each path, read back by execArguments as a launcher would read it, must give exactly one
// argument equal to the path. The paths cover quotes, dollar signs, backticks, percent signs,
// backslashes, shell characters, outer spaces, non-ASCII text and a relative path.
TEST (StartupManagerText, DesktopEntryStartsExactlyThePath)
{
    const juce::String paths[] = {
        "/usr/bin/vorlix_calendar",
        "/opt/VORLIX Calendar/vorlix calendar",
        "/tmp/it's \"quoted\"/app",
        "/tmp/$HOME/${PATH}/$(id)/`id`/app",
        "/tmp/100%/%f %u %%/app%",
        "/tmp/back\\slash\\\\double\\s\\n\\/app\\",
        "/tmp/semi;colon&amp|pipe>gt<lt/app",
        "/tmp/tilde~/*?#()[]{}!^=/app",
        "/tmp/=equals=/x",
        " /leading and trailing space ",
        juce::String::fromUTF8 ("/tmp/\xC3\xBCnic\xC3\xB6" "de \xF0\x9F\x93\x85/\xE6\x97\xA5\xE6\x9C\xAC"),
        "relative/app",
    };
    for (const auto& path : paths)
    {
        const auto text = StartupManager::desktopEntryText (path).toStdString();
        ASSERT_FALSE (text.empty()) << path;

        const auto arguments = execArguments (text);
        ASSERT_TRUE (arguments.has_value()) << text;
        EXPECT_EQ (*arguments, (std::vector<std::string> { path.toStdString() })) << text;

        // The other lines stay as they are whatever the path holds.
        EXPECT_EQ (text.rfind ("[Desktop Entry]\nType=Application\nName=VORLIX Calendar\nExec=", 0), 0u) << text;
        // Exactly four newlines: nothing in the path may add or break a line.
        EXPECT_EQ (std::count (text.begin(), text.end(), '\n'), 4) << text;
    }
}

// An empty path, and paths holding any of the control characters listed, make both writers return
// empty text. The tests read that empty text as a refusal.
TEST (StartupManagerText, RefusesPathsThatCannotBeWrittenSafely)
{
    const juce::String paths[] = {
        "",
        "/tmp/new\nline",
        "/tmp/carriage\rreturn",
        "/tmp/tab\tx",
        "/tmp/escape\x1b[31m",
        "/tmp/delete" + juce::String::charToString (0x7f),
        "/tmp/bell" + juce::String::charToString (7),
    };
    for (const auto& path : paths)
    {
        EXPECT_TRUE (StartupManager::desktopEntryText (path).isEmpty()) << path.quoted();
        EXPECT_TRUE (StartupManager::launchAgentText (path).isEmpty()) << path.quoted();
    }
}

// Members are built in declaration order, so `folder` exists before `config` points
// XDG_CONFIG_HOME at its "config" child. They are destroyed in reverse, so the variable is
// restored before the folder goes away.
class StartupManagerRegistration : public ::testing::Test
{
protected:
    test::TemporaryFolder folder;
    ScopedEnvironment config { "XDG_CONFIG_HOME", folder.file ("config").getFullPathName().toRawUTF8() };
    // Neither "config" nor "autostart" is created here. The first test below shows that turning on
    // creates them.
    juce::File entry = folder.file ("config/autostart/vorlixlabs.calendar.desktop");

    static std::string expectedEntry()
    {
        // The link target of /proc/self/exe is the running test binary's real file. This is the
        // path the entry written by this process must name.
        return StartupManager::desktopEntryText (juce::File ("/proc/self/exe").getLinkedTarget().getFullPathName()).toStdString();
    }
};

TEST_F (StartupManagerRegistration, TurningOnCreatesTheFolderAndTheEntryAndTurningOffRemovesIt)
{
    // The fixture's environment must take effect before anything is written. Otherwise the tests
    // would touch the user's real autostart folder.
    ASSERT_EQ (StartupManager::registrationFile(), entry);
    EXPECT_FALSE (StartupManager::isLaunchAtStartupEnabled());

    ASSERT_TRUE (StartupManager::setLaunchAtStartup (true));
    EXPECT_TRUE (StartupManager::isLaunchAtStartupEnabled());
    EXPECT_EQ (test::contentsOf (entry), expectedEntry());
    // No file may be left at the temporary sibling once the write has finished.
    EXPECT_FALSE (test::tmpSibling (entry).exists());

    ASSERT_TRUE (StartupManager::setLaunchAtStartup (false));
    EXPECT_FALSE (StartupManager::isLaunchAtStartupEnabled());
    EXPECT_FALSE (entry.exists());

    // Already off: still a success, nothing else touched.
    ASSERT_TRUE (StartupManager::setLaunchAtStartup (false));
    // Removing the entry leaves the autostart folder in place.
    EXPECT_TRUE (entry.getParentDirectory().isDirectory());
}

TEST_F (StartupManagerRegistration, TurningOnAgainRefreshesAStaleEntry)
{
    // Any existing file at the path counts as on, even one without a Name line and with a wrong
    // Exec. Turning on again replaces its contents.
    test::putBytes (entry, "[Desktop Entry]\nType=Application\nExec=/old/path/that/moved\n");
    EXPECT_TRUE (StartupManager::isLaunchAtStartupEnabled());
    ASSERT_TRUE (StartupManager::setLaunchAtStartup (true));
    EXPECT_EQ (test::contentsOf (entry), expectedEntry());
}

// A folder at the entry's path reads as off. Turning off still succeeds without deleting the
// folder, and turning on fails, with the folder's content kept throughout.
TEST_F (StartupManagerRegistration, AFolderAtThePathCountsAsOffAndIsLeftAlone)
{
    ASSERT_TRUE (entry.createDirectory());
    test::putBytes (entry.getChildFile ("keep"), "x");

    EXPECT_FALSE (StartupManager::isLaunchAtStartupEnabled());
    EXPECT_TRUE (StartupManager::setLaunchAtStartup (false));
    EXPECT_EQ (test::contentsOf (entry.getChildFile ("keep")), "x");

    EXPECT_FALSE (StartupManager::setLaunchAtStartup (true));
    EXPECT_EQ (test::contentsOf (entry.getChildFile ("keep")), "x");
    EXPECT_FALSE (StartupManager::isLaunchAtStartupEnabled());
}

// The entry starts the program's own file even when it was started by a bare name through PATH,
// through a symbolic link, from another folder, and from a folder whose name needs quoting.
TEST_F (StartupManagerRegistration, TheEntryStartsTheRealFileOfAProgramStartedThroughPathAndALink)
{
    // The worker binary is copied into a folder whose name holds a quote, '%', "$HOME", a backtick
    // and "\s". This forces every quoting and escaping rule of the Exec line into play.
    const juce::File worker (juce::String (VORLIX_TEST_BINARY_DIR) + "/StartupEntryWorker");
    ASSERT_TRUE (worker.existsAsFile());
    const auto installed = folder.file ("it's 100% $HOME `x` \\s/vorlix_calendar");
    ASSERT_TRUE (installed.getParentDirectory().createDirectory());
    ASSERT_TRUE (worker.copyFileTo (installed));
    ASSERT_TRUE (installed.setExecutePermission (true));

    const auto bin = folder.file ("bin");
    ASSERT_TRUE (bin.createDirectory());
    // The link in `bin` gives the program a second name, so the entry must resolve the link to the
    // installed file.
    ASSERT_TRUE (installed.createSymbolicLink (bin.getChildFile ("vorlix-calendar"), false));

    // `bin` is put first on PATH, so the bare name "vorlix-calendar" finds the link. When PATH is
    // unset, /usr/bin is used for the rest.
    const auto path = bin.getFullPathName() + ":" + juce::String (std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "/usr/bin");
    ScopedEnvironment searchPath ("PATH", path.toRawUTF8());
    int exitCode = -1;
    // The child gets the same XDG_CONFIG_HOME, so its entry lands at `entry`, and it is given up
    // to 60000 ms.
    test::ChildProcess::run ({ "vorlix-calendar" },
                             { { "XDG_CONFIG_HOME", folder.file ("config").getFullPathName() }, { "PATH", path } },
                             60000, &exitCode);
    // The worker exits with 0 only when setLaunchAtStartup(true) succeeded.
    ASSERT_EQ (exitCode, 0);

    const auto arguments = execArguments (test::contentsOf (entry));
    ASSERT_TRUE (arguments.has_value()) << test::contentsOf (entry);
    // The single argument must be the installed file itself, not the link and not the bare name
    // used to start it.
    EXPECT_EQ (*arguments, (std::vector<std::string> { installed.getFullPathName().toStdString() })) << test::contentsOf (entry);
}

} // namespace
} // namespace VORLIX
