// Reading the files the game is given, safely: only regular files, never more than a cap.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Reads up to limit bytes of the regular file at path into contents. A directory, a device or a
// FIFO is refused without waiting on it. False when the file cannot be read, with why in error as
// the end of a sentence that names it: "is not a regular file", "cannot be read (Permission denied)".
bool ReadRegularFile(const std::string& path, std::size_t limit, std::string& contents, std::string& error);

// Writes bytes to path, replacing what was there. False, with why in error, when any write or the
// close fails (a full disk, say).
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace platform
