// The level reader on files it must read exactly as the game always has: long and short lines before
// and inside the level read, line ends of every kind, NUL bytes, letters outside ASCII, files cut
// short, files larger than the game reads, empty lines, and more levels than the game plays. Each
// file gives its cells, its count of levels and the checker's problems.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/level_pack.h"
#include "level/map_file.h"
#include "tests/editor_fixture.h"
#include "tests/test_support.h"

namespace {

using Lines = std::vector<std::string>;

using editor_fixture::SoundLevel;

// The lines, each ended by end.
std::string File(const std::vector<Lines>& levels, const std::string& end = "\n") {
    std::string bytes;
    for (const Lines& level : levels) {
        for (const std::string& line : level) {
            bytes += line + end;
        }
    }
    return bytes;
}

Lines Concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Lines Changed(Lines lines, std::size_t row, const std::string& text) {
    lines[row] = text;
    return lines;
}

// The first rows of a level's cells; the rest, and the end of a short row, are air.
LevelRows Cells(const Lines& rows) {
    LevelRows cells;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        cells[r] = r < rows.size() ? rows[r] : "";
        cells[r].resize(GRID_COLUMNS, ' ');
    }
    return cells;
}

const Lines kAir = {};

std::string WithNul(std::string text, std::size_t at) {
    text[at] = '\0';
    return text;
}

// The checker's problem for a character that is not a map letter (shown as it shows it) and what
// the game reads there.
std::string NotAMapLetter(const std::string& where, const std::string& shown,
                          const std::string& read = "it as air") {
    return where + ": " + shown +
           " is not a map letter (\" \", \"#\", \"x\", \"y\", \"z\"): the game reads " + read;
}

