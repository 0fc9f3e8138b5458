// The game shell on the headless backend: start-up, the state machine, the window events, the
// level changes of the main loop and the reset for a new game, driven pass by pass.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/shell_fixture.h"

namespace {

using namespace shell_fixture;

TEST(ShellStartUp, LoadsTheMainMenuAloneAndTheRestOnceItShows) {
    Game& game = TheGame();
    const StartUpRecord& record = StartGame();
    ASSERT_TRUE(record.started);
    // The main menu's first frame needs its own images alone: no level's is loaded before it.
    EXPECT_FALSE(record.levelImagesAtStartUp);
    EXPECT_FALSE(record.levelImagesAfterFirstPass);
    // The pass after it loads the rest, all but the levels' background, which waits for a level
    // while the menu's own is held.
    EXPECT_TRUE(record.pauseImagesAfterSecondPass);
    EXPECT_TRUE(record.fontsAfterSecondPass);
    EXPECT_TRUE(record.levelImagesAfterSecondPass[TEXTURE_FLAG]);
    EXPECT_TRUE(record.levelImagesAfterSecondPass[TEXTURE_TILE]);
    EXPECT_TRUE(record.levelImagesAfterSecondPass[TEXTURE_FAN]);
    EXPECT_FALSE(record.levelImagesAfterSecondPass[TEXTURE_BACKGROUND]);
    EXPECT_TRUE(record.menuBackgroundAfterSecondPass);
    ASSERT_EQ(game.MainMenu().buttons.size(), 2u);
    EXPECT_EQ(game.MainMenu().buttons[0].action, STATE_PLAYING);
    EXPECT_EQ(game.MainMenu().buttons[1].action, STATE_QUIT);
    ASSERT_EQ(game.PauseMenu().buttons.size(), 3u);
    EXPECT_EQ(game.PauseMenu().buttons[0].action, STATE_PLAYING);
    EXPECT_EQ(game.PauseMenu().buttons[1].action, STATE_RESTART);
    EXPECT_EQ(game.PauseMenu().buttons[2].action, STATE_QUIT);
    EXPECT_TRUE(game.PauseMenu().background.Empty());

    const ShellState& start = record.afterStartUp;
    ASSERT_EQ(start.levels.size(), 3u);
    for (const LevelState& level : start.levels) {
        EXPECT_EQ(level.textures, GameTextureTable()) << "each level points at the game's own images";
        EXPECT_FALSE(level.hasGrid);
    }
    EXPECT_EQ(start.state, STATE_MAIN_MENU);
    EXPECT_FALSE(start.levelLoaded);
    EXPECT_TRUE(start.running);
    EXPECT_EQ(start.currentLevel, 0);

    // The first pass loads the first level while the main menu shows.
    const LoadedState& first = record.afterFirstPass;
    EXPECT_TRUE(first.shell.levelLoaded);
    EXPECT_TRUE(first.shell.levels[0].hasGrid);
    EXPECT_FALSE(first.shell.levels[1].hasGrid);
    EXPECT_EQ(first.levelSeconds, 300);
    EXPECT_EQ(first.shell.state, STATE_MAIN_MENU);
    EXPECT_EQ(first.startButton, kStartLit);
    EXPECT_EQ(first.exitButton, kExitUnlit);
    // The main menu shows sooner without what only the other states draw.
    EXPECT_FALSE(record.pauseImagesAfterFirstPass);
    EXPECT_FALSE(record.fontsAfterFirstPass);
}

// Each state but the main menu may draw the pause menu's images or text: the first pass in one
// loads them, before its frame (when the main menu has not loaded them yet), and once for the
// whole run, however many games it holds.
TEST_F(Shell, TheFirstPassOutsideTheMainMenuLoadsTheFontsAndThePauseMenuOnce) {
    for (const GameState state : {STATE_PLAYING, STATE_PAUSED, STATE_END_SCREEN}) {
        GameProbe::PlayResourcesLoaded(game) = false;
        for (Button& button : GameProbe::PauseMenu(game).buttons) {
            button.Init("", "");
        }
        GameProbe::Countdown(game).label.font = platform::Font();
        GameProbe::State(game) = state;
        Passes(1);
        EXPECT_TRUE(PauseImagesLoaded(game)) << state;
        EXPECT_TRUE(FontsLoaded(game)) << state;
        if (state == STATE_PAUSED) {
            // The Resume button's fill beside its label, slate or gold: drawn in that very pass.
            const std::uint32_t fill = headless::PresentedPicture().At(424, 330) & 0xFFFFFFu;
            EXPECT_TRUE(fill == 0x2F3B4Cu || fill == 0xF0C030u) << std::hex << fill;
        }
        const int images = headless::LiveImages();
        const int fonts = headless::LiveFonts();
        game.ResetGame();
        Play();
        GameProbe::State(game) = STATE_PAUSED;
        Passes(1);
        EXPECT_EQ(headless::LiveImages(), images) << state << ": a second game loads nothing again";
        EXPECT_EQ(headless::LiveFonts(), fonts) << state;
        game.ResetGame();
    }
}

// The main menu's background and the levels' are each a frame of pixels: never both held. The
// menu's pictures go while it is away, the levels' background once a level's still picture holds
// it, and each comes back as it is drawn again, looking as it did.
TEST_F(Shell, TheMenuAndTheLevelBackgroundsAreNeverHeldTogether) {
    const platform::Image& levelBackground = game.LevelTextures()[TEXTURE_BACKGROUND];
    const platform::Image& menuBackground = game.MainMenu().background;
    const platform::Image& startButton = game.MainMenu().buttons[0].selectedTexture;
    const std::vector<std::uint32_t> menu = headless::PresentedPicture().pixels;
    EXPECT_TRUE(menuBackground.PixelsHeld());
    EXPECT_FALSE(levelBackground.PixelsHeld());
    // Rows of open air, tiles and the flag, above the character and below the countdown.
    auto still = [] {
        const headless::Picture& picture = headless::PresentedPicture();
        const std::ptrdiff_t row = picture.width;
        return std::vector<std::uint32_t>(picture.pixels.begin() + 100 * row,
                                          picture.pixels.begin() + 600 * row);
    };
    Play();
    const std::vector<std::uint32_t> level = still();
    EXPECT_FALSE(menuBackground.PixelsHeld());
    EXPECT_FALSE(startButton.PixelsHeld());
    EXPECT_FALSE(startButton.Empty()) << "its size and where it shows stay known, for a click";
    EXPECT_FALSE(levelBackground.PixelsHeld()) << "the level's still picture holds it";
    EXPECT_FALSE(levelBackground.Empty());
    Passes(2);
    EXPECT_FALSE(levelBackground.PixelsHeld()) << "a pass of play draws the still picture only";
    GameProbe::State(game) = STATE_PAUSED;
    Passes(1);
    EXPECT_FALSE(menuBackground.PixelsHeld());
    EXPECT_FALSE(levelBackground.PixelsHeld());
    game.ResetGame();
    Passes(1);
    EXPECT_TRUE(menuBackground.PixelsHeld());
    EXPECT_FALSE(levelBackground.PixelsHeld());
    EXPECT_EQ(headless::PresentedPicture().pixels, menu) << "the menu looks as it did";
    // A restart with a fan aimed composes the level's picture again, the background with it.
    Play();
    headless::PostClick(500, 300);
    Passes(1);
    headless::PostClick(560, 300);
    Passes(1);
    GameProbe::State(game) = STATE_RESTART;
    Passes(1);
    EXPECT_TRUE(game.CurrentLevel().placedFans.empty());
    EXPECT_FALSE(levelBackground.PixelsHeld());
    EXPECT_EQ(still(), level) << "the level looks as it did before the menu and the fan";
}

TEST_F(Shell, ResetGameAfterAGameInProgressPutsBackWhatStartUpLeft) {
    // The first level: a jump under way, a fan placed and aimed, then the level finished, which
    // unloads it and takes its textures but leaves its fan and its player's state.
    Play();
    headless::SetKey("W", true);
    headless::PostClick(300, 600);
    headless::PostClick(300, 500);
    Passes(6);
    headless::SetKey("W", false);
    ASSERT_GT(game.Levels()[0].player.jumpCounter, 0.0f);
    GameProbe::Levels(game)[0].finished = 1;
    Passes(2);
    ASSERT_EQ(game.LevelIndex(), 1);
    ASSERT_TRUE(game.LevelLoaded());
    ASSERT_FALSE(game.Levels()[0].textures.has_value());
    ASSERT_EQ(game.Levels()[0].placedFans.size(), 1u);
    // The second level: a fan waiting for its aim, and the pause menu with Restart lit.
    headless::PostClick(400, 300);
    Passes(1);
    Press(KEY_ESCAPE);
    Press(KEY_S);
    Passes(1);
    ASSERT_EQ(game.State(), STATE_PAUSED);
    ASSERT_TRUE(game.AimingFan());
    ASSERT_EQ(game.PauseMenu().selectedIndex, 1);
    ASSERT_TRUE(game.PauseMenu().buttons[1].selected);
    // As the last end screen leaves its timer.
    GameProbe::EndScreenCountdown(game).Reset(0);

    game.ResetGame();
    EXPECT_EQ(CurrentShell(), StartGame().afterStartUp);
    RunPass(game);
    EXPECT_TRUE(game.Levels()[0].grid.has_value());
    EXPECT_EQ(game.State(), STATE_MAIN_MENU);
    EXPECT_EQ(CurrentLoaded(), StartGame().afterFirstPass);
}

TEST_F(Shell, EscapeHeldPausesOnceAndAFreshPressResumes) {
    Play();
    headless::SetKey("Escape", true);
    Passes(1);
    EXPECT_EQ(game.State(), STATE_PAUSED);
    Passes(5);
    EXPECT_EQ(game.State(), STATE_PAUSED) << "holding Escape must not toggle every frame";
    headless::SetKey("Escape", false);
    Passes(1);
    EXPECT_EQ(game.State(), STATE_PAUSED);
    Press(KEY_ESCAPE);
    EXPECT_EQ(game.State(), STATE_PLAYING);
}

TEST_F(Shell, EscapeDoesNothingInTheMainMenuOrOnTheEndScreen) {
    for (GameState state : {STATE_MAIN_MENU, STATE_END_SCREEN}) {
        GameProbe::State(game) = state;
        Press(KEY_ESCAPE);
        EXPECT_EQ(game.State(), state);
    }
}

TEST_F(Shell, EscapeOnTheTimeOutFramePausesAndTheRestartWaitsForPlay) {
    Play();
    GameProbe::Countdown(game).Reset(0);
    Press(KEY_ESCAPE);
    EXPECT_EQ(game.State(), STATE_PAUSED);
    Passes(1);
    Press(KEY_ESCAPE);
    EXPECT_EQ(game.State(), STATE_PLAYING);
    Passes(1);
    EXPECT_EQ(game.State(), STATE_RESTART);
    Passes(1);
    EXPECT_EQ(game.State(), STATE_PLAYING);
    EXPECT_EQ(game.Countdown().GetSeconds(), 300);
}

TEST_F(Shell, TimeOutShowsOneBlackFrameThenRestartsTheLevel) {
    Play();
    const Level& level = game.CurrentLevel();
    headless::SetKey("D", true);
    Passes(10);
    headless::SetKey("D", false);
    headless::PostClick(300, 600);
    headless::PostClick(400, 600);
    Passes(2);
    ASSERT_EQ(level.placedFans.size(), 1u);
    ASSERT_NE(level.player.position.x, level.playerStart.x);

    GameProbe::Countdown(game).Reset(0);
    Passes(1);
    EXPECT_EQ(game.State(), STATE_RESTART);
    const headless::Picture& picture = headless::PresentedPicture();
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{512, 384}, std::pair{128, 650}}) {
        EXPECT_EQ(picture.At(x, y), 0xFF000000u) << "the restart frame is only cleared, at " << x << "," << y;
    }
    Passes(1);
    EXPECT_EQ(game.State(), STATE_PLAYING);
    EXPECT_EQ(level.player.position, level.playerStart);
    EXPECT_TRUE(level.placedFans.empty());
    EXPECT_EQ(game.Countdown().GetSeconds(), 300);
}

