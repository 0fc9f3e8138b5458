// What the level select shows and where it lands: a pack switched to opens at its first level still
// to clear, never at a locked row; the line of keys names only what each key does for the level
// chosen; the strip names each pack by its title and author. Read from the list's own pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/asset_directory.h"
#include "game/game.h"
#include "progress/level_select_screen.h"
#include "progress/progress.h"
#include "tests/editor_fixture.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadAll;
using testing_support::WriteFile;

constexpr RuleSet kClassic = RuleSet::Rules1030;
constexpr const char* kKeysFont = "Arial";

std::string SoundLevels(int count) {
    std::vector<editor_fixture::Lines> levels;
    for (int i = 0; i < count; ++i) {
        levels.push_back(editor_fixture::SoundLevel(i));
    }
    return editor_fixture::Join(levels, "\n", true);
}

// The columns of box where the picture is not the background: the first and one past the last; both
// box.left when there are none.
std::pair<int, int> LitColumns(const headless::Picture& picture, const Rect& box, Argb background) {
    int first = box.right;
    int last = box.left - 1;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            if ((picture.At(x, y) & 0xFFFFFFu) != (background & 0xFFFFFFu)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return first > last ? std::pair{box.left, box.left} : std::pair{first, last + 1};
}

// The rows and columns where two pictures differ: {left, top, right, bottom}, empty when they do not.
Rect Differences(const headless::Picture& a, const headless::Picture& b) {
    Rect found{a.width, a.height, 0, 0};
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                found = Rect{std::min(found.left, x), std::min(found.top, y), std::max(found.right, x + 1),
                             std::max(found.bottom, y + 1)};
            }
        }
    }
    return found;
}

class LevelSelectScreenTest : public testing::Test {
protected:
    void SetUp() override {
        testing_support::OpenScreen();
        ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
        headless::ReleaseAllKeys();
        folder = fs::path(testing_support::WriteTempFile("level_select_screen/" + Name() + "/.made", ""))
                     .parent_path();
        fs::remove_all(folder);
        WriteFile(folder / "packs" / "one.txt", SoundLevels(1));
        WriteFile(folder / "packs" / "three.txt", SoundLevels(3));
        // Level 1 of the game's own levels is cleared, and its best run kept.
        ownKey = PackKey(ReadAll(DefaultMapsPath()));
        progress.profile.folder = folder.string();
        std::string error;
        const BestRun run{"rules 1030\n0 down D\n300 end\n", {{1, 2}, {3, 4}}};
        progress.profile.RecordClear(ownKey, OWN_PACK_NAME, 0, kClassic, {300, 1, 50}, &run, error);
        ASSERT_EQ(error, "");
        ASSERT_TRUE(progress.profile.Save(error)) << error;
        game.mapsPath = DefaultMapsPath();
        ASSERT_TRUE(game.CheckMapFile());
        progress.Start(game);
    }
    void TearDown() override { headless::ReleaseAllKeys(); }

    static std::string Name() { return testing::UnitTest::GetInstance()->current_test_info()->name(); }
    // The game's own, the one installed with it, then one.txt and three.txt of the player's folder.
    std::vector<PackEntry> Packs() const { return FindPacks(folder.string(), ""); }
    std::string Pack(const char* file) const { return (folder / "packs" / file).string(); }
    void Clear(const std::string& path, int level, RuleSet rules) {
        std::string error;
        progress.profile.RecordClear(PackKey(ReadAll(path)), "a pack", level, rules, {300, 1, 50}, nullptr,
                                     error);
    }

    fs::path folder;
    std::string ownKey;
    Game game;
    Progress progress;
};

const LevelSelectScreen::WatchRun kWatch = [](ScreenStack&, const PackEntry&, int) { return true; };

