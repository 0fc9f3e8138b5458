// A level as a short code of digits and letters that a player can type, paste or send as a link:
// its cells and its name. A code begins with its format's version and ends with a check, so that a
// mistyped code is refused rather than played as some other level.
#pragma once

#include <string>
#include <string_view>

#include "level/level_pack.h"

// The symbols of a code: the digits and the letters but I, L, O and U, which read as 1, 1, 0 and V.
// Read in either case.
inline constexpr std::string_view LEVEL_CODE_SYMBOLS = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Longer than any level's code: a longer text is refused before it is read.
inline constexpr std::size_t LEVEL_CODE_LIMIT = 600;

// What a code holds: a level's twelve rows of sixteen cells, and its name (empty: unnamed).
struct CodedLevel {
    LevelRows rows;
    std::string name;
};

// The code of level: false, with why in error, for rows that are not twelve of sixteen map letters
// with one start and one flag (a code holds only such a level).
bool EncodeLevel(const CodedLevel& level, std::string& code, std::string& error);

// The level of code: false, with why in error, when it holds a character no code has, is cut short or
// too long, does not match its check (a character mistyped, or two swapped), or was made by a newer
// version of the game. The level it gives is not yet checked (see LevelOfCode).
bool DecodeLevel(std::string_view code, CodedLevel& level, std::string& error);

// The level's twelve lines, each ending in a line feed: what the game plays as a pack of one level.
std::string LevelTextOf(const CodedLevel& level);

// The code of level index (from 0) of pack, with its name: false, with the checker's words in error,
// when the checker finds the level unplayable.
bool LevelCodeOf(const LevelPack& pack, int index, const std::string& name, std::string& code,
                 std::string& error);

// DecodeLevel, then the level checked as a level file is, the checker's own words in error when it
// finds the level unplayable.
bool LevelOfCode(std::string_view code, CodedLevel& level, std::string& error);