TEST_F(Shell, QuitEndsTheLoopAfterTheNextUpdate) {
    GameProbe::State(game) = STATE_QUIT;
    RunPass(game);
    EXPECT_FALSE(game.Running());
    EXPECT_EQ(headless::PresentedPicture().At(512, 430), 0xFF000000u);
}

TEST_F(Shell, OneQueuedEventPerPass) {
    GameProbe::State(game) = STATE_PAUSED;
    const std::vector<Fan>& fans = game.CurrentLevel().placedFans;
    for (int i = 0; i < 3; ++i) {
        headless::PostClick(200 + 10 * i, 300);
    }
    Passes(1);
    EXPECT_EQ(fans.size(), 1u);
    EXPECT_TRUE(game.AimingFan());
    Passes(1);
    EXPECT_EQ(fans.size(), 1u);
    EXPECT_FALSE(game.AimingFan());
    EXPECT_TRUE(fans.back().aimed);
    Passes(1);
    EXPECT_EQ(fans.size(), 2u);
    EXPECT_TRUE(game.AimingFan());
    Passes(1);
    EXPECT_EQ(fans.size(), 2u) << "no fourth click was queued";
}

TEST_F(Shell, AFanPlacedInTheMenuIsThereWhenPlayBeginsAndAimsWhilePaused) {
    const std::vector<Fan>& fans = game.CurrentLevel().placedFans;
    headless::PostClick(500, 600);
    Passes(1);
    Press(KEY_ENTER);
    ASSERT_EQ(game.State(), STATE_PLAYING);
    ASSERT_EQ(fans.size(), 1u);
    EXPECT_FALSE(fans[0].aimed);
    Press(KEY_ESCAPE);
    ASSERT_EQ(game.State(), STATE_PAUSED);
    headless::PostClick(500, 500);
    Passes(1);
    EXPECT_TRUE(fans[0].aimed);
    EXPECT_FALSE(game.AimingFan());
    EXPECT_EQ(game.State(), STATE_PAUSED);
}

