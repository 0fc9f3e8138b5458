// Level 1's first-time hints: their steps go on by the pass's events, the profile keeps them done
// (a line older games pass over), the setting turns them off, and only level 1 of the game's own
// levels shows them, drawn over the level and read by no rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/asset_directory.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "progress/first_hints.h"
#include "progress/profile_text.h"
#include "progress/progress.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

PassEvents Walked() {
    PassEvents e;
    e.walked = true;
    return e;
}
PassEvents Jumped() {
    PassEvents e;
    e.jumped = true;
    return e;
}
PassEvents Placed() {
    PassEvents e;
    e.fanPlaced = true;
    return e;
}
PassEvents Aimed() {
    PassEvents e;
    e.fanAimed = 40.0f;
    return e;
}

const std::string kWalk = "A and D walk: walk towards the flag";
const std::string kJump = "W jumps: hop over the little block";
const std::string kPlace = "A click puts a fan down where you point";
const std::string kAim = "A second click aims the fan: the further away, the stronger it blows";

// After each pass's events, what the hint says: the first step not yet done.
TEST(FirstHints, EachStepGoesOnOnceItIsDone) {
    const struct {
        const char* label;
        std::vector<PassEvents> passes;
        std::vector<std::string> says;  // after each
    } cases[] = {
        {"in order", {Walked(), Jumped(), Placed(), Aimed()}, {kJump, kPlace, kAim, ""}},
        {"nothing done stays", {PassEvents{}, Jumped()}, {kWalk, kWalk}},
        {"a step done early counts when its turn comes",
         {Placed(), Walked(), Jumped()},
         {kWalk, kJump, kAim}},
        {"one pass doing two",
         {[] {
             PassEvents e = Walked();
             e.jumped = true;
             return e;
         }()},
         {kPlace}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FirstHints hints;
        EXPECT_EQ(hints.Text(), kWalk);
        for (std::size_t i = 0; i < c.passes.size(); ++i) {
            hints.Take(c.passes[i]);
            EXPECT_EQ(hints.Text(), c.says[i]) << "after pass " << i;
        }
        EXPECT_EQ(hints.AllDone(), c.says.back().empty());
    }
}

std::string Folder(const std::string& name) {
    const fs::path folder =
        fs::path(testing_support::WriteTempFile("first hints/" + name + "/.made", "")).parent_path();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

// Kept as one line of [driftle], read back by this game; another word there, a later game's, is
// passed over; and a save keeps it when another game saved it meanwhile.
TEST(FirstHints, TheProfileKeepsThemDone) {
    const std::string head = "[driftle]\nversion = 1\n";
    const struct {
        const char* label;
        std::string text;
        bool done;
    } files[] = {
        {"done", head + "first-hints = done\n", true},
        {"an older game's file", head, false},
        {"a later game's word", head + "first-hints = later\n", false},
    };
    for (const auto& f : files) {
        std::map<std::string, PackRecord> packs;
        RunSeals seals;
        std::string error;
        bool done = !f.done;
        EXPECT_TRUE(ReadProfileText(f.text, packs, seals, error, &done)) << f.label << ": " << error;
        EXPECT_EQ(done, f.done) << f.label;
    }

    const std::string folder = Folder("kept");
    Profile ours;
    ours.folder = folder;
    std::string warning;
    ours.Load(warning);
    ASSERT_FALSE(ours.firstHintsDone);
    ASSERT_TRUE(ours.Save(warning)) << warning;
    {
        Profile theirs;  // another game, whose player did them meanwhile
        theirs.folder = folder;
        theirs.Load(warning);
        theirs.firstHintsDone = true;
        ASSERT_TRUE(theirs.Save(warning)) << warning;
    }
    ASSERT_TRUE(ours.Save(warning)) << warning;
    EXPECT_TRUE(ours.firstHintsDone) << "the other game's kept";
    Profile again;
    again.folder = folder;
    again.Load(warning);
    EXPECT_EQ(warning, "");
    EXPECT_TRUE(again.firstHintsDone);
    EXPECT_NE(testing_support::ReadAll(folder + "/profile.ini").find("\nfirst-hints = done\n"),
              std::string::npos);
}

class FirstHintsInPlay : public testing::Test {
protected:
    void SetUp() override {
        headless::SetPass(0);
        testing_support::OpenScreen();
        ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
        headless::ReleaseAllKeys();
        headless::DiscardPendingEvents();
    }
    void TearDown() override { headless::ReleaseAllKeys(); }
    // A new game of the game's own levels (or of maps), its progress kept in folder.
    void Start(const std::string& folder, const std::string& maps = DefaultMapsPath()) {
        game = std::make_unique<Game>();
        progress = std::make_unique<Progress>();
        game->mapsPath = maps;
        ASSERT_TRUE(game->CheckMapFile());
        game->LoadGame();
        progress->profile.folder = folder;
        progress->hintsShown = [this] { return on; };
        progress->Start(*game);
        Pass();
        Pass({"Enter"});
        Pass();
        ASSERT_EQ(game->State(), STATE_PLAYING);
    }
    void Pass(const std::vector<std::string>& keys = {}, std::optional<platform::Click> click = {}) {
        headless::SetPass(++pass);
        platform::PassInput input = testing_support::Holding(keys);
        input.click = click;
        progress->AfterPass(*game, input, game->Pass(input));
    }
    headless::Picture Frame() {
        return testing_support::DrawFrame([this] { game->Draw(); });
    }

    std::unique_ptr<Game> game;
    std::unique_ptr<Progress> progress;
    bool on = true;
    std::int64_t pass = 0;
};

// Played, the hint over level 1 follows what the player did, is drawn at the top of the level, and
// once all is done goes for good: the next game, reading the profile, shows none.
TEST_F(FirstHintsInPlay, TheyFollowThePlayerAndAreKeptDone) {
    const std::string folder = Folder("played");
    Start(folder);
    EXPECT_EQ(game->Info().hint, kWalk);
    const headless::Picture shown = Frame();
    Pass({"D"});
    EXPECT_EQ(game->Info().hint, kJump);
    Pass({"W"});
    EXPECT_EQ(game->Info().hint, kPlace);
    Pass({}, platform::Click{300, 300});
    EXPECT_EQ(game->Info().hint, kAim);
    EXPECT_FALSE(progress->profile.firstHintsDone);
    Pass({}, platform::Click{300, 200});
    EXPECT_EQ(game->Info().hint, "");
    EXPECT_TRUE(progress->profile.firstHintsDone);
    // Drawn in its box above the banner's place, and nowhere once it went.
    const headless::Picture gone = Frame();
    int differ = 0;
    for (int y = HINT_TEXT_BOX.top; y < HINT_TEXT_BOX.bottom; ++y) {
        for (int x = HINT_TEXT_BOX.left; x < HINT_TEXT_BOX.right; ++x) {
            differ += shown.At(x, y) != gone.At(x, y);
        }
    }
    EXPECT_GT(differ, 500) << "the hint is not drawn";

    Game next;
    Progress nextProgress;
    nextProgress.profile.folder = folder;
    nextProgress.Start(next);
    EXPECT_TRUE(nextProgress.profile.firstHintsDone) << "not kept";
}

// Turned off in the settings, or in another pack, no hint shows, and none is learned.
TEST_F(FirstHintsInPlay, OffOrElsewhereNoneShows) {
    const struct {
        const char* label;
        bool on;
        std::string maps;
    } cases[] = {
        {"turned off", false, DefaultMapsPath()},
        {"another pack", true, std::string(DRIFTLE_ASSET_DIR) + "/packs/more.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        on = c.on;
        Start(Folder(c.label), c.maps);
        Pass({"D"});
        EXPECT_EQ(game->Info().hint, "");
        on = true;  // turned on again in the same level: the step it is at shows
        Pass();
        EXPECT_EQ(game->Info().hint, c.maps == DefaultMapsPath() ? kWalk : "");
        on = false;
        Pass();
        EXPECT_EQ(game->Info().hint, "") << "shown though turned off";
    }
}

}  // namespace
