// The map file: reading it safely, the cells of a level as the game plays them, and what in it
// would leave a level unplayable. Everything here splits the file with the level pack's splitter.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "level/level_pack.h"
#include "level/map_limits.h"  // how much of a file is read, and how many of its levels played

// The file's lines, as far as the game reads it: a file larger than MAP_FILE_LIMIT gives the lines
// of its first MAP_FILE_LIMIT bytes, and the pack's cutAt says so. False, with why in error and no
// lines, when it cannot be read (missing, unreadable, or not a regular file).
bool ReadLevelPack(const std::string& path, LevelPack& pack, std::string& error);
// The same file as text (LevelPack::Text): what CountLevels, CheckLevels and Level::LoadMapText
// take. Text does not tell a file that was cut: CheckLevels of the pack does.
bool ReadMapFile(const std::string& path, std::string& text, std::string& error);

// The cells of level levelIndex (from 0) as the game plays them, whatever the file holds: the game
// reads a byte as a cell, so a letter of two bytes (UTF-8 "é") is two. The lines of the levels
// before it are skipped one at a time; past a line longer than sixteen bytes the game reads nothing
// more, and every cell is air. From the level's first line on, the cells are the file's bytes in
// order, line ends left out, up to the end of the file; after it they are air. So a level of twelve
// lines of sixteen reads as written, and a line of another length shifts every cell after it.
LevelRows LevelCells(const LevelPack& pack, int levelIndex);

// How many levels the text holds, as LevelPack::Count counts a pack: one per twelve lines, the last
// perhaps cut short. Empty lines at the end of the file start no level, so a trailing blank line
// costs nothing.
int CountLevels(const std::string& text);

// One thing the level checker finds: the level (from 1, 0 for the file as a whole), the line of
// the file (from 1, 0 when no one line is to blame), the column of that line in characters (from 1,
// 0 when no one character is to blame) and what is wrong, any character of the file in it shown
// as ShownCharacter shows it.
struct LevelProblem {
    int level = 0;
    long line = 0;
    long column = 0;
    std::string what;
    // A level it is said of still plays: it is only harder than its maker may have meant.
    bool warning = false;
};

// Everything that makes a level of the file unplayable or unsound, in file order: a file larger
// than the game reads, a line that is not sixteen characters (as a player counts them: a UTF-8
// letter is one), a character that is not a map letter (the first of its line, with how many more
// the line holds), no start "x" or more than one, no flag "y" or more than one, a flag not standing
// on a wall "#", a file that ends inside a level or holds none, or more levels than the game plays
// (the levels past those are not judged). A level of which the checker finds nothing, after levels
// of which it finds nothing, plays exactly as its lines are written (LevelCells).
std::vector<LevelProblem> CheckLevels(const LevelPack& pack);
// The same of a text (LevelPack::FromText).
std::vector<LevelProblem> CheckLevels(const std::string& text);

// What the checker warns of in the levels played, each a warning: a flag "y" standing on a wall
// with no wall "#" on either side of it in its own row. The game is won only when the character's
// box, a tile's size, covers the flag's tile exactly; walking moves it five pixels a pass, so
// passing over the flag rarely lands on it, but walking into a wall beside the flag pushes the box
// flush with it. Without such a wall the character must stop exactly on the flag. (A flag not
// standing on a wall is an error of CheckLevels and no warning.)
std::vector<LevelProblem> LevelWarnings(const LevelPack& pack);
// CheckLevels and LevelWarnings together, by level: the file's own problems first, then each
// level's errors and its warnings.
std::vector<LevelProblem> CheckLevelsAndWarnings(const LevelPack& pack);
// The errors and warnings of level index (from 0) alone, as the editor shows them while the level
// changes: any level the pack holds, even one past those played; none of a level it does not hold.
std::vector<LevelProblem> CheckOneLevel(const LevelPack& pack, int index);

// "level 2, line 17, column 3: ..." as the checker, start-up and the editor print a problem.
std::string DescribeProblem(const LevelProblem& problem);
