#include "persistence/FileStamp.h"

#include <sys/stat.h>

namespace VORLIX
{

std::optional<FileStamp> FileStamp::of (const juce::File& file)
{
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;

    FileStamp stamp;
    stamp.device = (std::uint64_t) info.st_dev;
    stamp.inode = (std::uint64_t) info.st_ino;
    stamp.size = (std::int64_t) info.st_size;
   #if defined(__APPLE__)
    stamp.modifiedSeconds = (std::int64_t) info.st_mtimespec.tv_sec;
    stamp.modifiedNanoseconds = (std::int64_t) info.st_mtimespec.tv_nsec;
   #else
    stamp.modifiedSeconds = (std::int64_t) info.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = (std::int64_t) info.st_mtim.tv_nsec;
   #endif
    return stamp;
}

bool FileStamp::operator== (const FileStamp& other) const noexcept
{
    return device == other.device && inode == other.inode && size == other.size
           && modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
}

} // namespace VORLIX
