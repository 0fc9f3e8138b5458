// The level checker: each fault that leaves a level unplayable is found once, at its level and
// line, and sound packs pass.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "level/map_file.h"
#include "tests/editor_fixture.h"
#include "tests/test_support.h"

namespace {

// A level of 12 rows of 16 characters, with its start in row 10 and its flag in row 8, that the
// checker passes. The cases copy it and spoil a row or two, so that the problems reported come
// from that change alone.
const std::vector<std::string> kSound = editor_fixture::SoundLevel();

std::string Pack(const std::vector<std::vector<std::string>>& levels, const std::string& end = "\n") {
    std::string text;
    for (const auto& level : levels) {
        for (const std::string& row : level) {
            text += row + end;
        }
    }
    return text;
}

// Words the checker's problems in the order it reports them. The text goes straight to
// CheckLevels, not through ReadMapFile, so odd bytes reach the checker as the case wrote them.
std::vector<std::string> Described(const std::string& text) {
    std::vector<std::string> lines;
    for (const LevelProblem& problem : CheckLevels(text)) {
        lines.push_back(DescribeProblem(problem));
    }
    return lines;
}

struct BadPack {
    const char* name;
    // Called in the test body, so a pack is built only when its own case runs, not when the table
    // is set up.
    std::function<std::string()> text;
    std::vector<std::string> problems;  // exactly these, in this order
};

const BadPack kBadPacks[] = {
    {"no start",
     [] {
         auto second = kSound;
         second[10] = "#              #";
         return Pack({kSound, second});
     },
     {"level 2: no start \"x\" in lines 13-24"}},
    {"two starts",
     [] {
         auto level = kSound;
         // The sound level keeps its own start in row 10, so this one is the second.
         level[1] = "# x            #";
         return Pack({level});
     },
     {"level 1: 2 starts \"x\" in lines 1-12, not one"}},
    {"no flag",
     [] {
         auto level = kSound;
         level[8] = "#              #";
         return Pack({kSound, kSound, level});
     },
     {"level 3: no flag \"y\" in lines 25-36"}},
    {"two flags",
     [] {
         auto level = kSound;
         level[8] = "#         yy   #";
         return Pack({level});
     },
     {"level 1: 2 flags \"y\" in lines 1-12, not one"}},
    {"flag in the air",
     [] {
         auto level = kSound;
         // The flag is moved, not added: leaving the old one in row 8 would make this a case of
         // two flags.
         level[8] = "#              #";
         level[5] = "#   y          #";
         return Pack({kSound, level});
     },
     {"level 2, line 18: the flag \"y\" in column 5 does not stand on a wall \"#\""}},
    {"flag on a passable wall",
     [] {
         auto level = kSound;
         // The "z" is at index 11, right under the flag in column 12. The problem is reported at
         // the flag's line, 9, not at the line of the wall.
         level[9] = "#      ####z####";
         return Pack({level});
     },
     {"level 1, line 9: the flag \"y\" in column 12 does not stand on a wall \"#\""}},
    {"flag on the bottom row",
     [] {
         auto level = kSound;
         level[8] = "#              #";
         // No row of the level lies below this one, so nothing can hold the flag up, even with
         // walls on both sides.
         level[11] = "###y############";
         return Pack({level});
     },
     {"level 1, line 12: the flag \"y\" in column 4 does not stand on a wall \"#\""}},
    {"a short line",
     [] {
         auto level = kSound;
         level[3] = "#             #";
         return Pack({kSound, level});
     },
     {"level 2, line 16: has 15 characters, not 16"}},
    {"a long line",
     [] {
         auto level = kSound;
         level[9] += "#";
         return Pack({level});
     },
     {"level 1, line 10: has 17 characters, not 16"}},
    {"a file cut inside its second level",
     [] {
         auto level = kSound;
         level.resize(7);
         return Pack({kSound, level});
     },
     {"level 2: the file ends at line 19, inside the level (lines 13-24)",
      "level 2: no start \"x\" in lines 13-24", "level 2: no flag \"y\" in lines 13-24"}},
    {"a line of one character",
     [] {
         auto level = kSound;
         // Also pins the singular wording, "1 character".
         level[3] = "#";
         return Pack({level});
     },
     {"level 1, line 4: has 1 character, not 16"}},
    {"a letter the map does not know",
     [] {
         auto level = kSound;
         level[4] = "#   q          #";
         return Pack({level});
     },
     {"level 1, line 5, column 5: \"q\" is not a map letter (\" \", \"#\", \"x\", \"y\", \"z\"): the game "
      "reads it "
      "as air"}},
    {"two letters the map does not know in a line",
     [] {
         auto level = kSound;
         // Map letters are case-sensitive: capital "X" and "Y" are neither start nor flag. Only
         // the first unknown letter of a line is named, and the rest are counted.
         level[4] = "#   X      Y   #";
         return Pack({level});
     },
     {"level 1, line 5, column 5: \"X\" is not a map letter (\" \", \"#\", \"x\", \"y\", \"z\"): the game "
      "reads it "
      "as air; so is 1 more character of the line"}},
    {"a line of control bytes, tabs and quotes",
     [] {
         auto level = kSound;
         // The length 7 is given because the literal holds a NUL, at which a plain conversion
         // would stop. Seven bytes and the nine after them make 16, so the length is right; the
         // tab is named, and the NUL, two control bytes, quote and backslash are the 5 more.
         level[2] = std::string("#\t\0\x1B\x7F\"\\", 7) + "        #";
         return Pack({level});
     },
     {"level 1, line 3, column 2: \"\\x09\" is not a map letter (\" \", \"#\", \"x\", \"y\", \"z\"): the "
      "game reads "
      "it as air; so are 5 more characters of the line"}},
    {"a NUL byte first in its line",
     [] {
         auto level = kSound;
         // The explicit length keeps the leading NUL and all that follows it; without it the row
         // would be empty.
         level[2] = std::string("\0              #", 16);
         return Pack({level});
     },
     {"level 1, line 3, column 1: \"\\x00\" is not a map letter (\" \", \"#\", \"x\", \"y\", \"z\"): the "
      "game reads "
      "it as air"}},
    {"a UTF-8 letter counts once, though the game reads its two bytes",
     [] {
         auto level = kSound;
         // 16 characters but 17 bytes, so no wrong length is reported; the extra cell is mentioned
         // with the letter instead.
         level[6] = "#  \xC3\xBC           #";
         return Pack({level});
     },
     {"level 1, line 7, column 4: \"\xC3\xBC\" (U+00FC) is not a map letter (\" \", \"#\", \"x\", \"y\", "
      "\"z\"): the "
      "game reads its 2 bytes as 2 cells of air, and the line as 17 cells"}},
    {"a line of UTF-8 letters too long as a player counts it",
     [] {
         auto level = kSound;
         // Two letters of 3 bytes, 13 spaces and two walls: 17 characters, which is the length
         // reported, and 21 bytes, which are the cells the game reads.
         level[6] = "#\xE2\x96\x88\xE2\x96\x88             #";
         return Pack({level});
     },
     {"level 1, line 7: has 17 characters, not 16",
      "level 1, line 7, column 2: \"\xE2\x96\x88\" (U+2588) is not a map letter (\" \", \"#\", \"x\", \"y\", "
      "\"z\"): "
      "the game reads its 3 bytes as 3 cells of air, and the line as 21 cells; so is 1 more character of the "
      "line"}},
    {"a character that shows as nothing is named by its code point",
     [] {
         auto level = kSound;
         // A zero-width character printed between quotes would look like nothing, so the message
         // gives its code point alone.
         level[6] = "#     \xE2\x80\x8B        #";
         return Pack({level});
     },
     {"level 1, line 7, column 7: U+200B is not a map letter (\" \", \"#\", \"x\", \"y\", \"z\"): the game "
      "reads its "
      "3 bytes as 3 cells of air, and the line as 18 cells"}},
    {"a flag after a UTF-8 letter is in the column a player sees",
     [] {
         auto level = kSound;
         level[8] = "#  \xC3\xA9    y      #";
         // The flag is the 9th character but the 10th byte. The wall starts at column 11, so the
         // flag is over air by either count, and the column in the message shows which count is
         // used.
         level[9] = "#         ######";
         return Pack({level});
     },
     {"level 1, line 9, column 4: \"\xC3\xA9\" (U+00E9) is not a map letter (\" \", \"#\", \"x\", \"y\", "
      "\"z\"): the "
      "game reads its 2 bytes as 2 cells of air, and the line as 17 cells",
      "level 1, line 9: the flag \"y\" in column 9 does not stand on a wall \"#\""}},
    {"three flags",
     [] {
         auto level = kSound;
         level[8] = "#       y  yy  #";
         return Pack({level});
     },
     {"level 1: 3 flags \"y\" in lines 1-12, not one"}},
    {"an empty file", [] { return std::string(); }, {"the file holds no level"}},
    {"more levels than the game plays",
     [] { return Pack(std::vector<std::vector<std::string>>(MAX_LEVELS + 1, kSound)); },
     {"the file holds 1001 levels; only the first 1000 are played"}},
    {"a fault past the levels played",
     [] {
         auto levels = std::vector<std::vector<std::string>>(MAX_LEVELS + 1, kSound);
         // The fault is in level 1001, which is never played, so the number of levels is the only
         // problem expected.
         levels.back()[10] = "#              #";
         return Pack(levels);
     },
     {"the file holds 1001 levels; only the first 1000 are played"}},
    {"only blank lines", [] { return std::string("\n\n\n"); }, {"the file holds no level"}},
};

// GoogleTest finds this by the argument's type and uses it to show a parameter; without it a
// failure would print the struct's raw bytes. It has to stay in the namespace of BadPack.
void PrintTo(const BadPack& pack, std::ostream* out) {
    *out << pack.name;
}

class CheckBadPack : public testing::TestWithParam<BadPack> {};

// Whole lists are compared, so a problem that is missing, repeated, extra or out of order fails
// the case.
TEST_P(CheckBadPack, FindsEachFaultOnceAtItsLevelAndLine) {
    EXPECT_EQ(Described(GetParam().text()), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(Packs, CheckBadPack, testing::ValuesIn(kBadPacks),
                         [](const testing::TestParamInfo<BadPack>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "no start" becomes "no_start". Names must still differ after this,
                             // since two tests of one suite cannot share a name.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // The cast matters where char is signed: isalnum is undefined for
                                 // negative values other than EOF.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(CheckLevels, SoundPacksPassWhateverTheirLineEnds) {
    const std::vector<std::string> level = kSound;
    const struct {
        const char* name;
        std::string text;
        int levels;
    } cases[] = {
        {"one level", Pack({level}), 1},
        {"twelve levels", Pack(std::vector<std::vector<std::string>>(12, level)), 12},
        {"CRLF line ends", Pack({level, level}, "\r\n"), 2},
        {"no line feed at the end", Pack({level}).substr(0, Pack({level}).size() - 1), 1},
        {"blank lines after the last level", Pack({level}) + "\n\n", 1},
    };
    for (const auto& c : cases) {
        std::string error;
        std::string text;
        // Through the reader, as the game and the checker read a file: CRLF is a line end.
        const std::string path = testing_support::WriteTempFile("pack.txt", c.text);
        ASSERT_TRUE(ReadMapFile(path, text, error)) << error;
        EXPECT_EQ(Described(text), std::vector<std::string>{}) << c.name;
        // The count is checked too, because an empty problem list alone would not show that blank
        // lines add no level.
        EXPECT_EQ(CountLevels(text), c.levels) << c.name;
    }
}

TEST(CheckLevels, TheGamesOwnLevelsAreSound) {
    std::string text;
    std::string error;
    ASSERT_TRUE(ReadMapFile(DRIFTLE_ASSET_DIR "/maps.txt", text, error)) << error;
    EXPECT_EQ(Described(text), std::vector<std::string>{});
    EXPECT_EQ(CountLevels(text), 3);
}

}  // namespace

namespace {

// Each problem as --check words it: a warning says so.
std::vector<std::string> WithWarnings(const LevelPack& pack) {
    std::vector<std::string> lines;
    // Unlike Described, this asks for warnings too; the prefix comes from the problem's flag, as
    // DescribeProblem's own text does not tell them apart.
    for (const LevelProblem& problem : CheckLevelsAndWarnings(pack)) {
        lines.push_back((problem.warning ? "warning: " : "") + DescribeProblem(problem));
    }
    return lines;
}

// A walled level with its start on the floor, and rows replaced: {row, text}.
std::string FlagLevel(const std::vector<std::pair<int, std::string>>& rows) {
    // There is no flag here, so each caller must bring one in a replaced row. A caller that
    // replaces row 10 has to write the start "x" again, or the level has none.
    std::vector<std::string> level = {
        "################", "#              #", "#              #", "#              #",
        "#              #", "#              #", "#              #", "#              #",
        "#              #", "#              #", "# x            #", "################",
    };
    for (const auto& [row, text] : rows) {
        level[static_cast<std::size_t>(row)] = text;
    }
    return Pack({level});
}

}  // namespace

// The game is won when the character's box, a tile's size, covers the flag's tile exactly. Walking
// into a wall beside the flag pushes the box flush with it; with none on either side, in the
// character's own row, the character must stop exactly there, five pixels a pass: a warning,
// never an error.
TEST(CheckLevels, AFlagWithNoWallBesideItWarnsThatTheCharacterMustStopExactlyOnIt) {
    const std::string warning =
        "warning: level 1, line 11, column 9: the character must stop exactly on the flag";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> problems;
    } cases[] = {
        {"on open floor", FlagLevel({{10, "# x     y      #"}}), {warning}},
        {"against the left wall", FlagLevel({{10, "#y x           #"}}), {}},
        {"against the right wall", FlagLevel({{10, "# x           y#"}}), {}},
        {"against a wall standing on the floor", FlagLevel({{10, "# x     y#     #"}}), {}},
        {"in a pit one tile wide", FlagLevel({{10, "# x    #y#     #"}}), {}},
        {"beside a passable wall, which stops nothing", FlagLevel({{10, "# x     yz     #"}}), {warning}},
        {"under a wall beside it, above the character's height",
         FlagLevel({{9, "#        #     #"}, {10, "# x     y      #"}}),
         {warning}},
        {"on the edge of a ledge",
         FlagLevel({{7, "#     y        #"}, {8, "#  ####        #"}}),
         {"warning: level 1, line 8, column 7: the character must stop exactly on the flag"}},
        {"at the edge of the grid, where nothing stops the character",
         FlagLevel({{10, "# x            y"}}),
         {"warning: level 1, line 11, column 16: the character must stop exactly on the flag"}},
        {"in the air: an error, and no warning besides",
         FlagLevel({{5, "#       y      #"}}),
         {"level 1, line 6: the flag \"y\" in column 9 does not stand on a wall \"#\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelPack pack = LevelPack::FromText(c.text);
        EXPECT_EQ(WithWarnings(pack), c.problems);
        // A warning leaves the level sound.
        EXPECT_EQ(CheckLevels(pack).empty(), c.problems.empty() || c.problems[0].rfind("warning: ", 0) == 0);
    }
}

// Warnings come with their level's errors, level by level, and one level is checked alone as the
// editor checks the level it shows.
TEST(CheckLevels, WarningsComeAfterTheirLevelsErrorsAndOneLevelIsCheckedAlone) {
    const std::string first = FlagLevel({{10, "# x     y      #"}});
    // Row 3 adds a second start to the one in row 10, so this level has an error as well as the
    // warning for its flag on open floor.
    const std::string second = FlagLevel({{3, "#         x    #"}, {10, "# x     y      #"}});
    const LevelPack pack = LevelPack::FromText(first + first + second);
    const std::vector<std::string> expected = {
        "warning: level 1, line 11, column 9: the character must stop exactly on the flag",
        "warning: level 2, line 23, column 9: the character must stop exactly on the flag",
        "level 3: 2 starts \"x\" in lines 25-36, not one",
        "warning: level 3, line 35, column 9: the character must stop exactly on the flag",
    };
    EXPECT_EQ(WithWarnings(pack), expected);
    std::vector<std::string> third;
    // The index counts from 0, so 2 is the third level. Its problems keep the level number and
    // lines of the whole pack, which lets them be compared with the last two expected above.
    for (const LevelProblem& problem : CheckOneLevel(pack, 2)) {
        third.push_back((problem.warning ? "warning: " : "") + DescribeProblem(problem));
    }
    EXPECT_EQ(third, std::vector<std::string>(expected.begin() + 2, expected.end()));
    // Index 3 is one past the last level: the answer is an empty list, not a problem.
    EXPECT_TRUE(CheckOneLevel(pack, 3).empty()) << "a level the pack does not hold";
}

// The game's own packs are won by walking into the wall beside each flag: none warns.
TEST(CheckLevels, TheGamesOwnPacksHaveNoFlagToStopExactlyOn) {
    for (const char* name : {"/maps.txt", "/packs/more.txt"}) {
        LevelPack pack;
        std::string error;
        ASSERT_TRUE(ReadLevelPack(std::string(DRIFTLE_ASSET_DIR) + name, pack, error)) << error;
        // Comparing with an empty list rules out errors as well as warnings.
        EXPECT_EQ(WithWarnings(pack), std::vector<std::string>{}) << name;
    }
}
