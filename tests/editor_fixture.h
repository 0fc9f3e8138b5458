// Small level packs for the editor's and the level file's tests: levels that tell themselves apart,
// joined with either line end, with or without a line feed at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"

namespace editor_fixture {

using Lines = std::vector<std::string>;

// A sound level whose row 1 says which it is: an "#" in column n + 1. Start at row 10, column 2;
// flag at row 10, column 13, on the floor.
inline Lines Level(int n) {
    Lines lines = {
        "################", "#              #", "#              #", "#              #",
        "#              #", "#              #", "#              #", "#              #",
        "#              #", "#              #", "# x          y #", "################",
    };
    lines[1][n + 1] = '#';
    return lines;
}

// A sound level with its flag on a ledge; level n (from 0) has a passable wall "z" in row 1, column
// n % 14 + 2, to tell it apart; without n, none.
inline Lines SoundLevel(int n = -1) {
    Lines lines = {
        "################",  //
        "#              #",  //
        "#              #",  //
        "#              #",  //
        "#              #",  //
        "#              #",  //
        "#              #",  //
        "#              #",  //
        "#          y   #",  //
        "#      #########",  //
        "# x            #",  //
        "################",  //
    };
    if (n >= 0) {
        lines[1][n % 14 + 1] = 'z';
    }
    return lines;
}

// The levels' lines, each ended by end but the very last, which ends in end only when finalFeed.
inline std::string Join(const std::vector<Lines>& levels, const std::string& end, bool finalFeed) {
    std::string text;
    for (const Lines& level : levels) {
        for (const std::string& line : level) {
            text += line + end;
        }
    }
    if (!finalFeed && !text.empty()) {
        text.resize(text.size() - end.size());
    }
    return text;
}

// The line ends a file may have, with or without one at its very end.
struct Style {
    const char* name;
    std::string end;
    bool finalFeed;
};
inline const Style kStyles[] = {{"lf", "\n", true},
                                {"lf_no_final_feed", "\n", false},
                                {"crlf", "\r\n", true},
                                {"crlf_no_final_feed", "\r\n", false}};

// The editor open on level number (from 1) of the file at path.
inline Editor OpenOn(const std::string& path, long number) {
    Editor editor;
    std::string error;
    EXPECT_TRUE(editor.Open(path, number, error)) << error;
    return editor;
}

}  // namespace editor_fixture
