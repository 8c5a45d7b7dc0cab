/*
 * Captures a path's identity from lstat metadata and compares stamps field by field. A reader can
 * then tell, without opening the file, whether the version it last saw is still in place.
 */
#include "persistence/FileStamp.h"

#include <sys/stat.h>

namespace VORLIX
{

FileStamp FileStamp::of (const juce::File& file)
{
    struct stat info {};
    // Any lstat failure, not only a missing path, returns the default stamp with exists false. All
    // such stamps compare equal to each other.
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return {};

    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t> (info.st_dev);
    stamp.inode = static_cast<std::uint64_t> (info.st_ino);
    stamp.size = static_cast<std::int64_t> (info.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t> (info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t> (info.st_mtim.tv_nsec);
    return stamp;
}

bool FileStamp::operator== (const FileStamp& other) const noexcept
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size
        && modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
}

} // namespace VORLIX
