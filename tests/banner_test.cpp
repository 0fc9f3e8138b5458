// The banner over the level, read from the game's own pictures: the time running out told by the
// game itself (with no progress attached, as in driftle-replay), and a box that fits its lines.
#include <algorithm>
#include <string>

#include "tests/shell_fixture.h"

namespace {

using namespace shell_fixture;

// Where the banner stands, over the level's top.
constexpr Rect kBannerBand{BANNER_TEXT_BOX.left - 20, BANNER_TEXT_BOX.top - 14, BANNER_TEXT_BOX.right + 10,
                           BANNER_TEXT_BOX.bottom + 2};

class Banner : public Shell {
protected:
    void TearDown() override { game.ShowBanner(""); }
    headless::Picture Frame() {
        return testing_support::DrawFrame([this] { game.Draw(); });
    }
};

// The pass the countdown runs out starts the level again; from then the banner says so for a while,
// and then goes, whatever it showed before.
TEST_F(Banner, TheTimeRunningOutIsToldAsTheLevelStartsAgain) {
    Play();
    const headless::Picture before = Frame();
    GameProbe::Countdown(game).Reset(0);
    Passes(1);  // the time out
    Passes(1);  // the restart
    ASSERT_EQ(game.State(), STATE_PLAYING);
    EXPECT_EQ(game.BannerText(), "Time's up!  Level 1 starts again");
    const headless::Picture told = Frame();
    int differ = 0;
    for (int y = kBannerBand.top; y < kBannerBand.bottom; ++y) {
        for (int x = kBannerBand.left; x < kBannerBand.right; ++x) {
            differ += told.At(x, y) != before.At(x, y);
        }
    }
    EXPECT_GT(differ, 1000) << "the banner is drawn";
    // Paused over it, the pause's still picture holds it too.
    GameProbe::State(game) = STATE_PAUSED;
    ASSERT_TRUE(game.Still());
    EXPECT_TRUE(game.Still()->timeUp);
    GameProbe::State(game) = STATE_PLAYING;
    Passes(TIME_UP_PASSES - 2);
    EXPECT_TRUE(game.TimeUpShown());
    Passes(2);
    EXPECT_FALSE(game.TimeUpShown());
    EXPECT_EQ(game.BannerText(), "");
    // A banner shown before comes back once the time out is told.
    game.ShowBanner("Level 1 cleared in 0:04.00");
    GameProbe::Countdown(game).Reset(0);
    Passes(2);
    EXPECT_EQ(game.BannerText().rfind("Time's up!", 0), 0u);
    Passes(TIME_UP_PASSES);
    EXPECT_EQ(game.BannerText(), "Level 1 cleared in 0:04.00");
}

// The banner's box is as tall as its lines, with no empty line below the last.
TEST_F(Banner, ItsBoxFitsItsLines) {
    Play();
    const headless::Picture none = Frame();
    const struct {
        const char* banner;
        int rows;  // of the box, its gold edge among them
    } cases[] = {
        {"Level 1 cleared in 0:04.53", 14 + BANNER_LINE_HEIGHT + BANNER_BELOW_TEXT},
        {"Level 1 cleared in 0:04.53\nBest: 0:03.80", 14 + 2 * BANNER_LINE_HEIGHT + BANNER_BELOW_TEXT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.banner);
        game.ShowBanner(c.banner);
        Passes(1);
        const headless::Picture shown = Frame();
        // Down a column right of any text: the rows the box covers.
        const int x = kBannerBand.right - 4;
        int top = kBannerBand.bottom;
        int bottom = kBannerBand.top;
        for (int y = 0; y < GRID_ROWS * TILE_SIZE; ++y) {
            if (shown.At(x, y) != none.At(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
        EXPECT_EQ(top, BANNER_TEXT_BOX.top - 14);
        EXPECT_EQ(bottom - top, c.rows);
    }
}

// The end screen names its figure, and tells the last level's clear in its banner below the table,
// clear of the message above it.
TEST_F(Banner, TheEndScreenTellsTheLastClearBelowItsTable) {
    GameProbe::State(game) = STATE_END_SCREEN;
    Passes(1);
    const headless::Picture without = Frame();
    game.ShowBanner("Level 3 cleared in 0:12.00  \u00b7  900 points\nFirst clear!");
    ASSERT_TRUE(game.Still());
    EXPECT_EQ(game.Still()->banner, game.Info().banner) << "the still picture holds the banner";
    const headless::Picture with = Frame();
    int above = 0;
    int below = 0;
    for (int y = 0; y < PICTURE_HEIGHT; ++y) {
        for (int x = 0; x < PICTURE_WIDTH; ++x) {
            const bool differ = with.At(x, y) != without.At(x, y);
            (y < 250 ? above : below) += differ;
        }
    }
    EXPECT_EQ(above, 0) << "the banner over the message";
    EXPECT_GT(below, 1000) << "no banner";
    // "Last level: N points", wider than the bare number was.
    int right = 0;
    for (int y = 10; y < 36; ++y) {
        for (int x = 0; x < 500; ++x) {
            if (testing_support::Red(without.At(x, y)) > 200) {
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GT(right, 150) << "the points are not named";
}

}  // namespace
