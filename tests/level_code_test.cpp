// Level codes: every level the game ships comes back from its code as it was, named as it was, and
// a code mistyped, cut short, swapped about, padded or made up is refused with a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/level_code.h"
#include "level/map_file.h"
#include "level/map_letters.h"
#include "level/pack_names.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

struct ShippedLevel {
    std::string where;  // "maps.txt level 2"
    LevelRows rows;
    std::string name;
};

// Every level of assets/maps.txt and assets/packs/*.txt, with its name.
std::vector<ShippedLevel> ShippedLevels() {
    std::vector<std::string> files{std::string(DRIFTLE_ASSET_DIR) + "/maps.txt"};
    for (const auto& entry : fs::directory_iterator(std::string(DRIFTLE_ASSET_DIR) + "/packs")) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path().string());
        }
    }
    std::vector<ShippedLevel> levels;
    for (const std::string& file : files) {
        const LevelPack pack = LevelPack::FromBytes(testing_support::ReadAll(file));
        const PackNames names = ReadPackNames(file);
        for (int i = 0; i < pack.Count(); ++i) {
            const std::string name = static_cast<std::size_t>(i) < names.levels.size()
                                         ? names.levels[static_cast<std::size_t>(i)]
                                         : "";
            levels.push_back({file + " level " + std::to_string(i + 1), pack.Rows(i), name});
        }
    }
    return levels;
}

std::string CodeOf(const ShippedLevel& level) {
    std::string code;
    std::string error;
    EXPECT_TRUE(EncodeLevel({level.rows, level.name}, code, error)) << level.where << ": " << error;
    return code;
}

TEST(LevelCode, EveryShippedLevelComesBackWithItsName) {
    const std::vector<ShippedLevel> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 12u);
    for (const ShippedLevel& level : levels) {
        const std::string code = CodeOf(level);
        EXPECT_LE(code.size(), 100u) << level.where << ": " << code;
        CodedLevel back;
        std::string error;
        ASSERT_TRUE(LevelOfCode(code, back, error)) << level.where << ": " << error;
        EXPECT_EQ(back.rows, level.rows) << level.where;
        EXPECT_EQ(back.name, level.name) << level.where;
        // Typed in small letters, it is the same code.
        std::string lower = code;
        for (char& c : lower) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        ASSERT_TRUE(LevelOfCode(lower, back, error)) << level.where << ": " << error;
        EXPECT_EQ(back.rows, level.rows) << level.where;
    }
}

TEST(LevelCode, LevelsOfOtherTilesAndNamesComeBack) {
    LevelRows rows = WalledLevel();
    rows[10][1] = TILE_START;
    rows[10][14] = TILE_FLAG;
    LevelRows striped = rows;
    for (int c = 1; c < 15; ++c) {
        striped[3][static_cast<std::size_t>(c)] = c % 2 == 0 ? TILE_PASSABLE : TILE_WALL;
        striped[5][static_cast<std::size_t>(c)] = c % 3 == 0 ? TILE_PASSABLE : TILE_AIR;
    }
    const struct {
        const char* label;
        LevelRows rows;
        std::string name;
    } cases[] = {
        {"walled, unnamed", rows, ""},
        {"every tile beside every other", striped, "Stripes"},
        {"a name of whole UTF-8 letters", rows, "Brise d'\xC3\xA9t\xC3\xA9"},
        {"the longest name", rows, std::string(NAME_LENGTH, 'n')},
    };
    for (const auto& c : cases) {
        std::string code;
        std::string error;
        ASSERT_TRUE(EncodeLevel({c.rows, c.name}, code, error)) << c.label << ": " << error;
        CodedLevel back;
        ASSERT_TRUE(DecodeLevel(code, back, error)) << c.label << ": " << error;
        EXPECT_EQ(back.rows, c.rows) << c.label;
        EXPECT_EQ(back.name, c.name) << c.label;
    }
}

