// Reading levels from the map file: the cell and marker of each character, line ends, row lengths,
// skipped levels, bad files.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"
#include "tests/test_support.h"

namespace {

// Only where the images lie matters here: they are never drawn.
const std::array<platform::Image, 4> kImages{};
// Tiles are checked by the address of the image they point at, so these two pointers stand for
// "flag picture" and "wall picture" although the images are empty.
const platform::Image* const kFlag = &kImages[TEXTURE_FLAG];
const platform::Image* const kTile = &kImages[TEXTURE_TILE];

// Twelve lines of a level: walls around, the start, a "z", an unknown character and the flag.
const std::vector<std::string> kLevel = {
    "################",  //
    "#x             #",  //
    "#   z     Q    #",  //
    "#              #",  //
    "#              #",  //
    "#              #",  //
    "#              #",  //
    "#              #",  //
    "#              #",  //
    "#              #",  //
    "#          y   #",  //
    "################",  //
};

// The line end follows every line, the last one included, so two joined texts can be put one after
// the other without running their lines together.
std::string Join(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

// A level whose first row says which level it is: "x" in column n + 1 of row 0.
std::vector<std::string> Marked(int n) {
    std::vector<std::string> lines = kLevel;
    // Takes out the start that kLevel has in row 1. The last start read is the one that counts, so
    // it would otherwise override the marker in row 0.
    lines[1] = "#              #";
    lines[0][n + 1] = 'x';
    return lines;
}

// The table is set before the map is read because tiles take their image pointers from it as they
// are made. Those pointers stay valid in the returned level because kImages lives as long as the
// program.
Level LoadFrom(const std::string& text, int levelIndex, const char* name = "maps.txt") {
    Level level;
    level.SetTextures(kImages);
    level.LoadMap(testing_support::WriteTempFile(name, text), levelIndex);
    return level;
}

// An empty cell is transparent white. The start's cell is also hidden and without an image, but
// its colour is 0x00000000, so this returns false for it.
bool IsEmptyCell(const Tile& tile) {
    return tile.solid == 0 && tile.hidden == 1 && tile.texture == nullptr &&
           tile.color.ToArgb() == 0x00FFFFFFu;
}

// Both levels need a flag: without one LoadMap leaves a NaN in flagPosition, and NaN compares
// unequal even to itself. Textures are compared as pointers, so both levels must also have been
// given the same images.
void ExpectSameGrids(const Level& a, const Level& b) {
    ASSERT_TRUE(a.grid);
    ASSERT_TRUE(b.grid);
    for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 16; ++c) {
            const Tile& x = (*a.grid)[r][c];
            const Tile& y = (*b.grid)[r][c];
            EXPECT_EQ(x.solid, y.solid) << r << "," << c;
            EXPECT_EQ(x.hidden, y.hidden) << r << "," << c;
            EXPECT_EQ(x.texture, y.texture) << r << "," << c;
            EXPECT_EQ(x.color.ToArgb(), y.color.ToArgb()) << r << "," << c;
            EXPECT_EQ(x.position, y.position) << r << "," << c;
        }
    }
    EXPECT_EQ(a.playerStart, b.playerStart);
    EXPECT_EQ(a.flagPosition, b.flagPosition);
}

}  // namespace

