// The level select lists every pack by name at once, counts their levels a few a pass, and reads a
// pack whole (its key, its levels' names) only when it is shown: what it shows of a pack is the
// file as it is then.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/asset_directory.h"
#include "game/game.h"
#include "level/map_limits.h"
#include "progress/level_select_screen.h"
#include "progress/progress.h"
#include "tests/editor_fixture.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using editor_fixture::Join;
using editor_fixture::Lines;
using editor_fixture::SoundLevel;
using testing_support::WriteFile;
using Known = PackEntry::Known;

std::string SoundLevels(int count, const std::string& end = "\n") {
    std::vector<Lines> levels;
    for (int i = 0; i < count; ++i) {
        levels.push_back(SoundLevel(i));
    }
    return Join(levels, end, true);
}

const PackEntry& Shown(const LevelSelectScreen& select) {
    return select.packs.at(static_cast<std::size_t>(select.packIndex));
}

class LevelSelectPacks : public testing::Test {
protected:
    void SetUp() override {
        testing_support::OpenScreen();
        ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
        platform::OpenKeyboard();
        headless::SetFocus(true);
        headless::ReleaseAllKeys();
        folder = fs::path(testing_support::WriteTempFile("level_select_packs/" + Name() + "/.made", ""))
                     .parent_path();
        fs::remove_all(folder);
        const fs::path packs = folder / "packs";
        WriteFile(packs / "named.txt", SoundLevels(2));
        WriteFile(packs / "named.names", "#  Title :  Up  and over  by  Ana \nUp the wall\nOver the top\n");
        WriteFile(packs / "plain.txt", SoundLevels(3, "\r\n") + "\r\n\r\n");
        WriteFile(packs / "empty.txt", "");
        WriteFile(packs / "blank.txt", "\n\r\n\n");
        WriteFile(packs / "damaged.txt", SoundLevels(1));
        WriteFile(packs / "huge.txt", SoundLevels(MAX_LEVELS + 20));
        WriteFile(packs / "notes.md", "not a pack");
        game.mapsPath = DefaultMapsPath();
        ASSERT_TRUE(game.CheckMapFile());
        progress.Start(game);
    }
    void TearDown() override { headless::ReleaseAllKeys(); }

    static std::string Name() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }
    std::size_t At(const LevelSelectScreen& select, const std::string& file) const {
        for (std::size_t i = 0; i < select.packs.size(); ++i) {
            if (select.packs[i].path == (folder / "packs" / file).string()) {
                return i;
            }
        }
        ADD_FAILURE() << file << " is not listed";
        return 0;
    }
    // Passes of the list with nothing pressed, until every pack is known by more than its name.
    void CountAll(LevelSelectScreen& select) {
        for (int pass = 0; pass < 100; ++pass) {
            bool listed = false;
            for (const PackEntry& pack : select.packs) {
                listed = listed || pack.known == Known::Listed;
            }
            if (!listed) {
                return;
            }
            RunPass(select, platform::BeginPass(), screens);
        }
        ADD_FAILURE() << "the packs were not all counted in 100 passes";
    }
    // Right pressed in passes of its own until the list shows the pack at index.
    void ShowPack(LevelSelectScreen& select, std::size_t index) {
        for (std::size_t i = 0; i <= select.packs.size() && select.packIndex != static_cast<int>(index);
             ++i) {
            headless::PressKey("Right");
            RunPass(select, platform::BeginPass(), screens);
        }
        ASSERT_EQ(select.packIndex, static_cast<int>(index));
    }

    fs::path folder;
    Game game;
    Progress progress;
    ScreenStack screens;
};