TEST(LevelCode, EverySingleChangedCharacterAndEverySwapIsRefused) {
    for (const ShippedLevel& level : ShippedLevels()) {
        const std::string code = CodeOf(level);
        CodedLevel back;
        std::string error;
        for (std::size_t i = 0; i < code.size(); ++i) {
            for (const char other : LEVEL_CODE_SYMBOLS) {
                if (other == code[i]) {
                    continue;
                }
                std::string changed = code;
                changed[i] = other;
                EXPECT_FALSE(DecodeLevel(changed, back, error)) << level.where << ": " << changed;
            }
            if (i + 1 < code.size() && code[i] != code[i + 1]) {
                std::string swapped = code;
                std::swap(swapped[i], swapped[i + 1]);
                EXPECT_FALSE(DecodeLevel(swapped, back, error)) << level.where << ": " << swapped;
                EXPECT_NE(error.find("check"), std::string::npos) << error;
            }
        }
    }
}

TEST(LevelCode, CutShortLongAndStrangeCodesAreRefusedSayingWhy) {
    const std::string code = CodeOf(ShippedLevels().front());
    const struct {
        const char* label;
        std::string code;
        std::string said;
    } cases[] = {
        {"empty", "", "empty"},
        {"only its version", code.substr(0, 1), "cut short"},
        {"its last character left out", code.substr(0, code.size() - 1), "check"},
        {"half of it", code.substr(0, code.size() / 2), "check"},
        {"a character more", code + "0", "check"},
        {"twice over", code + code, "check"},
        {"longer than any", std::string(LEVEL_CODE_LIMIT + 1, '0'), "longer than any"},
        {"the letter O for a zero", "O" + code.substr(1), "character 1 \"O\""},
        {"a space in it", code.substr(0, 5) + " " + code.substr(5), "character 6 of"},
        {"a link's mark", "#" + code, "character 1 \"#\""},
        {"text", "hello world, this is not a level", "character 3 \"l\""},
        {"zeros", std::string(40, '0'), "check"},
    };
    for (const auto& c : cases) {
        CodedLevel back;
        std::string error;
        EXPECT_FALSE(LevelOfCode(c.code, back, error)) << c.label;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.label << ": " << error;
    }
}

TEST(LevelCode, ALevelTheCheckerRefusesHasNoCodeAndNoCodeGivesOne) {
    LevelRows rows = WalledLevel();
    rows[10][1] = TILE_START;
    rows[5][7] = TILE_FLAG;  // in the air
    std::string code;
    std::string error;
    ASSERT_TRUE(EncodeLevel({rows, ""}, code, error)) << error;
    CodedLevel back;
    EXPECT_FALSE(LevelOfCode(code, back, error));
    EXPECT_NE(error.find("line 6: the flag \"y\" in column 8 does not stand on a wall"), std::string::npos)
        << error;

    const LevelPack pack = LevelPack::FromText(LevelTextOf({rows, ""}));
    EXPECT_FALSE(LevelCodeOf(pack, 0, "", code, error));
    EXPECT_NE(error.find("does not stand on a wall"), std::string::npos) << error;
    EXPECT_FALSE(LevelCodeOf(pack, 1, "", code, error));

    const struct {
        const char* label;
        LevelRows rows;
    } unencodable[] = {
        {"no start or flag", WalledLevel()},
        {"two starts",
         [&] {
             LevelRows two = rows;
             two[10][3] = TILE_START;
             return two;
         }()},
        {"a short row",
         [&] {
             LevelRows shortRow = rows;
             shortRow[2].pop_back();
             return shortRow;
         }()},
        {"a letter not of the map",
         [&] {
             LevelRows strange = rows;
             strange[2][2] = 'q';
             return strange;
         }()},
    };
    for (const auto& c : unencodable) {
        EXPECT_FALSE(EncodeLevel({c.rows, ""}, code, error)) << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
    }
}

}  // namespace
