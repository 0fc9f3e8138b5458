// The files beside a level pack: the names it gives itself and its levels, a file "NAME.names" beside
// "NAME.txt", and the lock of its saves. The level file itself stays as it always was, so every
// reader of it still reads it.
//
// A names file holds one level name a line, in level order. Its first line may instead name the
// pack: "# title: Windy Ways by Ana" (the "by" and the author may be left out; blanks around the
// words, and the case of "title", are free). Only a first line that starts so is taken for the
// title; any other, "#" or not, names level 1 as it always has. A file whose level 1 is itself
// called "# title: ..." keeps it by starting with a title line of its own, if an empty one
// ("# title:"), as the level names then follow it.
//
// A level's line may end with its medal targets, " | TIME FANS": "Stepping stones | 0:09.50 1", a
// target time as the game shows times and a target count of fans, either "-" for none. The name is
// what stands before the " | ". A line without one sets no targets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "level/medal.h"

// Where the names of the pack at path are kept: its name with ".names" in place of ".txt" (or added).
std::string PackNamesPath(const std::string& packPath);

// The lock whoever saves the pack at path holds while they read, compare and write it: the file's
// name with ".lock" added, beside the file at the end of its links, so that two names of one pack
// share one lock.
std::string PackLockPath(const std::string& packPath);

// What a names file says. Every name is cut to a length a screen can show, with the characters below
// a space dropped.
struct PackNames {
    std::string title;                  // empty: the file gives none (its first line names a level, or none)
    std::string author;                 // empty: the title line names none
    std::vector<std::string> levels;    // by level; an empty line leaves its level unnamed
    std::vector<MedalTargets> targets;  // by level, as many as levels; none where a line sets none
    // What is wrong in the file, for the level checker: "line 4: the target time ...". A line whose
    // targets cannot be read keeps its name and sets no target.
    std::vector<std::string> problems;
};

// The name as a screen can show it: whole UTF-8 characters only, none below a space, cut to the
// length of a name (NAME_LENGTH bytes).
inline constexpr std::size_t NAME_LENGTH = 48;
std::string CleanName(std::string_view text);

// The bytes of a names file read; ReadPackNames reads the one beside the pack at path (none when
// there is no such file or it cannot be read).
PackNames ParsePackNames(std::string_view bytes);
PackNames ReadPackNames(const std::string& packPath);
// Only the title line of the names file beside the pack at path, read from its start alone: the
// level select names a pack so before it reads it whole. levels stays empty.
PackNames ReadPackTitle(const std::string& packPath);

// What a pack is called by its file: its file's name without the folder and ".txt".
std::string PackTitle(const std::string& packPath);