// A pad alone moves through the list and starts the level chosen; its way back leaves the list.
TEST_F(LevelSelectScreenTest, APadAloneChoosesAndStartsALevel) {
    for (const bool start : {true, false}) {
        ScreenStack screens;
        auto owned = std::make_unique<LevelSelectScreen>(game, progress, Packs(), kWatch);
        LevelSelectScreen& screen = *owned;
        screens.Push(std::move(owned));
        screens.Apply();
        auto pad = [&](PadControl control) {
            platform::PassInput input;
            input.pad.Set(control);
            input.padPressed.Set(control);
            RunPass(screen, input, screens);
        };
        RunPass(screen, platform::PassInput{}, screens);
        ASSERT_EQ(screen.levelIndex, 1) << "the first level still to clear";
        pad(PadControl::Up);
        EXPECT_EQ(screen.levelIndex, 0);
        pad(start ? PadControl::South : PadControl::East);
        EXPECT_TRUE(screens.Empty());
        if (start) {
            EXPECT_EQ(game.State(), STATE_PLAYING);
            EXPECT_EQ(game.LevelIndex(), 0);
        }
    }
}

// Each case is a fresh list with a pack and a level chosen: its keys' line says what a key does for
// them, and that line, as long as its words, is what the picture shows at the list's foot.
TEST_F(LevelSelectScreenTest, TheLineOfKeysNamesOnlyWhatTheKeysDoForTheLevelChosen) {
    const std::vector<PackEntry> own{ListedPack(DefaultMapsPath(), OWN_PACK_NAME)};
    const struct {
        const char* label;
        std::vector<PackEntry> packs;  // none: every pack found
        int pack;
        int level;
        bool watching;
        std::string keys;
    } cases[] = {
        {"a level cleared, its best run kept",
         {},
         0,
         0,
         true,
         "W S: choose    A D: pack    Enter: play from here    V: watch the best run    Escape: back"},
        {"the same where nothing can be watched",
         {},
         0,
         0,
         false,
         "W S: choose    A D: pack    Enter: play from here    Escape: back"},
        {"an open level never cleared",
         {},
         0,
         1,
         true,
         "W S: choose    A D: pack    Enter: play from here    Escape: back"},
        {"a locked level", {}, 0, 2, true, "W S: choose    A D: pack    Escape: back"},
        {"the only pack", own, 0, 0, true,
         "W S: choose    Enter: play from here    V: watch the best run    Escape: back"},
        {"a pack of one level",
         {own[0], ListedPack(Pack("one.txt"), "")},
         1,
         0,
         true,
         "A D: pack    Enter: play from here    Escape: back"},
        {"a pack that cannot be played",
         {own[0], ListedPack(Pack("gone.txt"), "")},
         1,
         0,
         true,
         "A D: pack    Escape: back"},
    };
    const platform::Font font = platform::OpenFont(kKeysFont, 20, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LevelSelectScreen select(game, progress, c.packs.empty() ? Packs() : c.packs,
                                 c.watching ? kWatch : LevelSelectScreen::WatchRun{});
        select.packIndex = c.pack;
        select.levelIndex = c.level;
        ScreenStack screens;
        RunPass(select, platform::PassInput{}, screens);
        ASSERT_EQ(select.levelIndex, c.level);
        EXPECT_EQ(select.Keys(), c.keys);
        const auto [left, right] =
            LitColumns(headless::PresentedPicture(), LEVEL_SELECT_KEYS_BOX, select.Background());
        EXPECT_NEAR(left, LEVEL_SELECT_KEYS_BOX.left, 3);
        EXPECT_NEAR(right, LEVEL_SELECT_KEYS_BOX.left + platform::TextWidth(font, c.keys), 3);
    }
}

