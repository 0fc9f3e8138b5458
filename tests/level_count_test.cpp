// Counting a pack's levels a piece at a time gives what reading it whole gives, whatever the pieces,
// and stops reading once the levels the game plays are found.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level/level_count.h"
#include "level/level_pack.h"
#include "level/map_limits.h"
#include "tests/editor_fixture.h"

namespace {

using editor_fixture::Join;
using editor_fixture::Level;
using editor_fixture::Lines;

std::vector<Lines> Levels(int count) {
    std::vector<Lines> levels;
    for (int i = 0; i < count; ++i) {
        levels.push_back(Level(i % 14));
    }
    return levels;
}

// The count of bytes handed over in pieces of size.
int CountInPieces(const std::string& bytes, std::size_t size) {
    LevelCounter counter;
    for (std::size_t at = 0; at < bytes.size() && counter.Take(std::string_view(bytes).substr(at, size));
         at += size) {
    }
    return counter.Levels();
}

TEST(LevelCounter, CountsAsTheWholeFileReadDoes) {
    const std::string two = Join(Levels(2), "\n", true);
    const struct {
        const char* name;
        std::string bytes;
        int levels;
    } cases[] = {
        {"nothing", "", 0},
        {"only line feeds", "\n\n\n", 0},
        {"only empty CRLF lines", "\r\n\r\n", 0},
        {"one return and nothing else", "\r", 1},
        {"a return line: not empty", "\r\r\n", 1},
        {"one short line", "#", 1},
        {"two levels", two, 2},
        {"two levels, empty lines after", two + "\n\n\r\n\n", 2},
        {"two levels with CRLF ends, none at the end", Join(Levels(2), "\r\n", false), 2},
        {"one line into a third level", two + "#\n", 3},
        {"a third level of one space", two + " ", 3},
        {"an empty line inside a level", "#\n\n#\n", 1},
        {"twelve lines make one level, thirteen two", Join(Levels(1), "\n", true) + "x", 2},
        {"the levels the game plays, and no more", Join(Levels(MAX_LEVELS + 3), "\n", true), MAX_LEVELS},
        {"the game reads no further than its limit",
         std::string(MAP_FILE_LIMIT, '\n') + "#\n" + Join(Levels(3), "\n", true), 0},
        {"a return the limit cuts from its line feed is a character of the line",
         std::string(MAP_FILE_LIMIT - 1, '\n') + "\r\n", MAX_LEVELS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string read = c.bytes.substr(0, MAP_FILE_LIMIT);
        EXPECT_EQ(std::min(LevelPack::FromBytes(read).Count(), MAX_LEVELS), c.levels) << "the case itself";
        EXPECT_EQ(CountPackLevels(c.bytes), c.levels);
        for (const std::size_t size : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 16}) {
            if (size == 1 && c.bytes.size() > 100000) {
                continue;
            }
            EXPECT_EQ(CountInPieces(c.bytes, size), c.levels) << "in pieces of " << size;
        }
    }
}

// Past the levels the game plays nothing more is looked at: a pack far larger costs what they do.
TEST(LevelCounter, StopsOnceTheLevelsPlayedAreFound) {
    const std::string played = Join(Levels(MAX_LEVELS), "\n", true);
    const std::string bytes = played + Join(Levels(2000), "\n", true);
    LevelCounter counter;
    std::size_t handed = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 4096) {
        handed += std::min<std::size_t>(4096, bytes.size() - at);
        if (!counter.Take(std::string_view(bytes).substr(at, 4096))) {
            break;
        }
    }
    EXPECT_EQ(counter.Levels(), MAX_LEVELS);
    EXPECT_LT(handed, played.size() + 4096);
    EXPECT_LE(counter.Taken(), played.size());
}

}  // namespace