TEST_F(Shell, KeysPressedWhileTheWindowIsNotInFrontNeverReachTheGame) {
    Play();
    headless::SetFocus(false);
    Press(KEY_ESCAPE);
    EXPECT_EQ(game.State(), STATE_PLAYING);
    headless::SetFocus(true);
    Press(KEY_ESCAPE);
    EXPECT_EQ(game.State(), STATE_PAUSED);
}

// Turning to another window pauses play, as Escape would; anywhere else it changes nothing.
TEST_F(Shell, LosingTheFrontPausesPlayOnly) {
    const struct {
        GameState before;
        GameState after;
    } cases[] = {{STATE_PLAYING, STATE_PAUSED},
                 {STATE_PAUSED, STATE_PAUSED},
                 {STATE_MAIN_MENU, STATE_MAIN_MENU},
                 {STATE_END_SCREEN, STATE_END_SCREEN}};
    for (const auto& c : cases) {
        GameProbe::State(game) = c.before;
        GameProbe::EndScreenCountdown(game).Reset(10);
        headless::PostFocusLost();
        Passes(1);
        EXPECT_EQ(game.State(), c.after) << "from state " << c.before;
    }
    // Back in front, a fresh Escape resumes.
    GameProbe::State(game) = STATE_PLAYING;
    headless::PostFocusLost();
    Passes(1);
    Press(KEY_ESCAPE);
    EXPECT_EQ(game.State(), STATE_PLAYING);
}