TEST(MapFile, EachCharacterMakesItsTile) {
    const Level level = LoadFrom(Join(kLevel, "\n"), 0);
    ASSERT_TRUE(level.grid);
    struct Case {
        const char* name;
        int row, column;
        std::uint8_t solid, hidden;
        const platform::Image* texture;
        Argb color;
    };
    const Case cases[] = {
        {"wall", 0, 0, 1, 0, kTile, 0xFFFFFFFF},
        {"empty", 1, 2, 0, 1, nullptr, 0x00FFFFFF},
        {"passable wall look", 2, 4, 0, 0, kTile, 0xFFFFFFFF},
        {"flag", 10, 11, 0, 0, kFlag, 0xFFFFFFFF},
        {"unknown character: an empty cell", 2, 10, 0, 1, nullptr, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        const Tile& tile = (*level.grid)[c.row][c.column];
        EXPECT_EQ(tile.solid, c.solid) << c.name;
        EXPECT_EQ(tile.hidden, c.hidden) << c.name;
        EXPECT_EQ(tile.texture, c.texture) << c.name;
        EXPECT_EQ(tile.color.ToArgb(), c.color) << c.name;
        // The column gives x and the row gives y, 64 pixels to a cell: the flag in row 10, column
        // 11 has its corner at (704, 640).
        const float x = 64.0f * static_cast<float>(c.column), y = 64.0f * static_cast<float>(c.row);
        EXPECT_EQ(tile.position, Vector2(x, y)) << c.name;
        EXPECT_EQ(tile.rect.left, 64 * c.column) << c.name;
        EXPECT_EQ(tile.rect.top, 64 * c.row) << c.name;
        EXPECT_EQ(tile.rect.right, 64 * c.column + 64) << c.name;
        EXPECT_EQ(tile.rect.bottom, 64 * c.row + 64) << c.name;
    }
    // The start has no row in the table above because its colour differs from an ordinary empty
    // cell's; the MapCell test covers that colour.
    const Tile& start = (*level.grid)[1][1];
    EXPECT_EQ(start.solid, 0);
    EXPECT_EQ(start.hidden, 1);
    EXPECT_EQ(level.playerStart, Vector2(64, 64));
    EXPECT_EQ(level.player.GetPosition(), Vector2(64, 64)) << "the player waits on the start";
    // A position is the middle of the box's top edge, so x = 64 gives a box from 32 to 96, half a
    // cell left of the start's own cell.
    EXPECT_EQ(level.player.GetRect(), (Rect{32, 64, 96, 128}));
    EXPECT_EQ(level.flagPosition, Vector2(704, 640));
}

TEST(MapCell, EachCharacterMakesItsCell) {
    Level source;
    source.SetTextures(kImages);
    // The const reference makes the compiler enforce this as well: TileFromChar would not be
    // callable here if it could modify the level.
    const Level& level = source;  // making a cell changes nothing of the level
    struct Case {
        const char* name;
        char input;
        std::uint8_t solid, hidden;
        const platform::Image* texture;
        Argb color;
    };
    const Case cases[] = {
        {"wall", '#', 1, 0, kTile, 0xFFFFFFFF},
        {"start: an empty look", 'x', 0, 1, nullptr, 0x00000000},
        {"flag", 'y', 0, 0, kFlag, 0xFFFFFFFF},
        {"passable wall look", 'z', 0, 0, kTile, 0xFFFFFFFF},
        {"space", ' ', 0, 1, nullptr, 0x00FFFFFF},
        {"unknown letter", 'Q', 0, 1, nullptr, 0x00FFFFFF},
        {"capital start is unknown", 'X', 0, 1, nullptr, 0x00FFFFFF},
        {"lone carriage return", '\r', 0, 1, nullptr, 0x00FFFFFF},
        {"byte above 127", static_cast<char>(0xE9), 0, 1, nullptr, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        // The first two arguments are the cell's corner in pixels, not its indices: (192, 320) is
        // column 3, row 5.
        const Tile tile = level.TileFromChar(192, 320, c.input);
        EXPECT_EQ(tile.solid, c.solid) << c.name;
        EXPECT_EQ(tile.hidden, c.hidden) << c.name;
        EXPECT_EQ(tile.texture, c.texture) << c.name;
        EXPECT_EQ(tile.color.ToArgb(), c.color) << c.name;
        EXPECT_EQ(tile.position, Vector2(192, 320)) << c.name;
        EXPECT_EQ(tile.rect, (Rect{192, 320, 256, 384})) << c.name;
    }
    // By now both "x" and "y" have been turned into cells of this level. Moving the start, the
    // player or the flag is left to PlaceMarker, which the next test covers.
    EXPECT_EQ(level.playerStart, Vector2(0, 0)) << "no cell moves the start";
    EXPECT_EQ(level.flagPosition, Vector2(0, 0));
}

TEST(MapCell, OnlyTheStartAndTheFlagMarkAnything) {
    struct Case {
        const char* name;
        char input;
        bool movesStart;
        bool movesFlag;
    };
    const Case cases[] = {
        {"start", 'x', true, false},     {"flag", 'y', false, true},   {"wall", '#', false, false},
        {"passable", 'z', false, false}, {"space", ' ', false, false}, {"capital start", 'X', false, false},
    };
    // The three old positions differ from one another and from the corner used below, so a marker
    // written to the wrong field shows up.
    const Vector2 oldStart(7, 9);
    const Vector2 oldFlag(11, 13);
    const Vector2 oldPlayer(500, 500);
    for (const Case& c : cases) {
        // Each case gets a level of its own, since a start or flag moved by one case would spoil
        // the old values the next one expects.
        Level level;
        level.playerStart = oldStart;
        level.flagPosition = oldFlag;
        level.player.SetPosition(oldPlayer);
        level.PlaceMarker(192, 320, c.input);
        const Vector2 corner(192, 320);
        EXPECT_EQ(level.playerStart, c.movesStart ? corner : oldStart) << c.name;
        EXPECT_EQ(level.player.GetPosition(), c.movesStart ? corner : oldPlayer) << c.name;
        // The box's left edge is the position's x less 32: 192 - 32 = 160 when the start moves the
        // player, 500 - 32 = 468 when it stays.
        EXPECT_EQ(level.player.GetRect().left, c.movesStart ? 160 : 468) << c.name << ": the box follows";
        EXPECT_EQ(level.flagPosition, c.movesFlag ? corner : oldFlag) << c.name;
        EXPECT_FALSE(level.grid) << c.name << ": no cell is made";
    }
}

TEST(MapFile, CrLfLineEndsReadLikeLineFeeds) {
    std::vector<std::string> lines;
    // Three levels of twelve lines make one file, so the line ends are tested both while skipping
    // (12 or 24 lines) and while filling the grid.
    for (int n = 0; n < 3; ++n) {
        const std::vector<std::string> level = Marked(n);
        lines.insert(lines.end(), level.begin(), level.end());
    }
    for (int n = 0; n < 3; ++n) {
        const Level lf = LoadFrom(Join(lines, "\n"), n, "lf.txt");
        const Level crlf = LoadFrom(Join(lines, "\r\n"), n, "crlf.txt");
        // A carriage return taken for a character would use up a cell in each row and push all
        // later cells along, so the grids would differ from the first row on.
        ExpectSameGrids(lf, crlf);
        // Marked puts the start in column n + 1 of row 0, so this also proves the right level was
        // read: n = 2 gives x = 192.
        EXPECT_EQ(crlf.playerStart, Vector2(64.0f * (n + 1), 0)) << n;
    }
}

TEST(MapFile, ALoneCarriageReturnIsACharacterOfItsOwn) {
    std::vector<std::string> lines = kLevel;
    lines[3] = "#\r#             #";  // 17 bytes: the CR takes a cell, the row's last "#" moves on
    const Level level = LoadFrom(Join(lines, "\n"), 0);
    // Cells are filled from a running stream of characters, sixteen to a row, whatever the line
    // lengths. A carriage return with no line feed after it counts as an unknown character, which
    // makes an empty cell.
    EXPECT_TRUE(IsEmptyCell((*level.grid)[3][1]));
    EXPECT_EQ((*level.grid)[3][2].solid, 1);
    EXPECT_EQ((*level.grid)[4][0].solid, 1) << "row 3's last wall";
    EXPECT_EQ((*level.grid)[4][1].solid, 1) << "row 4's own first wall, one cell late";
    EXPECT_TRUE(IsEmptyCell((*level.grid)[4][2]));
}

TEST(MapFile, AFifteenCharacterRowTakesTheNextLinesFirstCharacter) {
    std::vector<std::string> lines = kLevel;
    lines[1] = "#x            z";         // 15 characters
    lines[2] = "y   z     Q    #";        // its "y" becomes cell (1, 15)
    // The twelve lines now hold 15 + 11 * 16 = 191 characters for 192 cells, so the last cell has
    // to be taken from this line.
    lines.push_back("zzzzzzzzzzzzzzzz");  // the next level's first line
    const Level level = LoadFrom(Join(lines, "\n"), 0);
    EXPECT_EQ((*level.grid)[1][14].texture, kTile);  // the "z" ending the short row
    EXPECT_EQ((*level.grid)[1][15].texture, kFlag);  // the next line's first character
    // Row 10's flag moves from column 11 to column 10, so x is 640. It is read after the "y" that
    // landed in cell (1, 15) and therefore replaces it as the flag's position.
    EXPECT_EQ(level.flagPosition, Vector2(640, 640)) << "the last flag, one cell earlier";
    EXPECT_TRUE(IsEmptyCell((*level.grid)[2][0]));  // every later cell moves on by one
    EXPECT_EQ((*level.grid)[2][3].texture, kTile);
    EXPECT_EQ((*level.grid)[11][14].solid, 1);
    EXPECT_EQ((*level.grid)[11][15].solid, 0) << "the last row ends one character into the next line";
    // Not solid but with the wall image is how a "z" looks, which shows that the cell came from
    // the following line.
    EXPECT_EQ((*level.grid)[11][15].texture, kTile);
    EXPECT_EQ((*level.grid)[11][15].position, Vector2(960, 704));
}

TEST(MapFile, LaterLevelsStartAtLines12And24WhateverTheEarlierLinesHold) {
    // Twelve lines of odd lengths, some of them blank. Skipping goes by lines and not by
    // characters, so blank lines count here, although inside the level being read they fill no
    // cell.
    std::vector<std::string> lines = {"",  "#", "   ", "################", "\r\r", "x", "y", "", "",
                                      "z", "",  "q"};
    const std::vector<std::string> one = Marked(1);
    const std::vector<std::string> two = Marked(2);
    lines.insert(lines.end(), one.begin(), one.end());
    lines.insert(lines.end(), two.begin(), two.end());
    const Level levelOne = LoadFrom(Join(lines, "\n"), 1);
    const Level levelTwo = LoadFrom(Join(lines, "\n"), 2);
    // Marked(1) has its start in column 2 and Marked(2) in column 3, so x = 128 and x = 192 tell
    // which twelve lines were used.
    EXPECT_EQ(levelOne.playerStart, Vector2(128, 0));
    EXPECT_EQ(levelTwo.playerStart, Vector2(192, 0));
    EXPECT_EQ(levelTwo.flagPosition, Vector2(704, 640));
    EXPECT_EQ((*levelTwo.grid)[11][15].solid, 1);
}

TEST(MapFile, BlankLinesInsideALevelFillNoCell) {
    std::vector<std::string> lines = kLevel;
    // The two blank lines go in before row 5, making fourteen lines; if they counted as rows, rows
    // 5 and 6 would be empty and the last two lines would be lost.
    lines.insert(lines.begin() + 5, {"", ""});
    const Level spaced = LoadFrom(Join(lines, "\n"), 0, "spaced.txt");
    const Level plain = LoadFrom(Join(kLevel, "\n"), 0, "plain.txt");
    ExpectSameGrids(spaced, plain);
}

TEST(MapFile, LastStartAndLastFlagInReadingOrderCount) {
    std::vector<std::string> lines = kLevel;
    // Together with the start in row 1 and the flag in row 10 of kLevel, the file now has three
    // starts and two flags.
    lines[5] = "#  y     x     #";
    lines[11] = "x###############";
    const Level level = LoadFrom(Join(lines, "\n"), 0);
    EXPECT_EQ(level.playerStart, Vector2(0, 704));
    EXPECT_EQ(level.player.GetPosition(), Vector2(0, 704));
    EXPECT_EQ(level.player.GetRect().top, 704);
    // The start in column 0 puts the box half a cell outside the window, 0 - 32; loading does not
    // push the player back in.
    EXPECT_EQ(level.player.GetRect().left, -32);
    EXPECT_EQ(level.flagPosition, Vector2(704, 640)) << "row 10's flag comes after row 5's";
    EXPECT_EQ((*level.grid)[5][3].texture, kFlag) << "both flags are shown";
    EXPECT_EQ((*level.grid)[10][11].texture, kFlag);
}

TEST(MapFile, UnreadableInputStillGivesAWholeGridOfEmptyCells) {
    struct Case {
        const char* name;
        std::string text;  // empty name: no file at all
        int levelIndex;
        int firstEmptyRow;  // rows from here on are all empty cells
    };
    std::vector<std::string> longLine = kLevel;
    // The same length is accepted in a level that is being read, where the extra character moves
    // on to the next row. In a line that has to be skipped it ends the reading, and the grid stays
    // empty.
    longLine[3] = "#################";  // 17 characters in a skipped line
    const std::vector<std::string> shortFile(kLevel.begin(), kLevel.begin() + 5);
    const Case cases[] = {
        {"missing file", "", 0, 0},
        {"file ends after five rows", Join(shortFile, "\n"), 0, 5},
        {"file ends before the level", Join(kLevel, "\n"), 2, 0},
        {"skipped line longer than 16 characters", Join(longLine, "\n") + Join(kLevel, "\n"), 1, 0},
    };
    for (const Case& c : cases) {
        Level level;
        level.SetTextures(kImages);
        // Moved away from the corner first, so that finding the player at (0, 0) afterwards shows
        // that LoadMap put it there.
        level.player.SetPosition(Vector2(500, 500));
        // An empty text stands for a file that does not exist: the path is that of a written file
        // with a suffix added.
        const std::string path = c.text.empty() ? testing_support::WriteTempFile("unused", "") + ".missing"
                                                : testing_support::WriteTempFile("bad.txt", c.text);
        level.LoadMap(path, c.levelIndex);
        ASSERT_TRUE(level.grid) << c.name;
        for (int r = c.firstEmptyRow; r < 12; ++r) {
            for (int col = 0; col < 16; ++col) {
                EXPECT_TRUE(IsEmptyCell((*level.grid)[r][col])) << c.name << " " << r << "," << col;
            }
        }
        // Holds for the cases where not one row was read. The five-row file is left out because it
        // does contain a start, in row 1.
        if (c.firstEmptyRow == 0) {
            // Chosen: no start cell puts the player at (0, 0); no flag cell matches no box.
            EXPECT_EQ(level.playerStart, Vector2(0, 0)) << c.name;
            EXPECT_EQ(level.player.GetPosition(), Vector2(0, 0)) << c.name;
            // Comparisons with NaN are false, so a test of the player's box against this position
            // cannot succeed; (0, 0) would be a place the player can really reach.
            EXPECT_TRUE(std::isnan(level.flagPosition.x)) << c.name;
        }
    }
}

TEST(MapFile, ALevelWithoutAFlagCannotBeFinished) {
    std::vector<std::string> lines(12, "                ");
    // Row 1 is a floor whose top is at y = 64, exactly where the bottom of a box at y = 0 rests.
    lines[1] = "################";
    Level level = LoadFrom(Join(lines, "\n"), 0);
    // Standing on the floor with the box at (0, 0, 64, 64), where an unset flag would lie.
    level.player.SetPosition(Vector2(32, 0));
    level.player.EndFrame();
    for (int step = 0; step < 3; ++step) {
        level.Update(KeySet{});
        // Pins the player to the corner in each step. If it fell or drifted, the final check would
        // pass without having tested anything.
        EXPECT_EQ(level.player.GetRect().top, 0);
        EXPECT_EQ(level.player.GetRect().left, 0);
    }
    EXPECT_FALSE(level.IsFinished());
}

TEST(MapFile, ReadingChangesNothingButGridStartAndFlag) {
    Level level;
    level.SetTextures(kImages);
    // From here to the jump counter, each value is set to something a fresh level does not have,
    // so that a LoadMap that reset it would be noticed.
    level.finished = 1;
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 5, 5);
    level.player.SetVelocity(Vector2(5, -3));
    level.player.jumpCounter = 20.0f;
    level.LoadMap(testing_support::WriteTempFile("maps.txt", Join(kLevel, "\n")), 0);
    EXPECT_EQ(level.finished, 1);
    EXPECT_EQ(level.placedFans.size(), 1u);
    EXPECT_EQ(level.player.velocity, Vector2(5, -3));
    EXPECT_EQ(level.player.jumpCounter, 20.0f);
    ASSERT_TRUE(level.textures);
    for (std::size_t i = 0; i < kImages.size(); ++i) {
        EXPECT_EQ((*level.textures)[i], &kImages[i]) << i;
    }
}

TEST(MapFile, WithoutATextureTableTilesHaveNoImage) {
    Level level;
    level.LoadMap(testing_support::WriteTempFile("maps.txt", Join(kLevel, "\n")), 0);
    ASSERT_TRUE(level.grid);
    // Whether a cell is solid comes from its character alone; the missing table costs the tile its
    // picture and nothing else.
    EXPECT_EQ((*level.grid)[0][0].solid, 1);
    EXPECT_EQ((*level.grid)[0][0].texture, nullptr);
    EXPECT_EQ((*level.grid)[10][11].texture, nullptr);
}

// Whatever bytes a map file holds, the level reads into a complete grid and plays on: random files
// of every byte value, lengths and line shapes, each loaded and then played for a while.
TEST(MapFile, AnyBytesGiveAPlayableLevel) {
    // A fixed seed gives the same sequence of numbers in each run, so a failing file number can be
    // reproduced.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The low bits of
        // such a sequence repeat after short periods, so they are shifted out before the small
        // remainders below are taken.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int file = 0; file < 40; ++file) {
        std::string bytes;
        // Lengths run from 0 to 1199 bytes. A grid takes 192 characters, so there are files too
        // short for one level as well as files longer than several.
        const std::uint32_t length = next() % 1200;
        for (std::uint32_t i = 0; i < length; ++i) {
            const std::uint32_t pick = next() % 10;
            // Out of ten picks, two give a line feed, one a carriage return, four one of the five
            // map characters and three an arbitrary byte. The frequent line ends produce short and
            // blank lines, and CR LF pairs by chance.
            bytes.push_back(pick < 2   ? '\n'
                            : pick < 3 ? '\r'
                            : pick < 7 ? " #xyz"[next() % 5]
                                       : static_cast<char>(next()));
        }
        const std::string path =
            testing_support::WriteTempFile("garbage/" + std::to_string(file) + ".txt", bytes);
        // Index 1000 would need 12000 skipped lines, more than a file of under 1200 bytes can
        // hold, so it covers running out of input while skipping.
        for (int levelIndex : {0, 1, 2, 1000}) {
            Level level;
            level.LoadMap(path, levelIndex);
            ASSERT_TRUE(level.grid);
            std::vector<Fan>& fans = level.placedFans;
            bool aiming = false;
            // The ranges 1024 and 768 are the grid's size in pixels, 16 * 64 by 12 * 64, so fans
            // land on the grid, on walls as well as on free cells.
            PlaceFan(fans, aiming, static_cast<int>(next() % 1024), static_cast<int>(next() % 768));
            AimFan(fans, aiming, static_cast<int>(next() % 1024), static_cast<int>(next() % 768));
            KeySet keys;
            for (int step = 0; step < 120; ++step) {
                // Thirty steps with A, then thirty with D, twice over, with W down on each seventh
                // step, so the player meets walls and fans from both sides and while jumping.
                keys.Set(KEY_A, (step / 30) % 2 == 0);
                keys.Set(KEY_D, (step / 30) % 2 == 1);
                keys.Set(KEY_W, step % 7 == 0);
                level.Update(keys);
            }
            // A coordinate equals its truncated value just when it has no fraction; a NaN would
            // fail too, as it is unequal to itself.
            EXPECT_EQ(level.player.position.x, std::trunc(level.player.position.x)) << "file " << file;
            EXPECT_EQ(level.player.position.y, std::trunc(level.player.position.y)) << "file " << file;
        }
    }
}
