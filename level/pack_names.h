// The files beside a level pack: the names it gives its levels, a file "NAME.names" beside
// "NAME.txt", one name a line in level order (the level file itself stays as it always was, so every
// reader of it still reads it); and the lock of its saves.
#pragma once

#include <string>
#include <vector>

// Where the names of the pack at path are kept: its name with ".names" in place of ".txt" (or added).
std::string PackNamesPath(const std::string& packPath);

// The lock whoever saves the pack at path holds while they read, compare and write it: the file's
// name with ".lock" added, beside the file at the end of its links, so that two names of one pack
// share one lock.
std::string PackLockPath(const std::string& packPath);

// The names of the pack at path's levels, in order; an empty line leaves its level unnamed. None
// when there is no such file or it cannot be read. Names are cut to a length a screen can show,
// and characters below a space are dropped.
std::vector<std::string> ReadPackNames(const std::string& packPath);

// What a pack is called: its file's name without the folder and ".txt".
std::string PackTitle(const std::string& packPath);