// Minimised, nothing is drawn or shown, but the game runs on at its own speed.
TEST_F(Shell, WhileTheWindowIsHiddenNothingIsDrawnAndPlayGoesOn) {
    Play();
    headless::SetKey("D", true);
    const float x = game.CurrentLevel().player.position.x;
    const int presents = headless::PresentCount();
    headless::SetShown(false);
    Passes(3);
    headless::SetShown(true);
    headless::SetKey("D", false);
    EXPECT_EQ(headless::PresentCount(), presents) << "a hidden window was drawn into";
    EXPECT_EQ(game.CurrentLevel().player.position.x, x + 15) << "play stopped while hidden";
    Passes(1);
    EXPECT_EQ(headless::PresentCount(), presents + 1);
}

TEST_F(Shell, AFinishedLevelBooksItsPointsAndTheNextOneLoadsInTheNextPass) {
    Play();
    GameProbe::Countdown(game).Reset(200);
    GameProbe::Levels(game)[0].finished = 1;
    RunPass(game);
    EXPECT_STREQ(game.GameScore().text, "1800");
    EXPECT_EQ(game.LevelIndex(), 1);
    EXPECT_FALSE(game.LevelLoaded());
    EXPECT_FALSE(game.Levels()[0].grid.has_value());
    RunPass(game);
    EXPECT_TRUE(game.LevelLoaded());
    EXPECT_TRUE(game.Levels()[1].grid.has_value());
    EXPECT_EQ(game.Countdown().GetSeconds(), 300);
    EXPECT_EQ(game.State(), STATE_PLAYING);
}

