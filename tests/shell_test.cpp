// The game shell on the headless backend: start-up, the state machine, the message pump and the
// level changes of the main loop, driven pass by pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/globals.h"
#include "app/main_loop.h"
#include "platform/headless.h"
#include "tests/test_support.h"

namespace {

// Three small levels: the player starts on the floor at (128, 640), the flag stands far away.
const char* const kMaps =
    "################\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "# x          y #\n"
    "################\n";

std::string ThreeLevels() {
    return std::string(kMaps) + kMaps + kMaps;
}

void StartGame() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    mapsPath = testing_support::WriteTempFile("shell/maps.txt", ThreeLevels());
    ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
    ASSERT_TRUE(StartUp(GetModuleHandleA(nullptr)));
}

class Shell : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartGame(); }

    void SetUp() override {
        headless::ReleaseAllKeys();
        headless::SetFocus(true);
        MSG stale;
        while (PeekMessageA(&stale, GameWindow(), 0, 0, PM_REMOVE)) {
        }
        running = true;
        if (!levelLoaded) {
            RunPass();
        }
    }

    // Moves the simulated clock: 60 passes are one second.
    void SetPass(std::int64_t pass) {
        pass_ = pass;
        headless::SetPass(pass);
    }
    void Passes(int count) {
        for (int i = 0; i < count; ++i) {
            SetPass(pass_ + 1);
            RunPass();
        }
    }
    void Press(BYTE key) {
        headless::SetKey(key, true);
        Passes(1);
        headless::SetKey(key, false);
    }
    void Play() {
        gameState = STATE_PLAYING;
        Passes(1);
    }

    // Only ever forward, so no timer sees its clock run backwards between tests.
    static inline std::int64_t pass_ = 0;
};

TEST(ShellStartUp, LoadsEverythingButNoLevel) {
    StartGame();
    ASSERT_EQ(levels.size(), 3u);
    for (const Level& level : levels) {
        ASSERT_NE(level.textures, nullptr);
        EXPECT_EQ(*level.textures, levelTextures);
        EXPECT_EQ(level.grid, nullptr);
    }
    EXPECT_NE(levels[0].textures.get(), levels[1].textures.get());
    for (IDirect3DTexture9* texture : levelTextures) {
        EXPECT_NE(texture, nullptr);
    }
    ASSERT_EQ(mainMenu.buttons.size(), 2u);
    EXPECT_EQ(mainMenu.buttons[0].action, STATE_PLAYING);
    EXPECT_EQ(mainMenu.buttons[1].action, STATE_QUIT);
    ASSERT_EQ(pauseMenu.buttons.size(), 3u);
    EXPECT_EQ(pauseMenu.buttons[0].action, STATE_PLAYING);
    EXPECT_EQ(pauseMenu.buttons[1].action, STATE_RESTART);
    EXPECT_EQ(pauseMenu.buttons[2].action, STATE_QUIT);
    EXPECT_EQ(pauseMenu.background, nullptr);
    EXPECT_EQ(gameState, STATE_MAIN_MENU);
    EXPECT_FALSE(levelLoaded);
    EXPECT_TRUE(running);
    EXPECT_EQ(currentLevel, 0);

    // The first pass loads the first level while the main menu shows.
    RunPass();
    EXPECT_TRUE(levelLoaded);
    EXPECT_NE(levels[0].grid, nullptr);
    EXPECT_EQ(levels[1].grid, nullptr);
    EXPECT_EQ(gameTimer.GetSeconds(), 300);
    EXPECT_EQ(gameState, STATE_MAIN_MENU);
}

TEST_F(Shell, EscapeHeldPausesOnceAndAFreshPressResumes) {
    Play();
    headless::SetKey(DIK_ESCAPE, true);
    Passes(1);
    EXPECT_EQ(gameState, STATE_PAUSED);
    Passes(5);
    EXPECT_EQ(gameState, STATE_PAUSED) << "holding Escape must not toggle every frame";
    headless::SetKey(DIK_ESCAPE, false);
    Passes(1);
    EXPECT_EQ(gameState, STATE_PAUSED);
    Press(DIK_ESCAPE);
    EXPECT_EQ(gameState, STATE_PLAYING);
}

TEST_F(Shell, EscapeDoesNothingInTheMainMenuOrOnTheEndScreen) {
    for (GameState state : {STATE_MAIN_MENU, STATE_END_SCREEN}) {
        gameState = state;
        endScreenTimer.Reset(10);
        Press(DIK_ESCAPE);
        EXPECT_EQ(gameState, state);
    }
    gameState = STATE_MAIN_MENU;
}

TEST_F(Shell, EscapeOnTheTimeOutFramePausesAndTheRestartWaitsForPlay) {
    Play();
    gameTimer.Reset(0);
    Press(DIK_ESCAPE);
    EXPECT_EQ(gameState, STATE_PAUSED);
    Passes(1);
    Press(DIK_ESCAPE);
    EXPECT_EQ(gameState, STATE_PLAYING);
    Passes(1);
    EXPECT_EQ(gameState, STATE_RESTART);
    Passes(1);
    EXPECT_EQ(gameState, STATE_PLAYING);
    EXPECT_EQ(gameTimer.GetSeconds(), 300);
}