struct ReadCase {
    const char* name;
    std::string bytes;  // the whole file
    int level;          // the level read, from 0
    Lines cells;        // what the game reads there, from the top (see Cells)
    int levels;         // how many levels the file holds
    Lines problems;     // the checker's, as it describes them, in order
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<ReadCase> Cases() {
    const Lines sound = SoundLevel(0);
    const Lines next = SoundLevel(1);
    std::vector<ReadCase> cases = {
        {"a sound level reads as written", File({sound, next}), 1, next, 2, {}},
        {"CRLF line ends", File({sound, next}, "\r\n"), 1, next, 2, {}},
        {"LF and CRLF line ends mixed",
         [&] {
             std::string bytes;
             for (std::size_t i = 0; i < sound.size(); ++i) {
                 bytes += sound[i] + (i % 3 == 0 ? "\r\n" : "\n");
             }
             return bytes;
         }(),
         0,
         sound,
         1,
         {}},
        {"no line feed at the end", File({sound}).substr(0, 16 * 12 + 11), 0, sound, 1, {}},

        // A line longer than sixteen before the level: the game reads nothing more of the file.
        {"a 17-character line in an earlier level leaves every later level air",
         File({Changed(sound, 4, "#              ##"), next}),
         1,
         kAir,
         2,
         {"level 1, line 5: has 17 characters, not 16"}},
        {"a 17-character line in a later level changes no earlier one",
         File({sound, Changed(next, 4, "#              ##")}),
         0,
         sound,
         2,
         {"level 2, line 17: has 17 characters, not 16"}},
        {"a 15-character line in an earlier level leaves the next as written",
         File({Changed(sound, 3, "#             #"), next}),
         1,
         next,
         2,
         {"level 1, line 4: has 15 characters, not 16"}},

        // Inside the level read, the characters run on across line ends.
        {"a 17-character line in the level moves every later cell on by one",
         File({Changed(sound, 3, "#              #z"), next}),
         0,
         {
             "################",  //
             "#z             #",  //
             "#              #",  //
             "#              #",  // its "z" opens the next row
             "z#              ",  //
             "##              ",  //
             "##              ",  //
             "##              ",  //
             "##          y   ",  //
             "##      ########",  //
             "## x            ",  //
             "################",  // and the level's last "#" is never read
         },
         2,
         {"level 1, line 4: has 17 characters, not 16"}},
        {"a 15-character line in the level takes the next line's first character",
         File({Changed(sound, 3, "#             #"), next}),
         0,
         {
             "################",  //
             "#z             #",  //
             "#              #",  //
             "#             ##",  //
             "              ##",  //
             "              ##",  //
             "              ##",  //
             "              ##",  //
             "          y   ##",  //
             "      ##########",  //
             " x            ##",  //
             "################",  // the last cell is the next level's first
         },
         2,
         {"level 1, line 4: has 15 characters, not 16"}},
        {"an empty line fills no cell, so the next level starts a line early",
         File({Concat(Lines(sound.begin(), sound.begin() + 6), Lines(1, "")),
               Lines(sound.begin() + 6, sound.end()), next}),
         1,
         Concat({"################"}, Lines(next.begin(), next.end() - 1)),
         3,
         {"level 1, line 7: has 0 characters, not 16",
          "level 3: the file ends at line 25, inside the level (lines 25-36)",
          "level 3: no start \"x\" in lines 25-36", "level 3: no flag \"y\" in lines 25-36"}},

        // Carriage returns that do not end a line, and NUL bytes, are cells of their own.
        {"a lone carriage return is a cell",
         File({Changed(sound, 2, "#\r             #")}),
         0,
         Changed(sound, 2, "#\r             #"),
         1,
         {NotAMapLetter("level 1, line 3, column 2", "\"\\x0D\"")}},
        {"a lone carriage return makes an earlier line 17 characters long",
         File({Changed(sound, 2, "#\r              #"), next}),
         1,
         kAir,
         2,
         {"level 1, line 3: has 17 characters, not 16",
          NotAMapLetter("level 1, line 3, column 2", "\"\\x0D\"")}},
        {"of two carriage returns before a line feed the first is a cell",
         File({Changed(sound, 4, "#              \r\r"), next}),
         1,
         next,
         2,
         {NotAMapLetter("level 1, line 5, column 16", "\"\\x0D\"")}},
        {"a CR CR LF line reads its first carriage return",
         File({Changed(sound, 4, "#              \r\r"), next}),
         0,
         Changed(sound, 4, "#              \r"),
         2,
         {NotAMapLetter("level 1, line 5, column 16", "\"\\x0D\"")}},
        {"a NUL byte is a cell",
         File({Changed(sound, 1, WithNul(sound[1], 5))}),
         0,
         Changed(sound, 1, WithNul(sound[1], 5)),
         1,
         {NotAMapLetter("level 1, line 2, column 6", "\"\\x00\"")}},
        {"a NUL byte makes an earlier line 17 characters long",
         File({Changed(sound, 7, sound[7] + std::string(1, '\0')), next}),
         1,
         kAir,
         2,
         {"level 1, line 8: has 17 characters, not 16",
          NotAMapLetter("level 1, line 8, column 17", "\"\\x00\"")}},

        // A character outside ASCII: the checker counts it once, the game reads each of its bytes
        // as a cell of air.
        {"a UTF-8 letter in the level takes two cells and moves every later cell on by one",
         File({Changed(sound, 3, "#   \xC3\xA9          #"), next}),
         0,
         {
             "################",        //
             "#z             #",        //
             "#              #",        //
             "#   \xC3\xA9          ",  // its two bytes are two cells
             "##              ",        //
             "##              ",        //
             "##              ",        //
             "##              ",        //
             "##          y   ",        //
             "##      ########",        //
             "## x            ",        //
             "################",        // and the level's last "#" is never read
         },
         2,
         {NotAMapLetter("level 1, line 4, column 5", "\"\xC3\xA9\" (U+00E9)",
                        "its 2 bytes as 2 cells of air, and the line as 17 cells")}},
        {"a 16-character line with a UTF-8 letter in an earlier level leaves every later level air",
         File({Changed(sound, 3, "#   \xC3\xA9          #"), next}),
         1,
         kAir,
         2,
         {NotAMapLetter("level 1, line 4, column 5", "\"\xC3\xA9\" (U+00E9)",
                        "its 2 bytes as 2 cells of air, and the line as 17 cells")}},
        {"a UTF-8 letter makes a 15-character line sixteen cells",
         File({Changed(sound, 3, "#   \xC3\xA9         #"), next}),
         1,
         next,
         2,
         {"level 1, line 4: has 15 characters, not 16",
          NotAMapLetter("level 1, line 4, column 5", "\"\xC3\xA9\" (U+00E9)",
                        "its 2 bytes as 2 cells of air, and the line as 16 cells")}},
        {"a byte that is not UTF-8 is one character and one cell",
         File({Changed(sound, 3, "#   \xFF          #")}),
         0,
         Changed(sound, 3, "#   \xFF          #"),
         1,
         {NotAMapLetter("level 1, line 4, column 5", "\"\\xFF\"")}},
        {"a byte order mark before the first line",
         "\xEF\xBB\xBF" + File({sound, next}),
         1,
         kAir,
         2,
         {"level 1, line 1: has 17 characters, not 16",
          NotAMapLetter("level 1, line 1, column 1", "U+FEFF",
                        "its 3 bytes as 3 cells of air, and the line as 19 cells")}},

        // Files cut short, and empty lines at the end.
        {"a file cut after seven lines of the level: the rest is air",
         File({sound, Lines(next.begin(), next.begin() + 7)}),
         1,
         Lines(next.begin(), next.begin() + 7),
         2,
         {"level 2: the file ends at line 19, inside the level (lines 13-24)",
          "level 2: no start \"x\" in lines 13-24", "level 2: no flag \"y\" in lines 13-24"}},
        {"a file cut inside a line, with a lone carriage return last",
         File({Lines(sound.begin(), sound.begin() + 5)}) + "#\r",
         0,
         Concat(Lines(sound.begin(), sound.begin() + 5), {"#\r"}),
         1,
         {"level 1, line 6: has 2 characters, not 16",
          NotAMapLetter("level 1, line 6, column 2", "\"\\x0D\""),
          "level 1: the file ends at line 6, inside the level (lines 1-12)",
          "level 1: no start \"x\" in lines 1-12", "level 1: no flag \"y\" in lines 1-12"}},
        {"a file cut inside the level's last line",
         File({Lines(sound.begin(), sound.end() - 1)}) + "###",
         0,
         Concat(Lines(sound.begin(), sound.end() - 1), {"###"}),
         1,
         {"level 1, line 12: has 3 characters, not 16"}},
        {"empty lines after the last level start no level", File({sound}) + "\n\n\n", 1, kAir, 1, {}},
        {"empty CRLF lines after the last level start no level",
         File({sound}, "\r\n") + "\r\n\r\n",
         1,
         kAir,
         1,
         {}},
        {"a level past the end of the file is air", File({sound}), 5, kAir, 1, {}},
        {"an empty file", "", 0, kAir, 0, {"the file holds no level"}},
        {"only empty lines", "\n\r\n\n", 0, kAir, 0, {"the file holds no level"}},
    };
    std::vector<Lines> many;
    for (int n = 0; n <= MAX_LEVELS; ++n) {
        many.push_back(SoundLevel(n));
    }
    // A file larger than the game reads is cut there, and the checker says so; one of exactly that
    // size is read whole.
    const std::string oneLevel = File({sound});
    cases.push_back({"a file larger than the game reads is cut",
                     oneLevel + std::string(MAP_FILE_LIMIT - oneLevel.size(), '#') + "\n" + File({next}),
                     1,
                     Lines(GRID_ROWS, std::string(GRID_COLUMNS, '#')),
                     2,
                     {"the file is larger than the game reads, and is cut at 4194304 bytes",
                      "level 2, line 13: has 4194100 characters, not 16",
                      "level 2: the file ends at line 13, inside the level (lines 13-24)",
                      "level 2: no start \"x\" in lines 13-24", "level 2: no flag \"y\" in lines 13-24"}});
    cases.push_back({"a file of just the size the game reads is read whole",
                     oneLevel + std::string(MAP_FILE_LIMIT - oneLevel.size() - 1, '#') + "\n",
                     1,
                     Lines(GRID_ROWS, std::string(GRID_COLUMNS, '#')),
                     2,
                     {"level 2, line 13: has 4194099 characters, not 16",
                      "level 2: the file ends at line 13, inside the level (lines 13-24)",
                      "level 2: no start \"x\" in lines 13-24", "level 2: no flag \"y\" in lines 13-24"}});
    cases.push_back({"level 1001 of 1001 reads as written, though the game plays only 1000",
                     File(many),
                     MAX_LEVELS,
                     SoundLevel(MAX_LEVELS),
                     MAX_LEVELS + 1,
                     {"the file holds 1001 levels; only the first 1000 are played"}});
    return cases;
}

// The same cell, and the same start and flag, both NaN when there is no flag.
void ExpectSameLevels(const Level& got, const Level& expected) {
    ASSERT_TRUE(got.grid && expected.grid);
    for (int r = 0; r < GRID_ROWS; ++r) {
        for (int c = 0; c < GRID_COLUMNS; ++c) {
            const Tile& a = (*got.grid)[r][c];
            const Tile& b = (*expected.grid)[r][c];
            EXPECT_TRUE(a.solid == b.solid && a.hidden == b.hidden && a.texture == b.texture &&
                        a.color.ToArgb() == b.color.ToArgb() && a.position == b.position && a.rect == b.rect)
                << "cell " << r << "," << c;
        }
    }
    EXPECT_EQ(got.playerStart, expected.playerStart);
    EXPECT_EQ(got.player.GetPosition(), expected.player.GetPosition());
    // Bit for bit, so that no flag (NaN) equals no flag.
    const auto bits = [](const Vector2& v) {
        return std::array<std::uint32_t, 2>{std::bit_cast<std::uint32_t>(v.x),
                                            std::bit_cast<std::uint32_t>(v.y)};
    };
    EXPECT_EQ(bits(got.flagPosition), bits(expected.flagPosition));
}

std::vector<std::string> Described(const std::vector<LevelProblem>& problems) {
    std::vector<std::string> lines;
    for (const LevelProblem& problem : problems) {
        lines.push_back(DescribeProblem(problem));
    }
    return lines;
}

class ReadFile : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadFile, GivesItsCellsCountAndProblems) {
    const ReadCase& c = GetParam();
    const std::string path = testing_support::WriteTempFile("reader.txt", c.bytes);
    LevelPack pack;
    std::string error;
    ASSERT_TRUE(ReadLevelPack(path, pack, error)) << error;
    EXPECT_EQ(LevelCells(pack, c.level), Cells(c.cells));
    EXPECT_EQ(pack.Count(), c.levels);
    EXPECT_EQ(Described(CheckLevels(pack)), c.problems);

