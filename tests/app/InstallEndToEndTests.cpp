// The application installed as a desktop application: `cmake --install` into a fresh prefix gives
// the program, a launcher a desktop accepts and the icon theme files, and the installed program
// starts from its launcher on a real X server with the window a desktop can match to the launcher;
// the Debian package holds exactly those files and depends on every library the program needs.
#include "app/AppIcon.h"
#include "app/IconExport.h"
#include "support/DesktopSession.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <set>
#include <unistd.h>

namespace VORLIX::test
{
namespace
{
const juce::String launcherPath { "share/applications/vorlixlabs.calendar.desktop" };

std::set<juce::String> expectedInstalledFiles()
{
    std::set<juce::String> files { "bin/vorlix_calendar", launcherPath,
                                   "share/icons/hicolor/scalable/apps/" + IconExport::iconName() + ".svg" };
    for (auto size : IconExport::pngSizes())
        files.insert ("share/icons/hicolor/" + juce::String (size) + "x" + juce::String (size) + "/apps/" + IconExport::iconName() + ".png");
    return files;
}

std::set<juce::String> filesUnder (const juce::File& root)
{
    std::set<juce::String> files;
    for (const auto& f : root.findChildFiles (juce::File::findFiles, true))
        files.insert (f.getRelativePathFrom (root));
    return files;
}

/** Runs a program to its end; the output, and the exit code through `exitCode`. */
juce::String run (const juce::StringArray& arguments, int& exitCode)
{
    return ChildProcess::run (arguments, {}, 120000, &exitCode);
}

/** The keys of the [Desktop Entry] group. */
std::map<juce::String, juce::String> desktopEntry (const juce::File& file)
{
    std::map<juce::String, juce::String> keys;
    bool inGroup = false;
    for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
    {
        if (line.startsWithChar ('['))
            inGroup = line == "[Desktop Entry]";
        else if (inGroup && line.containsChar ('=') && ! line.startsWithChar ('#'))
            keys[line.upToFirstOccurrenceOf ("=", false, false).trim()] = line.fromFirstOccurrenceOf ("=", false, false).trim();
    }
    return keys;
}

/** Premultiplied channels within one step: what survives a PNG's straight alpha. */
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y).getPixelARGB(), q = b.getPixelAt (x, y).getPixelARGB();
            for (auto [c, d] : { std::pair { p.getAlpha(), q.getAlpha() }, { p.getRed(), q.getRed() }, { p.getGreen(), q.getGreen() },
                                 { p.getBlue(), q.getBlue() } })
                if (std::abs ((int) c - (int) d) > 1)
                    return false;
        }
    return true;
}

/** A window's _NET_WM_ICON (width, height, then straight-alpha ARGB pixels) as an image. */
juce::Image windowIcon (const DesktopSession& session, const juce::String& windowId)
{
    const auto text = session.xprop ({ "-id", windowId, "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON" });
    auto values = juce::StringArray::fromTokens (text.fromFirstOccurrenceOf ("=", false, false), ",", "");
    if (values.size() < 2)
        return {};
    const auto w = values[0].trim().getIntValue(), h = values[1].trim().getIntValue();
    if (w <= 0 || h <= 0 || values.size() < 2 + w * h)
        return {};
    juce::Image image (juce::Image::ARGB, w, h, true);
    for (int i = 0; i < w * h; ++i)
        image.setPixelAt (i % w, i / w, juce::Colour ((juce::uint32) values[2 + i].trim().getLargeIntValue()));
    return image;
}

class InstallEndToEnd : public ::testing::Test
{
protected:
    void install()
    {
        int exitCode = -1;
        const auto output = run ({ VORLIX_CMAKE_COMMAND, "--install", VORLIX_BUILD_DIR, "--prefix", prefix.getFullPathName() }, exitCode);
        ASSERT_EQ (exitCode, 0) << output;
    }

    TemporaryFolder folder;
    // A space in the prefix: nothing in the install rules may split a path.
    juce::File prefix = folder.file ("install prefix");
};

