// The limits of a level file, one set for the reader, the checker and the editor: how much of a file
// the game reads, how many of its levels it plays, and how long a line it passes over.
#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "level/level_pack.h"
#include "level/tile.h"

// Far more than any set of levels needs; a larger file is read only this far, and the checker says
// so.
inline constexpr std::size_t MAP_FILE_LIMIT = 4u << 20;
// A level file holds any number of levels; this many are played, the rest of a larger file is
// warned of and left out (each level not in play costs a few hundred bytes, so the count bounds the
// memory).
inline constexpr int MAX_LEVELS = 1000;
// A level's line: sixteen cells. The reader passes over the lines of the levels before the one it
// loads in a buffer this long, so past a longer line it reads nothing more.
inline constexpr std::size_t MAP_LINE_LENGTH = GRID_COLUMNS;

// Why the game would not read pack back as it is held, were it written as byteCount bytes: the file
// larger than the game reads, or one of levels (indices from 0) past those it plays or after a line
// longer than it passes over. Empty when the game reads the whole file, and each of those levels as
// its lines are written.
std::string PastLimits(const LevelPack& pack, std::size_t byteCount, const std::set<int>& levels);