TEST_F(Shell, TheThirdLevelLeadsToTheEndScreenAndANewGameAfterIt) {
    Play();
    for (int level = 0; level < 3; ++level) {
        ASSERT_EQ(game.LevelIndex(), level);
        GameProbe::Countdown(game).Reset(100 + level);
        GameProbe::Levels(game)[level].finished = 1;
        RunPass(game);
        if (level < 2) {
            RunPass(game);
        }
    }
    EXPECT_EQ(game.State(), STATE_END_SCREEN);
    EXPECT_EQ(game.LevelIndex(), 0);
    EXPECT_TRUE(game.LevelLoaded());
    EXPECT_STREQ(game.GameScore().text, "918") << "the end screen shows the last level's points";

    // A click on the end screen lands in the unloaded first level; nothing is loaded or drawn.
    headless::PostClick(100, 100);
    Passes(1);
    EXPECT_FALSE(game.Levels()[0].grid.has_value());
    const headless::Picture& picture = headless::PresentedPicture();
    bool gold = false;
    for (int y = 10; y < 30 && !gold; ++y) {
        for (int x = 10; x < 60 && !gold; ++x) {
            gold = testing_support::Red(picture.At(x, y)) > 200 &&
                   testing_support::Green(picture.At(x, y)) > 150 &&
                   testing_support::Blue(picture.At(x, y)) < 80;
        }
    }
    EXPECT_TRUE(gold) << "the score is drawn in gold";
    EXPECT_EQ(picture.At(512, 700), 0xFF000000u);

    // About nine seconds later the main menu returns, ready for a game like the first.
    int passes = 0;
    while (game.State() == STATE_END_SCREEN && passes < 1200) {
        Passes(1);
        ++passes;
    }
    EXPECT_EQ(game.State(), STATE_MAIN_MENU);
    EXPECT_GE(passes, 8 * 60);
    EXPECT_LE(passes, 10 * 60);
    EXPECT_FALSE(game.AimingFan());
    for (const Level& level : game.Levels()) {
        EXPECT_EQ(level.textures, GameTextureTable());
        EXPECT_TRUE(level.placedFans.empty());
    }
    Passes(1);
    EXPECT_TRUE(game.LevelLoaded());
    EXPECT_TRUE(game.Levels()[0].grid.has_value());
    Press(KEY_ENTER);
    EXPECT_EQ(game.State(), STATE_PLAYING);
    headless::SetKey("D", true);
    const float x = game.Levels()[0].player.position.x;
    Passes(3);
    headless::SetKey("D", false);
    EXPECT_EQ(game.Levels()[0].player.position.x, x + 15);
    EXPECT_EQ(game.EndScreenCountdown().GetSeconds(), 10) << "the next end screen lasts as long as the first";
}

}  // namespace
