#pragma once

#include <juce_core/juce_core.h>

namespace VORLIX::test
{

/** A fresh folder inside the test process's temporary home, removed with everything in it. */
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                      .getChildFile ("test-folders")
                      .getNonexistentChildFile ("case", "", false))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    TemporaryFolder (const TemporaryFolder&) = delete;
    TemporaryFolder& operator= (const TemporaryFolder&) = delete;

    juce::File file (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }
    const juce::File& path() const noexcept { return folder; }

private:
    juce::File folder;
};

} // namespace VORLIX::test
