// The map file: reading it safely, and what in it would leave a level unplayable.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Far more than any set of levels needs; a larger file is read only this far.
inline constexpr std::size_t MAP_FILE_LIMIT = 4u << 20;

// The file's text as the level reader sees it. False, with why in error, when it cannot be read
// (missing, unreadable, or not a regular file).
bool ReadMapFile(const std::string& path, std::string& text, std::string& error);

// Each thing that leaves one of the first levelCount levels unplayable, naming the level and its
// lines: no start "x", no flag "y", or a file that ends before the level does.
std::vector<std::string> CheckMapText(const std::string& text, int levelCount);