TEST_F (InstallEndToEnd, PutsTheProgramTheLauncherAndTheIconsWhereADesktopFindsThem)
{
    install();
    EXPECT_EQ (filesUnder (prefix), expectedInstalledFiles());
    EXPECT_EQ (::access (prefix.getChildFile ("bin/vorlix_calendar").getFullPathName().toRawUTF8(), X_OK), 0);

    const auto launcher = prefix.getChildFile (launcherPath);
    int exitCode = -1;
    const auto verdict = run ({ "desktop-file-validate", launcher.getFullPathName() }, exitCode);
    EXPECT_EQ (exitCode, 0) << verdict;
    EXPECT_FALSE (verdict.contains ("error:") || verdict.contains ("warning:")) << verdict;

    auto keys = desktopEntry (launcher);
    EXPECT_EQ (keys["Type"], "Application");
    EXPECT_EQ (keys["Name"], "VORLIX Calendar");
    EXPECT_TRUE (keys["Comment"].isNotEmpty());
    EXPECT_EQ (keys["Exec"], "vorlix_calendar");
    EXPECT_EQ (keys["Icon"], IconExport::iconName());
    const auto categories = juce::StringArray::fromTokens (keys["Categories"], ";", "");
    EXPECT_TRUE (categories.contains ("Utility") && categories.contains ("Calendar")) << keys["Categories"];
    EXPECT_EQ (keys["StartupNotify"], "false");
    // The framework names the window's class after the application: that is how a dock or
    // a task switcher ties the running window to this launcher.
    EXPECT_EQ (keys["StartupWMClass"], "VORLIX Calendar");

    // Every PNG is the drawn icon at the size its folder names.
    for (auto size : IconExport::pngSizes())
    {
        const auto png = prefix.getChildFile ("share/icons/hicolor/" + juce::String (size) + "x" + juce::String (size) + "/apps/"
                                              + keys["Icon"] + ".png");
        EXPECT_TRUE (sameImage (juce::ImageFileFormat::loadFrom (png), AppIcon::draw (size))) << png.getFullPathName();
    }
    EXPECT_EQ (prefix.getChildFile ("share/icons/hicolor/scalable/apps/" + keys["Icon"] + ".svg").loadFileAsString(), IconExport::svg (256));
}

TEST_F (InstallEndToEnd, TheInstalledProgramStartsFromItsLauncherWithTheLaunchersClassAndIcon)
{
    install();
    const auto keys = desktopEntry (prefix.getChildFile (launcherPath));
    const auto program = prefix.getChildFile ("bin").getChildFile (keys.at ("Exec"));
    ASSERT_TRUE (program.existsAsFile()) << keys.at ("Exec");

    DesktopSession session;
    ASSERT_TRUE (session.isReady());
    auto app = session.launch (program.getFullPathName(), "installed");
    ASSERT_NE (app, nullptr);
    juce::StringArray windows;
    ASSERT_TRUE (DesktopSession::waitFor ([&] { windows = session.findWindows ("VORLIX Calendar 1.0.0"); return ! windows.isEmpty(); }, 30000))
        << session.logFile ("installed").loadFileAsString();

    const auto wmClass = session.xprop ({ "-id", windows[0], "WM_CLASS" });
    EXPECT_TRUE (wmClass.contains (", \"" + keys.at ("StartupWMClass") + "\"")) << wmClass;

    const auto themeIcon = juce::ImageFileFormat::loadFrom (prefix.getChildFile ("share/icons/hicolor/64x64/apps/" + keys.at ("Icon") + ".png"));
    ASSERT_TRUE (themeIcon.isValid());
    EXPECT_TRUE (sameImage (windowIcon (session, windows[0]), themeIcon));

    EXPECT_TRUE (app->isRunning());
    app->signal (SIGTERM);
    EXPECT_EQ (app->waitForExit (30000), std::optional<int> (0)) << session.logFile ("installed").loadFileAsString();
}

/** The package names of a Depends field, without versions or architectures. */
juce::StringArray dependedPackages (const juce::String& depends)
{
    juce::StringArray names;
    for (auto item : juce::StringArray::fromTokens (depends, ",", ""))
        names.add (item.trim().upToFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (":", false, false)
                       .upToFirstOccurrenceOf ("(", false, false));
    return names;
}

/** The installed packages that hold these libraries of this machine's architecture, by library. */
std::map<juce::String, juce::String> packagesOwning (const juce::StringArray& sonames)
{
    int exitCode = -1;
    const auto multiarch = run ({ "dpkg-architecture", "-qDEB_HOST_MULTIARCH" }, exitCode).trim();
    juce::StringArray arguments { "dpkg", "-S" };
    for (const auto& soname : sonames)
        arguments.add ("*/" + multiarch + "/" + soname);
    std::map<juce::String, juce::String> owners;
    // One line per file: "package:architecture: path".
    for (const auto& line : juce::StringArray::fromLines (run (arguments, exitCode)))
        if (line.contains (": /"))
            owners[line.fromLastOccurrenceOf ("/", false, false).trim()] = line.upToFirstOccurrenceOf (":", false, false).trim();
    return owners;
}

