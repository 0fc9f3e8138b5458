// Reading the files the game is given, safely: only regular files, never more than a cap.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Reads up to limit bytes of the regular file at path into contents. A directory, a device or a
// FIFO is refused without waiting on it. False when the file cannot be read, with why in error as
// the end of a sentence that names it: "is not a regular file", "cannot be read (Permission denied)".
bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& contents, std::string& error);
// The same, and cut tells whether the file went on past limit: what lies beyond is never read.
bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& contents, std::string& error,
                     bool& cut);

// Writes bytes to path, replacing what was there. False, with why in error, when any write or the
// close fails (a full disk, say).
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);

// Replaces the file at path with bytes so that, whatever happens meanwhile (the program killed, the
// machine losing power), the file is either all of its old content or all of the new: the bytes go
// to a temporary file beside it (".NAME.PID.saving"), which is flushed to the disk and then renamed
// over path, and the directory is flushed too. A file that is a symbolic link has its target
// replaced; the file keeps its permissions. False, with why in error, when any step fails; then
// path is untouched and the temporary file is gone.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// Removes what WriteFileAtomically of path left behind when its process was killed: temporary files
// of processes no longer running. The number removed.
int RemoveStaleTemporaries(const std::string& path);

}  // namespace platform
