// Whether two names given on a command line are one file: by path, through a link, or as the same
// inode under two names.
#pragma once

#include <string>

namespace platform {

// True when a and b name one regular file: both exist and are the same inode (a link followed), or
// either does not exist yet and both resolve to the same absolute path (through the links of the
// folders on the way). "-" (standard output) and devices such as /dev/null are no file.
bool SameFile(const std::string& a, const std::string& b);

// True when name, its links followed as far as they exist, lies inside folder (or is folder itself).
bool InsideFolder(const std::string& name, const std::string& folder);

}  // namespace platform
