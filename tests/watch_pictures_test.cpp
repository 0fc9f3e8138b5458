// What the watch screen shows, read from its own pictures: the strip as play draws it (the pack's and
// the level's names), the watcher's keys and status in the strip's line of keys and nowhere else,
// each clear with its banner, and a run that ends on a clear ending on the level it solved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/run_game.h"
#include "game/asset_directory.h"
#include "platform/headless/headless.h"
#include "progress/progress.h"
#include "replay/watch_screen.h"
#include "tests/test_support.h"
#include "ui/pass_time.h"

namespace {

using testing_support::Pressing;
using testing_support::ReadAll;

const std::string kReplays = std::string(DRIFTLE_SOURCE_DIR) + "/tests/replays/";
const std::string kMorePack = std::string(DRIFTLE_ASSET_DIR) + "/packs/more.txt";
constexpr int kStripTop = GRID_ROWS * TILE_SIZE;
// The watcher's line and the strip's line of keys, from a little above the line to the bottom.
constexpr Rect kKeysBand{0, STRIP_KEYS_BOX.top - 6, PICTURE_WIDTH, PICTURE_HEIGHT};
// The level above the strip, below where a banner may stand.
constexpr Rect kLevelBelowBanner{0, 200, PICTURE_WIDTH, kStripTop};

// A recorded run and the pack it plays, from the level it starts at.
struct Recorded {
    const char* label;
    const char* script;  // under tests/replays/
    bool ownPack;        // the game's own levels, else the second pack
    std::int16_t first;
};

std::string MapsOf(const Recorded& run) {
    return run.ownPack ? DefaultMapsPath() : kMorePack;
}

bool Inside(const Rect& box, int x, int y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

// The pixels in which two pictures differ, outside the box left out.
int Differences(const headless::Picture& a, const headless::Picture& b, const Rect& within,
                const std::optional<Rect>& leftOut = std::nullopt) {
    int differ = 0;
    for (int y = within.top; y < within.bottom; ++y) {
        for (int x = within.left; x < within.right; ++x) {
            differ += !(leftOut && Inside(*leftOut, x, y)) && a.At(x, y) != b.At(x, y);
        }
    }
    return differ;
}

// The pixels of box exactly of colour.
int PixelsOf(const headless::Picture& picture, const Rect& box, std::uint32_t colour) {
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            count += (picture.At(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
        }
    }
    return count;
}

class WatchPictures : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::OpenScreen();
        ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
    }
    void TearDown() override { platform::SetClockPass(-1); }

    // The watch screen of run, named as the game names it (or not at all), each level it leaves noted.
    void Watch(const Recorded& run, bool named = true) {
        std::string error;
        script = replay::ParseScript(ReadAll(kReplays + run.script), run.script, error);
        ASSERT_TRUE(script) << error;
        WatchedRun watched = WatchedRunOf(PlayedPack(MapsOf(run)), run.first);
        if (!named) {
            watched.packName.clear();
            watched.levelNames.clear();
        }
        std::unique_ptr<Game> game = NewWatchedGame(watched);
        ASSERT_NE(game, nullptr);
        game->LoadGame();
        screen = std::make_unique<WatchScreen>(*script, watched, std::move(game));
        left.clear();
        screen->afterGamePass = [this, level = run.first, ended = false](std::int64_t pass,
                                                                         const Game& game) mutable {
            // The end screen stands where the level the game starts at would.
            const bool ending = game.State() == STATE_END_SCREEN;
            if (game.LevelIndex() != level || ending != ended) {
                left.emplace_back(pass, level);
                level = game.LevelIndex();
                ended = ending;
            }
        };
    }
    void Window(const platform::PassInput& input = {}) { RunPass(*screen, input, screens); }
    // Window passes at 1x until the game pass shown next is pass.
    void WatchTo(std::int64_t pass) {
        while (screen->nextPass < pass && !screen->Over()) {
            Window();
        }
    }
    headless::Picture Frame() const {
        return testing_support::DrawFrame([this] { screen->Draw(); });
    }

    std::optional<replay::Script> script;
    std::unique_ptr<WatchScreen> screen;
    ScreenStack screens;
    // Each pass after which the watched game was at another level, with the level it left.
    std::vector<std::pair<std::int64_t, std::int16_t>> left;
};

