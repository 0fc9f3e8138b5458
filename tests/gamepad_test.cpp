// A gamepad plays the game through the keys it stands for: it walks, jumps, pauses and chooses in
// the menus, plugged in or out at any time.
#include <algorithm>

#include "tests/shell_fixture.h"

namespace {

using PadControl = headless::PadControl;

// Each test sets controls on a virtual pad, runs passes so the game can sample them, then reads
// the outcome from the shell's game object. The pad is plugged in before each test and unplugged
// after it, and a control stays as it was last set until a test changes it.
class Gamepad : public shell_fixture::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        ASSERT_TRUE(headless::PlugInPad()) << "SDL has no virtual joysticks";
        Passes(2);
    }
    void TearDown() override {
        headless::UnplugPad();
        Passes(2);  // let the game see every control go
    }

    // A press and release, as a thumb makes it.
    void Tap(PadControl control) {
        // Without passes between the two settings the control would be up again before the game
        // next ran.
        headless::SetPadControl(control, true);
        Passes(2);
        headless::SetPadControl(control, false);
        Passes(2);
    }
    const Player& ThePlayer() const { return game.CurrentLevel().player; }
};

TEST_F(Gamepad, SouthStartsTheGameThenTheStickWalksAndSouthJumps) {
    Tap(PadControl::South);
    ASSERT_EQ(game.State(), STATE_PLAYING);
    Passes(30);  // land on the floor
    const float startX = ThePlayer().position.x;

    headless::SetPadStick(32767, 0);
    Passes(20);
    headless::SetPadStick(0, 0);
    EXPECT_GT(ThePlayer().position.x, startX) << "the stick pushed right walks right";

    const float rightX = ThePlayer().position.x;
    headless::SetPadControl(PadControl::DpadLeft, true);
    Passes(20);
    headless::SetPadControl(PadControl::DpadLeft, false);
    EXPECT_LT(ThePlayer().position.x, rightX) << "the d-pad's left walks left";

    Passes(5);
    const float floorY = ThePlayer().position.y;
    headless::SetPadControl(PadControl::South, true);
    Passes(10);
    EXPECT_LT(ThePlayer().position.y, floorY) << "south jumps";
    headless::SetPadControl(PadControl::South, false);
}

TEST_F(Gamepad, HeldSouthJumpsHigherThanATap) {
    Tap(PadControl::South);
    Passes(30);
    // Returns the height of one jump in pixels, with south held for the first heldPasses passes: a
    // floor at y 400 and a highest point at 310 would give 90.
    auto peak = [this](int heldPasses) {
        const float floorY = ThePlayer().position.y;
        float top = floorY;
        headless::SetPadControl(PadControl::South, true);
        // The loop outlasts the hold so that the jump can end, because the next call takes its
        // floor from wherever the player then is.
        for (int i = 0; i < 90; ++i) {
            if (i == heldPasses) {
                headless::SetPadControl(PadControl::South, false);
            }
            Passes(1);
            top = std::min(top, ThePlayer().position.y);
        }
        // A hold of 90 passes or more is never released in the loop and would run on into the next
        // jump.
        headless::SetPadControl(PadControl::South, false);
        return floorY - top;
    };
    const float tap = peak(2);
    const float held = peak(40);
    EXPECT_GT(held, tap);
}

TEST_F(Gamepad, StartPausesAndTheMenuIsChosenWithThePad) {
    Tap(PadControl::South);
    ASSERT_EQ(game.State(), STATE_PLAYING);
    Tap(PadControl::Start);
    ASSERT_EQ(game.State(), STATE_PAUSED);
    Tap(PadControl::Start);
    ASSERT_EQ(game.State(), STATE_PLAYING) << "Start resumes as Escape does";

    Tap(PadControl::Start);
    ASSERT_EQ(game.State(), STATE_PAUSED);
    headless::SetPadStick(0, 32767);  // down, to Restart
    Passes(2);
    headless::SetPadStick(0, 0);
    Passes(2);
    EXPECT_EQ(game.PauseMenu().selectedIndex, 1);
    Tap(PadControl::DpadUp);
    EXPECT_EQ(game.PauseMenu().selectedIndex, 0);
    Tap(PadControl::DpadDown);
    Tap(PadControl::South);
    EXPECT_TRUE(game.State() == STATE_RESTART || game.State() == STATE_PLAYING) << "Restart was chosen";
}

TEST_F(Gamepad, AJumpHeldIntoThePauseMenuDoesNotConfirmIt) {
    Tap(PadControl::South);
    Passes(30);
    headless::SetPadControl(PadControl::South, true);
    Passes(3);
    Tap(PadControl::Start);
    Passes(10);
    EXPECT_EQ(game.State(), STATE_PAUSED) << "south was held before the menu came";
    headless::SetPadControl(PadControl::South, false);
    Passes(2);
    Tap(PadControl::South);
    EXPECT_EQ(game.State(), STATE_PLAYING) << "pressed anew, it confirms Resume";
}

TEST_F(Gamepad, UnpluggedWhileWalkingTheWalkStopsAndAPadPluggedInLaterPlays) {
    Tap(PadControl::South);
    Passes(30);
    headless::SetPadStick(32767, 0);
    Passes(5);
    headless::UnplugPad();
    Passes(2);
    EXPECT_FALSE(IsKeyDown(game.Keys(), KEY_D)) << "a pad that went holds nothing";
    const float stoppedX = ThePlayer().position.x;
    Passes(10);
    EXPECT_EQ(ThePlayer().position.x, stoppedX);

    ASSERT_TRUE(headless::PlugInPad());
    headless::SetPadStick(32767, 0);
    Passes(10);
    headless::SetPadStick(0, 0);
    EXPECT_GT(ThePlayer().position.x, stoppedX);
}

TEST_F(Gamepad, NoPadControlIsReadWhileTheWindowIsNotInFront) {
    Tap(PadControl::South);
    Passes(30);
    const float x = ThePlayer().position.x;
    headless::SetFocus(false);
    headless::SetPadStick(32767, 0);
    Passes(10);
    // The stick is centred before the focus returns and no pass follows, so x can only show what
    // the ten passes without focus did.
    headless::SetPadStick(0, 0);
    headless::SetFocus(true);
    EXPECT_EQ(ThePlayer().position.x, x);
}

}  // namespace
