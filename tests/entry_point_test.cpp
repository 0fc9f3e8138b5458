// The game's whole run, start-up to shut-down, each in a fresh process with its input scripted
// pass by pass: how the loop ends, and how the game lives without a renderer or a keyboard.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/run_game.h"
#include "game/asset_directory.h"
#include "platform/headless/headless.h"
#include "tests/shell_maps.h"
#include "tests/test_support.h"

namespace {

// Runs the game from start to finish in child processes and judges each run by its exit code and
// by what it prints to stderr. A test fills a PassScript with input for chosen passes and hands it
// to RunEntryPoint, whose event-pump hook calls the script back while RunGame holds control.
// Renderer or keyboard failures are set before that call, since start-up happens inside it. The
// counters live in the child, so the child prints them itself before std::exit ends it.
struct PassScript {
    // Zero-based number of the pass to script next; after the run it is the count of passes, so a
    // close in pass 3 leaves 4 here.
    int passes = 0;
    // Must be set before the run, since the hook calls it unchecked; a test without input gives an
    // empty lambda.
    std::function<void(int)> onPass;
};

int RunEntryPoint(PassScript& script, GameState* finalState = nullptr) {
    Game game;
    game.mapsPath = testing_support::WriteTempFile("entry/maps.txt", shell_maps::ThreeLevels());
    if (!UseAssetDirectory(DRIFTLE_ASSET_DIR)) {
        return 99;
    }
    // The game looks into its event queue once per pass.
    headless::SetEventPumpHook([&script] {
        headless::SetPass(script.passes);
        script.onPass(script.passes);
        ++script.passes;
    });
    const int status = RunGame(game, WindowOptions{});
    if (finalState != nullptr) {
        *finalState = game.State();
    }
    return status;
}

class EntryPoint : public ::testing::Test {
protected:
    // The child process starts the binary afresh, so its game has never been started.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EntryPoint, ClosingTheWindowEndsTheLoopAfterThatPassAndReturnsZero) {
    EXPECT_EXIT(
        {
            PassScript script;
            script.onPass = [](int pass) {
                // Passes 0 to 3 run, and the one that received the close still counts, hence
                // passes=4.
                if (pass == 3) {
                    headless::PostClose();
                }
            };
            const int status = RunEntryPoint(script);
            std::fprintf(stderr, "passes=%d presents=%d\n", script.passes, headless::PresentCount());
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "passes=4 presents=1");
}

// The real window catches these signals (platform::CatchTerminateSignals); the game takes each as
// it has always taken a close request.
TEST_F(EntryPoint, ASignalThatAsksTheGameToEndEndsItAsClosingTheWindowDoes) {
    // In the threadsafe style the child runs this test body again from the top, so the loop has to
    // bring it back to the EXPECT_EXIT of its own signal.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                platform::CatchTerminateSignals();
                PassScript script;
                script.onPass = [signal](int pass) {
                    if (pass == 3) {
                        std::raise(signal);
                    }
                    // Such a run would print passes=101, so the pattern fails to match instead of
                    // the test hanging.
                    if (pass == 100) {
                        headless::PostClose();  // a game deaf to the request ends all the same
                    }
                };
                const int status = RunEntryPoint(script);
                std::fprintf(stderr, "passes=%d presents=%d\n", script.passes, headless::PresentCount());
                std::exit(status);
            },
            ::testing::ExitedWithCode(0), "passes=4 presents=1");
    }
}

TEST_F(EntryPoint, ExitFromTheMainMenuEndsTheLoopInTheNextPass) {
    EXPECT_EXIT(
        {
            PassScript script;
            script.onPass = [](int pass) {
                headless::SetKey("S", pass == 1);
                headless::SetKey("Enter", pass == 3);
            };
            const int status = RunEntryPoint(script);
            std::fprintf(stderr, "passes=%d\n", script.passes);
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "passes=5");
}

TEST_F(EntryPoint, WithoutAnyRendererTheMessageShowsAndNoFrameRuns) {
    EXPECT_EXIT(
        {
            headless::FailRenderers(true, true);
            PassScript script;
            script.onPass = [](int) {};
            const int status = RunEntryPoint(script);
            std::fprintf(stderr, "passes=%d presents=%d messages=%zu\n", script.passes,
                         headless::PresentCount(), headless::ErrorsShown().size());
            std::exit(status);
        },
        ::testing::ExitedWithCode(1),
        "InitializeDevice\\(\\): Failed to create even the reference device!(.|\n)*passes=0 presents=0 "
        "messages=1");
}

TEST_F(EntryPoint, WithoutTheAcceleratedRendererTheSoftwareOneIsUsedSilently) {
    EXPECT_EXIT(
        {
            headless::FailRenderers(true, false);
            PassScript script;
            script.onPass = [](int pass) {
                if (pass == 2) {
                    headless::PostClose();
                }
            };
            const int status = RunEntryPoint(script);
            std::fprintf(stderr, "presents=%d messages=%zu\n", headless::PresentCount(),
                         headless::ErrorsShown().size());
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "presents=1 messages=0");
}

TEST_F(EntryPoint, WithoutAKeyboardTheGameRunsWithNoKeysDown) {
    EXPECT_EXIT(
        {
            headless::FailKeyboard(true);
            PassScript script;
            script.onPass = [](int pass) {
                headless::SetKey("Enter", pass == 2);
                if (pass == 5) {
                    headless::PostClose();
                }
            };
            GameState state = STATE_QUIT;
            const int status = RunEntryPoint(script, &state);
            std::fprintf(stderr, "state=%u\n", static_cast<unsigned>(state));
            std::exit(status);
        },
        ::testing::ExitedWithCode(0), "state=0");
}

}  // namespace