// Sets the clock to pass 0 as it is built: a game built after it starts as a recording of it does.
struct ClockAtZero {
    ClockAtZero() { platform::SetClockPass(0); }
};

// The same run played by the game itself, its strip and banner told by the player's progress (kept
// in a folder of its own), to pass.
class Played {
public:
    Played(const Recorded& run, const replay::Script& script) : input_(script) {
        game_.mapsPath = MapsOf(run);
        game_.firstLevel = run.first;
        EXPECT_TRUE(game_.CheckMapFile());
        game_.LoadGame();
        progress_.profile.folder = FreshFolder(run.label);
        // Played back, as driftle-replay plays it: no first-time hint over level 1.
        progress_.hintsShown = [] { return false; };
        progress_.Start(game_);
    }
    void PlayTo(std::int64_t pass) {
        for (; next_ < pass; ++next_) {
            platform::SetClockPass(next_);
            const std::optional<platform::PassInput> input = input_.Next(next_);
            ASSERT_TRUE(input);
            progress_.AfterPass(game_, *input, game_.Pass(*input));
        }
    }
    headless::Picture Frame() const {
        return testing_support::DrawFrame([this] { game_.Draw(); });
    }
    const Game& Own() const { return game_; }

private:
    // A profile folder no other game has used.
    static std::string FreshFolder(const std::string& label) {
        static int count = 0;
        const std::string keep = testing_support::WriteTempFile(
            "watch_pictures/" + label + std::to_string(++count) + "/.keep", "");
        return std::filesystem::path(keep).parent_path().string();
    }
    ClockAtZero zero_;
    replay::ScriptInput input_;
    Game game_;
    Progress progress_;
    std::int64_t next_ = 0;
};

// At chosen passes the watch screen's picture is the game's own in play, to the pixel, but for the
// strip's line of keys: the strip names the pack and the level as play does (and without the names
// it would not be the same), and the watcher draws nowhere else, over no word of the strip.
TEST_F(WatchPictures, TheStripIsPlaysAndTheWatchersLineIsItsOwn) {
    const struct {
        Recorded run;
        std::int64_t pass;
        const char* shows;
    } cases[] = {
        {{"own level 1", "level1.txt", true, 0}, 3, "the main menu"},
        {{"own level 1", "level1.txt", true, 0}, 150, "level 1 under way"},
        {{"own level 3", "level3.txt", true, 0}, 900, "level 3 under way"},
        {{"second pack, level 4", "more/level04.txt", false, 3}, 200, "a pack's level under way"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.run.label) + " at pass " + std::to_string(c.pass) + ": " + c.shows);
        Watch(c.run);
        WatchTo(c.pass);
        ASSERT_EQ(screen->nextPass, c.pass);
        const headless::Picture watched = Frame();
        Played played(c.run, *script);
        played.PlayTo(c.pass);
        const headless::Picture own = played.Frame();
        EXPECT_EQ(Differences(watched, own, Rect{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT}, kKeysBand), 0);
        EXPECT_GT(Differences(watched, own, kKeysBand), 0) << "the watcher's line is play's";
        if (played.Own().State() == STATE_PLAYING) {
            EXPECT_EQ(screen->Shown().Info().packName,
                      c.run.ownPack ? "Driftle" : "Updrafts by the Driftle team");
            EXPECT_EQ(screen->Shown().Info().levels, played.Own().Info().levels) << "names and bests";
            // Under the watcher's line the strip draws none of its own keys ("Escape: pause").
            const headless::Picture strip = testing_support::DrawFrame([this] { screen->Shown().Draw(); });
            const Rect line{0, STRIP_KEYS_BOX.top, PICTURE_WIDTH, STRIP_KEYS_BOX.bottom};
            EXPECT_EQ(PixelsOf(strip, line, strip.At(0, line.top)), PICTURE_WIDTH * (line.bottom - line.top));
            EXPECT_LT(PixelsOf(own, line, own.At(0, line.top)), PICTURE_WIDTH * (line.bottom - line.top))
                << "play's keys are not where the watcher's line is";
            Watch(c.run, false);
            WatchTo(c.pass);
            EXPECT_GT(Differences(Frame(), own, Rect{0, kStripTop, 880, kStripTop + 44}), 0)
                << "the strip's title is the same without the names";
        }
    }
}