TEST_F(Shell, TimeOutShowsOneBlackFrameThenRestartsTheLevel) {
    Play();
    Level& level = levels[currentLevel];
    headless::SetKey(DIK_D, true);
    Passes(10);
    headless::SetKey(DIK_D, false);
    headless::PostClick(GameWindow(), 300, 600);
    headless::PostClick(GameWindow(), 400, 600);
    Passes(2);
    ASSERT_EQ(level.placedFans.size(), 1u);
    ASSERT_NE(level.player.position.x, level.playerStart.x);

    gameTimer.Reset(0);
    Passes(1);
    EXPECT_EQ(gameState, STATE_RESTART);
    const headless::Picture& picture = headless::PresentedPicture();
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{512, 384}, std::pair{128, 650}}) {
        EXPECT_EQ(picture.At(x, y), 0xFF000000u) << "the restart frame is only cleared, at " << x << "," << y;
    }
    Passes(1);
    EXPECT_EQ(gameState, STATE_PLAYING);
    EXPECT_EQ(level.player.position, level.playerStart);
    EXPECT_TRUE(level.placedFans.empty());
    EXPECT_EQ(gameTimer.GetSeconds(), 300);
}

TEST_F(Shell, QuitEndsTheLoopAfterTheNextUpdate) {
    gameState = STATE_QUIT;
    RunPass();
    EXPECT_FALSE(running);
    EXPECT_EQ(headless::PresentedPicture().At(512, 430), 0xFF000000u);
}

TEST_F(Shell, OneQueuedMessagePerPass) {
    gameState = STATE_PAUSED;
    aimingFan = false;
    std::vector<Fan>& fans = levels[currentLevel].placedFans;
    const std::size_t before = fans.size();
    for (int i = 0; i < 3; ++i) {
        headless::PostClick(GameWindow(), 200 + 10 * i, 300);
    }
    Passes(1);
    EXPECT_EQ(fans.size(), before + 1);
    EXPECT_TRUE(aimingFan);
    Passes(1);
    EXPECT_EQ(fans.size(), before + 1);
    EXPECT_FALSE(aimingFan);
    EXPECT_TRUE(fans.back().aimed);
    Passes(1);
    EXPECT_EQ(fans.size(), before + 2);
    EXPECT_TRUE(aimingFan);
    Passes(1);
    EXPECT_EQ(fans.size(), before + 2) << "no fourth message was queued";
    gameState = STATE_MAIN_MENU;
}

TEST_F(Shell, AFanPlacedInTheMenuIsThereWhenPlayBeginsAndAimsWhilePaused) {
    gameState = STATE_MAIN_MENU;
    aimingFan = false;
    std::vector<Fan>& fans = levels[currentLevel].placedFans;
    fans.clear();
    headless::PostClick(GameWindow(), 500, 600);
    Passes(1);
    Press(DIK_RETURN);
    ASSERT_EQ(gameState, STATE_PLAYING);
    ASSERT_EQ(fans.size(), 1u);
    EXPECT_FALSE(fans[0].aimed);
    Press(DIK_ESCAPE);
    ASSERT_EQ(gameState, STATE_PAUSED);
    headless::PostClick(GameWindow(), 500, 500);
    Passes(1);
    EXPECT_TRUE(fans[0].aimed);
    EXPECT_FALSE(aimingFan);
    EXPECT_EQ(gameState, STATE_PAUSED);
}

TEST_F(Shell, KeysPressedWhileTheWindowIsNotInFrontNeverReachTheGame) {
    Play();
    headless::SetFocus(false);
    Press(DIK_ESCAPE);
    EXPECT_EQ(gameState, STATE_PLAYING);
    headless::SetFocus(true);
    Press(DIK_ESCAPE);
    EXPECT_EQ(gameState, STATE_PAUSED);
}

TEST_F(Shell, AFinishedLevelBooksItsPointsAndTheNextOneLoadsInTheNextPass) {
    Play();
    ASSERT_EQ(currentLevel, 0);
    gameTimer.Reset(200);
    levels[0].finished = 1;
    RunPass();
    EXPECT_STREQ(score.text, "1800");
    EXPECT_EQ(currentLevel, 1);
    EXPECT_FALSE(levelLoaded);
    EXPECT_EQ(levels[0].grid, nullptr);
    RunPass();
    EXPECT_TRUE(levelLoaded);
    EXPECT_NE(levels[1].grid, nullptr);
    EXPECT_EQ(gameTimer.GetSeconds(), 300);
    EXPECT_EQ(gameState, STATE_PLAYING);
}