    // The game's own path: the level loaded from the file has the cells' tiles, start and flag.
    const std::array<platform::Image, 4> images{};
    Level played;
    played.SetTextures(images);
    played.LoadMap(path, c.level);
    Level expected;
    expected.SetTextures(images);
    expected.LoadCells(Cells(c.cells));
    ExpectSameLevels(played, expected);

    // A file larger than the game reads gives the lines of its first MAP_FILE_LIMIT bytes.
    EXPECT_EQ(pack.cutAt, c.bytes.size() > MAP_FILE_LIMIT ? MAP_FILE_LIMIT : 0);

    // The file's text, as the replay program reads it: the same, but for the cut, which only its
    // pack tells.
    std::string text;
    ASSERT_TRUE(ReadMapFile(path, text, error)) << error;
    EXPECT_EQ(CountLevels(text), c.levels);
    Lines ofText = c.problems;
    if (pack.cutAt > 0) {
        ofText.erase(ofText.begin());
    }
    EXPECT_EQ(Described(CheckLevels(text)), ofText);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadFile, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// Text is what the reader sees once a file's carriage returns before line feeds are dropped, so in
// text (the editor's test play hands its level over so) every carriage return is a cell.
TEST(ReadText, KeepsEveryCarriageReturnAsACell) {
    const Lines sound = SoundLevel(0);
    const std::string bytes = File({Changed(sound, 2, "#\r            #\r")}, "\r\n");
    const LevelPack file = LevelPack::FromBytes(bytes);
    const LevelPack text = LevelPack::FromText(bytes);
    EXPECT_EQ(LevelCells(file, 0), Cells(Changed(sound, 2, "#\r            #\r")));
    EXPECT_EQ(LevelCells(text, 0)[0], "################");
    EXPECT_EQ(LevelCells(text, 0)[1], "\r#z             ") << "line 1's carriage return, then line 2";
    EXPECT_EQ(file.Text(), File({Changed(sound, 2, "#\r            #\r")}));
    EXPECT_EQ(text.Text(), bytes);
    EXPECT_EQ(text.Bytes(), bytes);

    const std::array<platform::Image, 4> images{};
    Level fromText;
    fromText.SetTextures(images);
    fromText.LoadMapText(bytes, 0);
    Level expected;
    expected.SetTextures(images);
    expected.LoadCells(LevelCells(text, 0));
    ExpectSameLevels(fromText, expected);
}

}  // namespace
