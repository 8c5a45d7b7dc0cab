#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>

namespace VORLIX
{

/** Which version of a file stands at a path, from its metadata alone: every atomic replacement
    brings a new inode, and an in-place change a new size or modification time. A reader that
    knows the stamp of the version it last saw can tell, without opening the file, that it is
    still looking at that version. A missing file has a stamp of its own. */
struct FileStamp
{
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    /** The stamp of whatever stands at the path now, without following a final link. */
    static FileStamp of (const juce::File& file);

    bool operator== (const FileStamp& other) const noexcept;
    bool operator!= (const FileStamp& other) const noexcept { return ! (*this == other); }
};

} // namespace VORLIX