TEST_F(Shell, TheThirdLevelLeadsToTheEndScreenAndANewGameAfterIt) {
    Play();
    for (int level = 0; level < 3; ++level) {
        ASSERT_EQ(currentLevel, level);
        gameTimer.Reset(100 + level);
        levels[level].finished = 1;
        RunPass();
        if (level < 2) {
            RunPass();
        }
    }
    EXPECT_EQ(gameState, STATE_END_SCREEN);
    EXPECT_EQ(currentLevel, 0);
    EXPECT_TRUE(levelLoaded);
    EXPECT_STREQ(score.text, "918") << "the end screen shows the last level's points";

    // A click on the end screen lands in the unloaded first level; nothing is loaded or drawn.
    aimingFan = false;
    headless::PostClick(GameWindow(), 100, 100);
    Passes(1);
    EXPECT_EQ(levels[0].grid, nullptr);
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
    while (gameState == STATE_END_SCREEN && passes < 1200) {
        Passes(1);
        ++passes;
    }
    EXPECT_EQ(gameState, STATE_MAIN_MENU);
    EXPECT_GE(passes, 8 * 60);
    EXPECT_LE(passes, 10 * 60);
    EXPECT_FALSE(aimingFan);
    for (const Level& level : levels) {
        EXPECT_NE(level.textures, nullptr);
        EXPECT_TRUE(level.placedFans.empty());
    }
    Passes(1);
    EXPECT_TRUE(levelLoaded);
    EXPECT_NE(levels[0].grid, nullptr);
    Press(DIK_RETURN);
    EXPECT_EQ(gameState, STATE_PLAYING);
    headless::SetKey(DIK_D, true);
    const float x = levels[0].player.position.x;
    Passes(3);
    headless::SetKey(DIK_D, false);
    EXPECT_EQ(levels[0].player.position.x, x + 15);
    EXPECT_EQ(endScreenTimer.GetSeconds(), 10) << "the next end screen lasts as long as the first";
}

// The entry point itself runs in a fresh process, with input scripted pass by pass.
struct PassScript {
    int passes = 0;
    std::function<void(int)> onPass;
};

int RunEntryPoint(PassScript& script) {
    mapsPath = testing_support::WriteTempFile("entry/maps.txt", ThreeLevels());
    if (!UseAssetDirectory(DRIFTLE_ASSET_DIR)) {
        return 99;
    }
    headless::SetMessagePumpHook([&script] {
        headless::SetPass(script.passes);
        script.onPass(script.passes);
        ++script.passes;
    });
    return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, 0);
}

class EntryPoint : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EntryPoint, ClosingTheWindowEndsTheLoopAfterThatPassAndReturnsZero) {
    EXPECT_EXIT(
        {
            PassScript script;
            script.onPass = [](int pass) {
                if (pass == 3) {
                    headless::PostClose(GameWindow());
                }
            };
            const int status = RunEntryPoint(script);
            std::fprintf(stderr, "passes=%d presents=%d\n", script.passes, headless::PresentCount());
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "passes=4 presents=3");
}

TEST_F(EntryPoint, ExitFromTheMainMenuEndsTheLoopInTheNextPass) {
    EXPECT_EXIT(
        {
            PassScript script;
            script.onPass = [](int pass) {
                headless::SetKey(DIK_S, pass == 1);
                headless::SetKey(DIK_RETURN, pass == 3);
            };
            const int status = RunEntryPoint(script);
            std::fprintf(stderr, "passes=%d\n", script.passes);
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "passes=5");
}

TEST_F(EntryPoint, WithoutAnyDeviceTheMessageShowsAndNoFrameRuns) {
    EXPECT_EXIT(
        {
            headless::FailDevices(true, true);
            PassScript script;
            script.onPass = [](int) {};
            const int status = RunEntryPoint(script);
            std::fprintf(stderr, "passes=%d presents=%d messages=%zu\n", script.passes,
                         headless::PresentCount(), headless::MessagesShown().size());
            std::exit(status);
        },
        ::testing::ExitedWithCode(1),
        "InitializeDevice\\(\\): Failed to create even the reference device!(.|\n)*passes=0 presents=0 "
        "messages=1");
}

TEST_F(EntryPoint, WithoutTheAcceleratedDeviceTheSoftwareOneIsUsedSilently) {
    EXPECT_EXIT(
        {
            headless::FailDevices(true, false);
            PassScript script;
            script.onPass = [](int pass) {
                if (pass == 2) {
                    headless::PostClose(GameWindow());
                }
            };
            const int status = RunEntryPoint(script);
            std::fprintf(stderr, "presents=%d messages=%zu\n", headless::PresentCount(),
                         headless::MessagesShown().size());
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "presents=2 messages=0");
}

TEST_F(EntryPoint, WithoutAKeyboardTheGameRunsWithNoKeysDown) {
    EXPECT_EXIT(
        {
            headless::FailInput(true);
            PassScript script;
            script.onPass = [](int pass) {
                headless::SetKey(DIK_RETURN, pass == 2);
                if (pass == 5) {
                    headless::PostClose(GameWindow());
                }
            };
            const int status = RunEntryPoint(script);
            std::fprintf(stderr, "state=%u\n", gameState);
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "state=0");
}

}  // namespace