// The watcher's keys name what each does now and stand left of the status, which ends before the
// picture's edge: in play, paused and over, at the slowest speed, with the widest pass numbers.
TEST_F(WatchPictures, TheWatchersKeysAndStatusShareTheLineWithoutMeeting) {
    const std::string longRun = testing_support::WriteTempFile(
        "watch_pictures/long.txt", "5 down ENTER\n8 up ENTER\n10 down D\n20 up D\n19999 end\n");
    std::string error;
    const std::optional<replay::Script> script = replay::ParseScript(ReadAll(longRun), longRun, error);
    ASSERT_TRUE(script) << error;
    const WatchedRun run = WatchedRunOf(PlayedPack(DefaultMapsPath()), 0);
    std::unique_ptr<Game> game = NewWatchedGame(run);
    ASSERT_NE(game, nullptr);
    game->LoadGame();
    WatchScreen watch(*script, run, std::move(game));
    ScreenStack stack;
    RunPass(watch, Pressing({"1"}), stack);
    while (watch.nextPass < 19990) {
        watch.RunGamePass();
    }
    const struct {
        const char* state;
        const char* key;  // pressed first
        const char* says;
        const char* saysNot;
    } cases[] = {
        {"playing", nullptr, "Space: pause", "Right"},
        {"paused", "Space", "Right: one pass", "Space: pause"},
        {"over", nullptr, "R: watch it again", "Space"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        if (c.key != nullptr) {
            RunPass(watch, Pressing({c.key}), stack);
        }
        if (std::string(c.state) == "over") {
            RunPass(watch, Pressing({"Space"}), stack);
            while (watch.RunGamePass()) {
            }
        }
        RunPass(watch, {}, stack);
        EXPECT_NE(watch.Keys().find(c.says), std::string::npos) << watch.Keys();
        EXPECT_EQ(watch.Keys().find(c.saysNot), std::string::npos) << watch.Keys();
        EXPECT_NE(watch.Status().find(" / 20000"), std::string::npos) << watch.Status();
        const headless::Picture picture = testing_support::DrawFrame([&watch] { watch.Draw(); });
        // The keys are drawn in the strip's colour of keys, the status in white: the last column of
        // the one comes well before the first of the other, and both within the line.
        int keysEnd = -1;
        int statusStart = PICTURE_WIDTH;
        int statusEnd = -1;
        for (int y = kKeysBand.top; y < kKeysBand.bottom; ++y) {
            for (int x = 0; x < PICTURE_WIDTH; ++x) {
                const std::uint32_t pixel = picture.At(x, y) & 0xFFFFFFu;
                if (pixel == 0x9AA6B8u) {
                    keysEnd = std::max(keysEnd, x);
                } else if (pixel == 0xFFFFFFu) {
                    statusStart = std::min(statusStart, x);
                    statusEnd = std::max(statusEnd, x);
                }
            }
        }
        ASSERT_GE(keysEnd, 0) << "no keys drawn";
        ASSERT_GE(statusEnd, 0) << "no status drawn";
        EXPECT_LT(keysEnd + 20, statusStart);
        EXPECT_LT(statusEnd, STRIP_KEYS_BOX.right);
    }
}

// A clear is told as play tells it, from the pass's events: the banner's first line, for as long as
// in play, and the strip's line of the level says the run cleared it. Here the run goes on to the
// next level, under the banner, as play does.
TEST_F(WatchPictures, AClearIsToldWithItsBannerAsInPlay) {
    const Recorded run{"whole game", "whole_game.txt", true, 0};
    Watch(run);
    WatchTo(278);
    ASSERT_EQ(left.size(), 1u);
    const std::int64_t cleared = left[0].first;
    Played played(run, *script);
    played.PlayTo(278);
    const std::string banner = played.Own().Info().banner;
    ASSERT_FALSE(banner.empty());
    EXPECT_EQ(screen->Shown().Info().banner, banner.substr(0, banner.find('\n')));
    EXPECT_EQ(&screen->Shown(), screen->game.get()) << "a run that goes on is not held";
    EXPECT_EQ(screen->Shown().LevelIndex(), 1);
    EXPECT_GT(PixelsOf(Frame(), BANNER_TEXT_BOX, WHITE), 0) << "no banner drawn";
    const LevelInfo& first = screen->Shown().Info().levels[0];
    EXPECT_EQ(first.bestPasses, played.Own().Results().front().passes);
    EXPECT_EQ(first.fewestFans, 1);

    // Three seconds of play on, both banners are gone, and the pictures are the same but for the line
    // of keys.
    WatchTo(cleared + 2 + std::int64_t{3} * PASSES_PER_SECOND);
    played.PlayTo(screen->nextPass);
    EXPECT_EQ(screen->Shown().Info().banner, "");
    EXPECT_EQ(played.Own().Info().banner, "");
    EXPECT_EQ(Differences(Frame(), played.Frame(), Rect{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT}, kKeysBand), 0);
}

// A run that ends within a banner's time of a clear ends on the level it solved, as the pass of the
// clear drew it, with its banner and the strip saying so: not on the next level's start, nor on the
// end screen, whatever the speed watched at (at 4x the pass of the clear is never drawn) and when the
// window loses its picture. A run that plays on long after its last clear ends where it is.
TEST_F(WatchPictures, ARunEndingOnAClearEndsOnTheLevelItSolved) {
    const struct {
        Recorded run;
        std::int16_t solved;  // none: the run ends in a level under way
        const char* name;
        const char* after;
    } cases[] = {
        {{"own level 1", "level1.txt", true, 0}, 0, "First breeze", "five passes of the next level"},
        {{"own level 3", "level3.txt", true, 0}, 2, "The long climb", "the end screen"},
        {{"second pack, level 4", "more/level04.txt", false, 3}, 3, "Tailwind", "the next level"},
        {{"second pack, level 9", "more/level09.txt", false, 8}, 8, "Summit", "the end screen"},
        {{"whole game", "whole_game.txt", true, 0}, -1, "", "a new game under way"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.run.label) + ", ended after " + c.after);
        // At 1x, the picture drawn of the clear's own pass.
        Watch(c.run);
        std::optional<headless::Picture> clearDrawn;
        while (!screen->Over()) {
            Window();
            if (c.solved >= 0 && !left.empty() && left.back().second == c.solved && !clearDrawn) {
                ASSERT_EQ(screen->nextPass, left.back().first + 1);
                clearDrawn = headless::PresentedPicture();
            }
        }
        for (const char* speed : {"2", "4"}) {
            SCOPED_TRACE(std::string("key ") + speed);
            Watch(c.run);
            Window(Pressing({speed}));
            while (!screen->Over()) {
                Window();
            }
            Window();
            const headless::Picture end = headless::PresentedPicture();
            EXPECT_EQ(Differences(Frame(), end, Rect{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT}), 0)
                << "drawn again, the end is another picture";
            const Game& shown = screen->Shown();
            if (c.solved < 0) {
                EXPECT_EQ(&shown, screen->game.get());
                EXPECT_EQ(shown.Info().banner, "");
                continue;
            }
            EXPECT_NE(&shown, screen->game.get());
            EXPECT_EQ(shown.LevelIndex(), c.solved);
            EXPECT_EQ(shown.State(), STATE_PLAYING);
            EXPECT_TRUE(shown.CurrentLevel().IsFinished());
            EXPECT_EQ(shown.Info().banner.rfind(std::string(c.name) + " cleared in ", 0), 0u)
                << shown.Info().banner;
            EXPECT_GT(shown.Info().levels[static_cast<std::size_t>(c.solved)].bestPasses, 0);
            EXPECT_GT(PixelsOf(end, BANNER_TEXT_BOX, WHITE), 0) << "no banner drawn";
            ASSERT_TRUE(clearDrawn);
            EXPECT_EQ(Differences(end, *clearDrawn, kLevelBelowBanner), 0) << "not the clear's picture";
            EXPECT_TRUE(screen->game->LevelIndex() != c.solved || screen->game->State() == STATE_END_SCREEN)
                << "the watched game moved on, as the rules do";
        }
    }
}

}  // namespace
