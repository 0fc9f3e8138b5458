// Menus, the pause menu and the end screen are drawn only when something on them changes: while
// nothing does, the window keeps the last frame, and that frame (what the replay program's
// screenshots take) is still the right picture. Play draws every pass.
#include <functional>
#include <string>

#include "tests/shell_fixture.h"

namespace {

using namespace shell_fixture;

class StillFrames : public Shell {
public:
    using Shell::game;
    using Shell::Passes;
    using Shell::Press;
    // Passes until the frame has settled, then the presents of count more.
    int PresentsOver(int count) {
        Passes(2);
        const int before = headless::PresentCount();
        Passes(count);
        return headless::PresentCount() - before;
    }
    std::uint32_t At(int x, int y) const { return headless::PresentedPicture().At(x, y) & 0xFFFFFFu; }
};

TEST_F(StillFrames, AnIdleScreenIsDrawnOnceAndPlayEveryPass) {
    const struct {
        const char* name;
        std::function<void(Game&)> enter;
        int presents;  // in 30 passes
    } cases[] = {
        {"main menu", [](Game&) {}, 0},
        {"pause menu", [](Game& game) { GameProbe::State(game) = STATE_PAUSED; }, 0},
        {"end screen", [](Game& game) { GameProbe::State(game) = STATE_END_SCREEN; }, 0},
        {"play", [](Game& game) { GameProbe::State(game) = STATE_PLAYING; }, 30},
    };
    for (const auto& c : cases) {
        SetUp();
        c.enter(game);
        Passes(1);
        EXPECT_EQ(PresentsOver(30), c.presents) << c.name;
    }
}

// Each change, made to a screen that has settled, draws it again at once, and the picture shows it.
TEST_F(StillFrames, WhatChangesTheScreenDrawsItAgain) {
    const struct {
        const char* name;
        GameState state;
        std::function<void(StillFrames&)> change;
        std::function<bool(StillFrames&)> shown;  // the picture shows the change
    } cases[] = {
        {"the main menu's selection", STATE_MAIN_MENU, [](StillFrames& t) { t.Press(KEY_S); },
         [](StillFrames& t) { return t.At(424, 430) != kStartLit && t.At(424, 510) != kExitUnlit; }},
        {"the pause menu's selection", STATE_PAUSED, [](StillFrames& t) { t.Press(KEY_S); }, nullptr},
        // A click places a fan in the level behind the pause menu.
        {"a fan placed while paused", STATE_PAUSED,
         [](StillFrames&) {
             headless::PostClick(320, 192);
             RunPass(TheGame());
         },
         // its hub on the click, 0xE0502A dimmed to a third under the pause
         [](StillFrames& t) { return t.At(320, 192) == 0x4C1B0E; }},
        {"the score on the end screen", STATE_END_SCREEN,
         [](StillFrames& t) {
             // Points of their own: the score keeps its text from game to game.
             const std::string before = t.game.GameScore().text;
             GameProbe::GameScore(t.game).AddLevelPoints(1, 200, 3);
             if (before == t.game.GameScore().text) {
                 GameProbe::GameScore(t.game).AddLevelPoints(1, 100, 3);
             }
             t.Passes(1);
         },
         nullptr},
        {"the main menu reached from play", STATE_PLAYING,
         [](StillFrames& t) {
             GameProbe::State(t.game) = STATE_MAIN_MENU;
             t.Passes(1);
         },
         [](StillFrames& t) { return t.At(424, 430) == kStartLit; }},
    };
    for (const auto& c : cases) {
        SetUp();
        GameProbe::State(game) = c.state;
        Passes(3);
        const int before = headless::PresentCount();
        c.change(*this);
        Passes(1);  // a menu lights its new button in the update after the key
        EXPECT_GE(headless::PresentCount(), before + 1) << c.name;
        if (c.shown) {
            EXPECT_TRUE(c.shown(*this)) << c.name;
        }
    }
}

// The picture is lost, or shown by someone else, meanwhile: the next pass draws it again.
TEST_F(StillFrames, AScreenWhosePictureWentIsDrawnAgain) {
    const struct {
        const char* name;
        std::function<void()> loss;
    } cases[] = {
        {"the window shown again",
         [] {
             headless::SetShown(false);
             RunPass(TheGame());
             headless::SetShown(true);
         }},
        {"another frame shown over it", [] { testing_support::DrawFrame([] {}); }},
    };
    for (const auto& c : cases) {
        SetUp();
        Passes(3);
        c.loss();
        const int before = headless::PresentCount();
        Passes(1);
        EXPECT_EQ(headless::PresentCount(), before + 1) << c.name;
        EXPECT_EQ(At(424, 430), kStartLit) << c.name;
        EXPECT_EQ(PresentsOver(10), 0) << c.name << ": and then settles again";
    }
}

// The replay program takes pictures of some passes only: a picture asked for while the screen is
// still is the frame drawn last, even when that one went by unseen.
TEST_F(StillFrames, ThePictureOfAStillScreenIsItsLastFrameEvenOneNotCaptured) {
    Passes(3);
    headless::SetPictureCapture(false);
    Press(KEY_S);  // Exit lit, not captured
    Passes(3);
    headless::SetPictureCapture(true);
    const int before = headless::PresentCount();
    Passes(1);
    EXPECT_EQ(headless::PresentCount(), before) << "a still screen was drawn again";
    EXPECT_NE(At(424, 430), kStartLit);
    EXPECT_NE(At(424, 510), kExitUnlit);
    // Drawn afresh, the screen looks the same, pixel for pixel.
    const headless::Picture kept = headless::PresentedPicture();
    headless::SetShown(false);
    headless::SetShown(true);
    Passes(1);
    EXPECT_EQ(headless::PresentCount(), before + 1);
    EXPECT_TRUE(headless::PresentedPicture().pixels == kept.pixels);
}

}  // namespace

namespace {

// The main menu's background, a whole frame of pixels, is given back during play and loaded
// again as the menu returns: the menu looks as it did.
TEST_F(StillFrames, TheMainMenuLooksTheSameAfterItsBackgroundWasGivenBack) {
    Passes(3);
    const std::vector<std::uint32_t> menu = headless::PresentedPicture().pixels;
    ASSERT_TRUE(game.MainMenu().background.PixelsHeld());
    Press(KEY_ENTER);  // Start
    Passes(2);
    ASSERT_EQ(game.State(), STATE_PLAYING);
    EXPECT_FALSE(game.MainMenu().background.PixelsHeld()) << "held through play";
    GameProbe::State(game) = STATE_MAIN_MENU;  // as the pause menu's Exit leaves it
    Passes(3);
    ASSERT_EQ(game.State(), STATE_MAIN_MENU);
    EXPECT_TRUE(game.MainMenu().background.PixelsHeld());
    EXPECT_EQ(headless::PresentedPicture().pixels, menu);
}

}  // namespace