TEST (PackageEndToEnd, DebianPackageHoldsTheInstalledFilesAndDependsOnWhatTheProgramLoads)
{
    TemporaryFolder folder;
    int exitCode = -1;
    // Packaging this build as it stands, into a folder of its own, so that the build is neither
    // rebuilt nor given a stray package.
    auto output = run ({ VORLIX_CPACK_COMMAND, "-G", "DEB", "--config", juce::String (VORLIX_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                         folder.path().getFullPathName() },
                       exitCode);
    ASSERT_EQ (exitCode, 0) << output;
    const auto packages = folder.path().findChildFiles (juce::File::findFiles, false, "*.deb");
    ASSERT_EQ (packages.size(), 1) << output;
    const auto deb = packages[0].getFullPathName();

    const auto field = [&] (const juce::String& name) { int code = -1; return run ({ "dpkg-deb", "-f", deb, name }, code).trim(); };
    EXPECT_EQ (field ("Package"), "vorlix-calendar");
    EXPECT_EQ (field ("Version"), VORLIX_PROJECT_VERSION);
    EXPECT_EQ (field ("Architecture"), run ({ "dpkg", "--print-architecture" }, exitCode).trim());
    EXPECT_TRUE (field ("Description").isNotEmpty());

    // Exactly the installed files, owned by root, the program executable and the rest read-only.
    std::map<juce::String, juce::String> modes;
    for (const auto& line : juce::StringArray::fromLines (run ({ "dpkg-deb", "-c", deb }, exitCode)))
    {
        const auto tokens = juce::StringArray::fromTokens (line, " ", "");
        juce::StringArray words;
        for (const auto& t : tokens)
            if (t.isNotEmpty())
                words.add (t);
        if (words.size() >= 6 && words[0].startsWithChar ('-'))
        {
            EXPECT_EQ (words[1], "root/root") << line;
            modes[words[words.size() - 1].fromFirstOccurrenceOf ("./usr/", false, false)] = words[0];
        }
    }
    std::set<juce::String> packaged;
    for (const auto& [path, mode] : modes)
        packaged.insert (path);
    EXPECT_EQ (packaged, expectedInstalledFiles());
    for (const auto& [path, mode] : modes)
        EXPECT_EQ (mode, path.startsWith ("bin/") ? "-rwxr-xr-x" : "-rw-r--r--") << path;

    const auto unpacked = folder.file ("unpacked");
    run ({ "dpkg-deb", "-x", deb, unpacked.getFullPathName() }, exitCode);
    ASSERT_EQ (exitCode, 0);
    const auto program = unpacked.getChildFile ("usr/bin/vorlix_calendar").getFullPathName();
    const auto kind = run ({ "file", "-b", program }, exitCode);
    EXPECT_TRUE (kind.startsWith ("ELF") && kind.contains ("stripped") && ! kind.contains ("not stripped")) << kind;

    // Every library the program links, and the X extensions the framework opens while running,
    // comes from a package the package depends on; no development package is needed.
    juce::StringArray libraries { "libXcursor.so.1", "libXinerama.so.1", "libXrandr.so.2", "libXrender.so.1" };
    for (const auto& line : juce::StringArray::fromLines (run ({ "readelf", "-d", program }, exitCode)))
        if (line.contains ("(NEEDED)"))
            libraries.add (line.fromFirstOccurrenceOf ("[", false, false).upToFirstOccurrenceOf ("]", false, false));
    ASSERT_TRUE (libraries.contains ("libX11.so.6") && libraries.contains ("libc.so.6")) << libraries.joinIntoString (" ");

    const auto depends = dependedPackages (field ("Depends"));
    const auto owners = packagesOwning (libraries);
    for (const auto& library : libraries)
    {
        ASSERT_EQ (owners.count (library), 1u) << library;
        EXPECT_TRUE (depends.contains (owners.at (library))) << library << " comes from " << owners.at (library) << ", not in: " << field ("Depends");
    }
    // The text needs a font; a fresh system may have none.
    EXPECT_TRUE (depends.contains ("fonts-dejavu-core")) << field ("Depends");

    // Each name is a real package (installed here, since this machine builds and runs the program):
    // a misspelt one would only show when someone installs the package.
    juce::StringArray query { "dpkg-query", "-W", "-f=${Package}\n" };
    query.addArray (depends);
    const auto known = juce::StringArray::fromLines (run (query, exitCode).trim());
    for (const auto& name : depends)
    {
        EXPECT_FALSE (name.endsWith ("-dev")) << name;
        EXPECT_TRUE (known.contains (name)) << name;
    }
}

} // namespace
} // namespace VORLIX::test
