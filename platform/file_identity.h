// Whether two names given on a command line are one file: by path, through a link, or as the same
// inode under two names; and whether a file kept is still as it was, told without reading it.
#pragma once

#include <string>

#include "platform/files.h"

namespace platform {

// True when a and b name one regular file: both exist and are the same inode (a link followed), or
// either does not exist yet and both resolve to the same absolute path (through the links of the
// folders on the way). "-" (standard output) and devices such as /dev/null are no file.
bool SameFile(const std::string& a, const std::string& b);

// True when name, its links followed as far as they exist, lies inside folder (or is folder itself).
bool InsideFolder(const std::string& name, const std::string& folder);

// A file held open as it was just read or written. While it is held, no other file can be given its
// inode, so a file found at its path with the same device, inode, size and times of modification and
// change, to the nanosecond, is this very file: another program's save, which writes a new file and
// moves it over this one, always shows. Only a write into the file itself within the same tick of the
// clock could hide, and a file system that keeps times only to the second is never taken at its word.
// In the browser nothing is held.
class HeldFile {
public:
    HeldFile() = default;
    HeldFile(const HeldFile& other);
    HeldFile& operator=(const HeldFile& other);
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&& other) noexcept;
    ~HeldFile();

    // Holds the file at path when it is the one stamp tells of (as ReadRegularFile or
    // WriteFileAtomically gave it): the same device, inode, size and modification time. Holds nothing
    // otherwise: another may have moved in meanwhile.
    void Hold(const std::string& path, const FileStamp& stamp);
    void LetGo();
    bool Held() const { return fd_ >= 0; }
    // True only when the file at path is surely the one held and as it was: false in any doubt.
    bool Unchanged(const std::string& path) const;
    // The file as it was held, the hash its stamp gave included.
    const FileStamp& Stamp() const { return stamp_; }

private:
    int fd_ = -1;
    FileStamp stamp_;
};

}  // namespace platform
