// A level file as its lines, each with its own line end: the one place that says where a line of a
// level file ends. The game's reader, the checker and the editor all read a file through it; the
// editor writes back every line it does not change exactly as it was read.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "level/tile.h"

// One line of a level file as the splitter finds it, pointing into the file's data.
struct LineSpan {
    std::string_view text;  // without its line end
    std::string_view end;   // "\n", "\r\n", or "" for a last line that has none
};

// The splitter every reading of a level file goes through: the line of data that begins at begin
// (before the end of data). It runs to the next line feed, or to the end of data. With crlfEnds (the
// bytes of a file) a carriage return just before that line feed belongs to the line end; without
// (text, where such returns are already dropped) it is a character of the line.
LineSpan LineAt(std::string_view data, std::size_t begin, bool crlfEnds);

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
    // The file went on past this many bytes, the lines being those of its first cutAt bytes; 0 when
    // they are the whole file.
    std::size_t cutAt = 0;

    // The bytes of a file: a line ends at a line feed, and a carriage return just before it belongs
    // to the line end.
    static LevelPack FromBytes(const std::string& bytes);
    // Text as the reader sees it, where such carriage returns are already dropped: only a line feed
    // ends a line, and every carriage return is a character of its line.
    static LevelPack FromText(const std::string& text);
    std::string Bytes() const;
    // The text as the level reader sees it: a carriage return before a line feed dropped.
    std::string Text() const;

    // The lines up to the last that is not empty: the lines that hold levels.
    std::size_t BodyLines() const;
    // Twelve lines a level, the last perhaps cut short; empty lines at the end start no level.
    int Count() const;
    // Level index's cells as the editor shows them, line by line: a line that is short (or missing,
    // past the end of the file) is filled with air, and one that is long is cut to sixteen cells.
    // The game reads such a level otherwise (LevelCells); of a sound level both read the same.
    LevelRows Rows(int index) const;
    // Puts rows in place of level index's lines, each line keeping its own line end; index Count()
    // adds a level after the last. A last level the file cuts short is completed with lines of air
    // first, or the new level's lines would be read as the rest of it. Empty lines that end the file
    // stay at its end, and a file that ended without a line feed still does.
    void SetLevel(int index, const LevelRows& rows);
};
