// The aim of a fan before its second click, and the air columns shown on C: drawn where the rule
// puts the column, and never a change to the fans or the aiming.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "tests/shell_fixture.h"

namespace {

using shell_fixture::Shell;
using testing_support::Blue;
using testing_support::Green;
using testing_support::Red;

int Lightness(std::uint32_t pixel) {
    return Red(pixel) + Green(pixel) + Blue(pixel);
}

class AimPreview : public Shell {
protected:
    // The picture's pixel at (x, y) after a pass with the pointer at (px, py), or off the window.
    std::uint32_t PixelWithPointer(int x, int y, int px, int py, bool inside = true) {
        headless::SetPointer(px, py, false, inside);
        Passes(1);
        return headless::PresentedPicture().At(x, y);
    }
};

// A fan waits for its aim at (400, 300), in the open air of the level.
TEST_F(AimPreview, TheColumnFollowsThePointerAndTheFanStillWaits) {
    Play();
    headless::PostClick(400, 300);
    Passes(1);
    ASSERT_TRUE(game.AimingFan());
    const struct {
        const char* aim;
        int px, py;      // the pointer
        int inX, inY;    // a point of the column it aims
        int outX, outY;  // a point off it
    } cases[] = {
        {"to the right", 500, 300, 700, 300, 400, 500},
        {"up", 400, 200, 400, 120, 650, 300},
        {"down and to the left", 300, 400, 200, 500, 600, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aim);
        const std::uint32_t inBefore = PixelWithPointer(c.inX, c.inY, 0, 0, false);
        const std::uint32_t outBefore = PixelWithPointer(c.outX, c.outY, 0, 0, false);
        EXPECT_GT(Lightness(PixelWithPointer(c.inX, c.inY, c.px, c.py)), Lightness(inBefore) + 30);
        EXPECT_EQ(PixelWithPointer(c.outX, c.outY, c.px, c.py), outBefore);
        EXPECT_TRUE(game.AimingFan());
        ASSERT_EQ(game.CurrentLevel().placedFans.size(), 1u);
        EXPECT_FALSE(game.CurrentLevel().placedFans[0].aimed);
    }
}

// Once aimed, the columns are drawn only while asked for, along the aim the rule gave.
TEST_F(AimPreview, AimedColumnsShowOnlyWhenAskedFor) {
    Play();
    headless::PostClick(400, 300);
    Passes(1);
    headless::PostClick(500, 300);
    Passes(1);
    ASSERT_FALSE(game.AimingFan());
    ASSERT_FALSE(game.Info().columnsShown);
    const std::uint32_t hidden = PixelWithPointer(700, 300, 0, 0, false);
    game.ToggleColumns();
    const std::uint32_t shown = PixelWithPointer(700, 300, 0, 0, false);
    const std::uint32_t off = PixelWithPointer(700, 500, 0, 0, false);
    game.ToggleColumns();
    EXPECT_NE(shown, hidden);
    EXPECT_GT(Blue(shown), Blue(hidden));
    EXPECT_EQ(off, PixelWithPointer(700, 500, 0, 0, false));
}

}  // namespace