TEST_F(LevelSelectPacks, ListsEveryPackByNameAndCountsItsLevelsWithoutReadingIt) {
    LevelSelectScreen select(game, progress, FindPacks(folder.string(), ""));
    // Listed at once; only the pack shown is read, the rest are counted pass by pass.
    ASSERT_EQ(select.packs.size(), 9u) << "the game's own, the two installed, the folder's six";
    EXPECT_EQ(select.packIndex, 0) << "it opens on the pack the game plays";
    EXPECT_EQ(select.packs[0].known, Known::Read);
    for (std::size_t i = 1; i < select.packs.size(); ++i) {
        EXPECT_EQ(select.packs[i].known, Known::Listed) << select.packs[i].path;
    }
    EXPECT_EQ(select.packs[At(select, "named.txt")].name, "Named") << "its names file is not looked at yet";
    fs::remove(folder / "packs" / "damaged.txt");
    fs::create_directory(folder / "packs" / "damaged.txt");  // now it can be listed, not read
    CountAll(select);

    const struct {
        std::string file;  // in the folder of packs; empty: the game's own, then the installed ones
        std::string name;  // its names file's title once counted, else its file's name
        std::string author;
        int levels;
        std::string problem;
    } expected[] = {
        {"", OWN_PACK_NAME, "", 3, ""},
        {"", "Gales", "the Driftle team", 12, ""},
        {"", "Updrafts", "the Driftle team", 9, ""},
        {"blank.txt", "Blank", "", 0, "has no levels"},
        {"damaged.txt", "Damaged", "", 0, "is not a regular file"},
        {"empty.txt", "Empty", "", 0, "has no levels"},
        {"huge.txt", "Huge", "", MAX_LEVELS, ""},
        {"named.txt", "Up and over", "Ana", 2, ""},
        {"plain.txt", "Plain", "", 3, ""},
    };
    ASSERT_EQ(select.packs.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const PackEntry& pack = select.packs[i];
        SCOPED_TRACE(pack.path);
        if (!expected[i].file.empty()) {
            EXPECT_EQ(pack.path, (folder / "packs" / expected[i].file).string());
        }
        EXPECT_EQ(pack.name, expected[i].name);
        EXPECT_EQ(pack.author, expected[i].author);
        EXPECT_EQ(pack.levels, expected[i].levels);
        EXPECT_EQ(pack.problem, expected[i].problem);
        // Counted only: no key, no names until the pack is shown.
        EXPECT_EQ(pack.known, i == 0 ? Known::Read : Known::Counted);
        EXPECT_EQ(pack.key.empty(), i != 0);
    }
    EXPECT_EQ(select.packs[0].levelNames.at(0), "First breeze");

    // Shown, a pack is read: its names, or none; the damaged one says why it cannot be played.
    ShowPack(select, At(select, "named.txt"));
    EXPECT_EQ(Shown(select).known, Known::Read);
    EXPECT_EQ(Shown(select).levelNames, (std::vector<std::string>{"Up the wall", "Over the top"}));
    EXPECT_EQ(Shown(select).key, PackKey(SoundLevels(2)));
    ShowPack(select, At(select, "plain.txt"));
    EXPECT_EQ(Shown(select).levels, 3);
    EXPECT_EQ(Shown(select).levelNames, std::vector<std::string>{});
    ShowPack(select, At(select, "damaged.txt"));
    EXPECT_FALSE(select.Choose(screens));
    EXPECT_EQ(select.message, "damaged.txt is not a regular file");
    EXPECT_EQ(game.State(), STATE_MAIN_MENU);
}

// What the list shows of a pack is the file as it is when the pack is shown: one changed or gone
// after it was counted shows as it now is, and one gone cannot be played.
TEST_F(LevelSelectPacks, APackIsReadWhenItIsShownNotBefore) {
    LevelSelectScreen select(game, progress, FindPacks(folder.string(), ""));
    CountAll(select);
    ASSERT_EQ(select.packs[At(select, "plain.txt")].levels, 3);
    ASSERT_EQ(select.packs[At(select, "named.txt")].levels, 2);

    const std::string five = SoundLevels(5);
    WriteFile(folder / "packs" / "plain.txt", five);
    WriteFile(folder / "packs" / "plain.names", "# title: Plain sailing by Bo\nOne\nTwo\n");
    fs::remove(folder / "packs" / "named.txt");
    // Level 1 of the new bytes cleared: level 2 is open, level 3 not.
    std::string error;
    progress.profile.RecordClear(PackKey(five), "Plain", 0, progress.NextRules(game), LevelClear{300, 1, 50},
                                 nullptr, error);

    ShowPack(select, At(select, "named.txt"));
    EXPECT_EQ(Shown(select).problem, "cannot be read (No such file or directory)");
    EXPECT_FALSE(select.Choose(screens));
    EXPECT_EQ(select.message, "named.txt cannot be read (No such file or directory)");

    ShowPack(select, At(select, "plain.txt"));
    EXPECT_EQ(Shown(select).levels, 5);
    EXPECT_EQ(Shown(select).levelNames, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(Shown(select).name, "Plain sailing");
    EXPECT_EQ(Shown(select).author, "Bo");
    select.levelIndex = 2;
    EXPECT_FALSE(select.Choose(screens)) << "level 3 is not open";
    select.levelIndex = 1;
    ASSERT_TRUE(select.Choose(screens)) << select.message;
    EXPECT_EQ(game.State(), STATE_PLAYING);
    EXPECT_EQ(game.LevelCount(), 5);
    EXPECT_EQ(progress.pack.key, PackKey(five)) << "its bests are booked under the bytes played";
}

// The list opens on the pack the game plays, named by the file however its path is spelled, at its
// first level not yet cleared.
TEST_F(LevelSelectPacks, OpensOnThePackPlayedAtItsFirstLevelNotCleared) {
    const std::string path = (folder / "packs" / "plain.txt").string();
    std::string error;
    ASSERT_TRUE(
        progress.UsePack(game, ListedPack((folder / "packs" / "." / "plain.txt").string(), ""), 0, error))
        << error;
    progress.pack.key.clear();  // what the game plays is known by its file, not by a key read before
    const std::string key = PackKey(testing_support::ReadAll(path));
    for (int level : {0, 1}) {
        progress.profile.RecordClear(key, "Plain", level, progress.NextRules(game), LevelClear{300, 1, 50},
                                     nullptr, error);
    }
    LevelSelectScreen select(game, progress, FindPacks(folder.string(), ""));
    EXPECT_EQ(select.packIndex, static_cast<int>(At(select, "plain.txt")));
    EXPECT_EQ(select.levelIndex, 2);
    EXPECT_EQ(Shown(select).known, Known::Read);
}

}  // namespace
