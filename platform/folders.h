// Making the folders a file is written in, and moving a file out of the way without writing over
// another.
#pragma once

#include <string>

namespace platform {

// Makes folder and whichever of its parents are missing, each with mode (less the umask, as the
// player asked of new files). True when folder is a folder at the end, made or already there; false,
// with why in error, when it is not and cannot be made.
bool MakeFolders(const std::string& folder, unsigned mode, std::string& error);

// Renames the file at path (a link itself, not what it leads to) to the first free one of path +
// suffix, path + suffix + "-2", "-3" and on, never over a file that is there, whoever made it
// meanwhile; where is the name it got. False, with why in error, when it cannot be moved.
bool MoveAside(const std::string& path, const std::string& suffix, std::string& where, std::string& error);

}  // namespace platform
