#include "persistence/StartupManager.h"

#include "persistence/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace VORLIX
{

namespace
{
const char* const applicationIdentifier = "vorlixlabs.calendar";

// Control characters cannot be carried by either registration format without changing what
// gets started, so such a path is refused rather than written in a form that starts something else.
bool isRepresentablePath (const juce::String& path)
{
    if (path.isEmpty())
        return false;
    for (auto p = path.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

juce::XmlElement* addTextElement (juce::XmlElement& parent, const juce::String& tag, const juce::String& text)
{
    auto* element = parent.createNewChildElement (tag);
    element->addTextElement (text);
    return element;
}

/** One argument in the quoted form of an Exec key: inside double quotes, '"', '`', '$' and '\'
    are escaped with a backslash, and '%' is doubled so that it is no field code. */
juce::String quotedExecArgument (const juce::String& argument)
{
    juce::String quoted ("\"");
    for (auto p = argument.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted << '\\';
        else if (c == '%')
            quoted << '%';
        quoted << juce::String::charToString (c);
    }
    return quoted + "\"";
}

/** The escape rule of a string value, applied on top of the quoting: each backslash is doubled. */
juce::String escapedStringValue (const juce::String& value)
{
    return value.replace ("\\", "\\\\");
}

} // namespace

juce::File StartupManager::macLaunchAgentFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile ("Library")
        .getChildFile ("LaunchAgents")
        .getChildFile (juce::String (applicationIdentifier) + ".plist");
}

juce::File StartupManager::xdgAutostartFile()
{
    juce::File configFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
    // A relative or empty value must be ignored, as the base directory rules require.
    if (const char* value = std::getenv ("XDG_CONFIG_HOME"))
    {
        const auto path = juce::String::fromUTF8 (value);
        if (path.startsWithChar ('/'))
            configFolder = juce::File (path);
    }
    return configFolder.getChildFile ("autostart").getChildFile (juce::String (applicationIdentifier) + ".desktop");
}

juce::File StartupManager::registrationFile()
{
#if JUCE_MAC
    return macLaunchAgentFile();
#else
    return xdgAutostartFile();
#endif
}

bool StartupManager::isLaunchAtStartupEnabled()
{
    return registrationFile().existsAsFile();
}

bool StartupManager::setLaunchAtStartup (bool enabled)
{
    const auto target = registrationFile();

    if (! enabled)
    {
        if (! target.existsAsFile())
            return true;
        return ::unlink (target.getFullPathName().toRawUTF8()) == 0;
    }

    const auto executable = runningExecutable().getFullPathName();
#if JUCE_MAC
    const auto text = launchAgentText (executable);
#else
    const auto text = desktopEntryText (executable);
#endif
    if (text.isEmpty())
        return false;

    return AtomicFile::write (target, AtomicFile::privateTemporaryFor (target), text,
                              AtomicFile::Durability::flushed);
}

juce::File StartupManager::runningExecutable()
{
#if JUCE_LINUX
    // The framework derives the executable from argv[0] against the current folder, which names
    // a file that does not exist when the program was started through PATH; the kernel's link
    // names the file itself.
    char buffer[4096];
    const auto length = ::readlink ("/proc/self/exe", buffer, sizeof (buffer) - 1);
    if (length > 0)
    {
        auto path = juce::String::fromUTF8 (buffer, (int) length);
        // A file replaced since it was started (by a package upgrade, say) is still the one to start.
        const juce::String replaced (" (deleted)");
        if (path.endsWith (replaced) && ! juce::File (path).existsAsFile())
            path = path.dropLastCharacters (replaced.length());
        return juce::File (path);
    }
#endif
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    return file.isSymbolicLink() ? file.getLinkedTarget() : file;
}

juce::String StartupManager::launchAgentText (const juce::String& executablePath)
{
    if (! isRepresentablePath (executablePath))
        return {};

    juce::XmlElement plist ("plist");
    plist.setAttribute ("version", "1.0");
    auto* dict = plist.createNewChildElement ("dict");
    addTextElement (*dict, "key", "Label");
    addTextElement (*dict, "string", applicationIdentifier);
    addTextElement (*dict, "key", "ProgramArguments");
    auto* array = dict->createNewChildElement ("array");
    addTextElement (*array, "string", executablePath);
    addTextElement (*dict, "key", "RunAtLoad");
    dict->createNewChildElement ("true");

    juce::MemoryOutputStream out;
    plist.writeTo (out, juce::XmlElement::TextFormat());
    return out.toUTF8();
}

juce::String StartupManager::desktopEntryText (const juce::String& executablePath)
{
    if (! isRepresentablePath (executablePath))
        return {};

    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=VORLIX Calendar\n"
           "Exec=" + escapedStringValue (quotedExecArgument (executablePath)) + "\n";
}

} // namespace VORLIX
