// A level file as the editor holds it: its lines with their own line ends, so that every line the
// editor does not change is written back exactly as it was read.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "level/tile.h"

// One level's twelve lines of sixteen cells.
using LevelRows = std::array<std::string, GRID_ROWS>;

// A level with a wall all round and air inside: what a new level starts as.
LevelRows WalledLevel();

class LevelPack {
public:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\n", "\r\n", or "" for a last line that has none
    };
    std::vector<Line> lines;
    // What a line the editor adds ends with: the end of the file's first line (LF or CRLF), LF for a
    // file that has none.
    std::string lineEnd = "\n";

    static LevelPack FromBytes(const std::string& bytes);
    std::string Bytes() const;
    // The text as the level reader sees it: a carriage return before a line feed dropped.
    std::string Text() const;

    // As CountLevels counts them: twelve lines a level, empty lines at the end left out.
    int Count() const;
    // Level index's cells; a line that is short (or missing, past the end of the file) is filled
    // with air, and one that is long is cut to sixteen cells.
    LevelRows Rows(int index) const;
    // Puts rows in place of level index's lines, each line keeping its own line end; index Count()
    // adds a level after the last. A last level the file cuts short is completed with lines of air
    // first, or the new level's lines would be read as the rest of it. Empty lines that end the file
    // stay at its end, and a file that ended without a line feed still does.
    void SetLevel(int index, const LevelRows& rows);

private:
    // The lines up to the last that is not empty: the lines that hold levels.
    std::size_t BodyLines() const;
};