// A or D shows the next pack at its first level not yet cleared by the rules the list shows (its
// last when all are), not at the row the last pack had; every level landed on is open.
TEST_F(LevelSelectScreenTest, SwitchingPackLandsOnItsFirstLevelToPlay) {
    const struct {
        const char* label;
        std::vector<int> cleared;
        RuleSet rules;
        int landsOn;
    } cases[] = {
        {"nothing cleared", {}, kClassic, 0},
        {"the first two cleared", {0, 1}, kClassic, 2},
        {"a gap: the second cleared, not the first", {1}, kClassic, 0},
        {"all cleared", {0, 1, 2}, kClassic, 2},
        {"the first cleared under the other rules only", {0}, RuleSet::Mended, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        progress.profile.packs.clear();
        Clear(DefaultMapsPath(), 0, kClassic);
        Clear(DefaultMapsPath(), 1, kClassic);
        for (const int level : c.cleared) {
            Clear(Pack("three.txt"), level, c.rules);
        }
        LevelSelectScreen select(game, progress, Packs());
        ScreenStack screens;
        ASSERT_EQ(select.levelIndex, 2) << "the game's own levels open at the third";
        const auto at = std::find_if(select.packs.begin(), select.packs.end(),
                                     [&](const PackEntry& pack) { return pack.path == Pack("three.txt"); });
        ASSERT_NE(at, select.packs.end());
        // Left from the first pack goes round to the last; D back to the first, then A once more.
        for (const char* key : {"A", "D", "A"}) {
            headless::PressKey(key);
            RunPass(select, platform::BeginPass(), screens);
        }
        ASSERT_EQ(select.packIndex, static_cast<int>(at - select.packs.begin()));
        EXPECT_EQ(select.levelIndex, c.landsOn);
        EXPECT_TRUE(LevelOpen(progress.profile, at->key, select.levelIndex, false));
        headless::PressKey("D");
        RunPass(select, platform::BeginPass(), screens);
        EXPECT_EQ(select.levelIndex, 2) << "back on the game's own levels, at their first still to clear";
    }
}

// The strip names each pack by its names file's title with its author under it; a pack whose file
// gives none is called by its file's name, with no line of an author.
TEST_F(LevelSelectScreenTest, TheStripNamesEachPackByItsTitleAndAuthor) {
    WriteFile(folder / "packs" / "three.names", "#  title:  Windy   Ways  by  Ana \nFirst\n");
    WriteFile(folder / "packs" / "one.names", "Only\n");
    LevelSelectScreen select(game, progress, Packs());
    ScreenStack screens;
    for (int pass = 0; pass < 5; ++pass) {
        RunPass(select, platform::PassInput{}, screens);
    }
    auto named = [&select](const std::string& file) {
        return *std::find_if(select.packs.begin(), select.packs.end(),
                             [&](const PackEntry& pack) { return fs::path(pack.path).filename() == file; });
    };
    EXPECT_EQ(named("more.txt").name, "Updrafts");
    EXPECT_EQ(named("more.txt").author, "the Driftle team");
    EXPECT_EQ(named("gales.txt").name, "Gales");
    EXPECT_EQ(named("gales.txt").author, "the Driftle team");
    EXPECT_EQ(named("three.txt").name, "Windy Ways");
    EXPECT_EQ(named("three.txt").author, "Ana");
    EXPECT_EQ(named("one.txt").name, "One");
    EXPECT_EQ(named("one.txt").author, "");
    EXPECT_EQ(named("maps.txt").name, OWN_PACK_NAME) << "the game's own names file gives no title";

    // The author's line: what the picture loses with the author, under the title, as long as its words.
    const platform::Font small = platform::OpenFont(kKeysFont, 16, true);
    const platform::Font font = platform::OpenFont(kKeysFont, 20, true);
    const auto more =
        static_cast<std::size_t>(std::find_if(select.packs.begin(), select.packs.end(),
                                              [](const PackEntry& pack) { return pack.name == "Updrafts"; }) -
                                 select.packs.begin());
    const headless::Picture whole = testing_support::DrawFrame([&select] { select.Draw(); });
    select.packs[more].author.clear();
    const headless::Picture withoutAuthor = testing_support::DrawFrame([&select] { select.Draw(); });
    select.packs[more].name.clear();
    const headless::Picture withoutTitle = testing_support::DrawFrame([&select] { select.Draw(); });
    const Rect author = Differences(whole, withoutAuthor);
    const Rect title = Differences(withoutAuthor, withoutTitle);
    EXPECT_NEAR(author.right - author.left, platform::TextWidth(small, "by the Driftle team"), 3);
    EXPECT_NEAR(title.right - title.left, platform::TextWidth(font, "Updrafts"), 3);
    EXPECT_NEAR(author.left, title.left, 2) << "under the title";
    EXPECT_GE(author.top, title.bottom);
    EXPECT_LE(author.bottom, NOT_KEPT_BOX.top) << "above the line of what is not kept";
}

}  // namespace
