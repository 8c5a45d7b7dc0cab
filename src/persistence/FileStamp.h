#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>
#include <optional>

namespace VORLIX
{

/** What tells cheaply that a file was changed or replaced: its identity (device and inode), its
    size and its modification time to the nanosecond. Equal stamps are taken for an unchanged file;
    a different stamp only says that the content must be compared. */
struct FileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    /** The stamp of the file at the path now (through a link, of the file it names); nothing
        when nothing is there or it cannot be examined. */
    static std::optional<FileStamp> of (const juce::File& file);

    bool operator== (const FileStamp& other) const noexcept;
    bool operator!= (const FileStamp& other) const noexcept { return ! (*this == other); }
};

} // namespace VORLIX
