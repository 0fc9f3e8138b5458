// Watching a recorded run in the window plays it with the game's own rules: at every speed the
// watched game goes through the very passes driftle-replay writes, pausing and stepping run exactly
// the passes asked for, and watching it again from the start plays it alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/asset_directory.h"
#include "game/trace.h"
#include "platform/headless/headless.h"
#include "replay/watch_screen.h"
#include "tests/test_support.h"

namespace {

using testing_support::Holding;
using testing_support::Pressing;
using testing_support::ReadAll;

const std::string kReplays = std::string(DRIFTLE_SOURCE_DIR) + "/tests/replays/";

// The committed trace of a replay, its header line first.
std::vector<std::string> CommittedRows(const std::string& replay) {
    std::istringstream lines(ReadAll(kReplays + replay + ".trace.csv"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) {
        rows.push_back(line + "\n");
    }
    return rows;
}

class Watch : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::OpenScreen();
        ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
    }
    void TearDown() override { headless::SetPass(0); }

    // The screen watching tests/replays/NAME.txt, each game pass's trace row kept in rows.
    void Start(const std::string& name) { StartText(ReadAll(kReplays + name + ".txt"), name); }
    // The screen watching a script of this text.
    void StartText(const std::string& text, const std::string& name,
                   const std::function<void(Game&)>& setUp = {}) {
        std::string error;
        script = replay::ParseScript(text, name, error);
        ASSERT_TRUE(script) << error;
        const WatchedRun run{DefaultMapsPath(), 0};
        std::unique_ptr<Game> game = NewWatchedGame(run);
        ASSERT_NE(game, nullptr);
        game->LoadGame();
        if (setUp) {
            setUp(*game);
        }
        screen = std::make_unique<WatchScreen>(*script, run, std::move(game));
        screen->afterGamePass = [this](std::int64_t pass, const Game& watched) {
            rows.push_back(TraceRow(watched, pass));
        };
    }
    // One window pass on this input of the window's.
    void Window(const platform::PassInput& input = {}) { RunPass(*screen, input, screens); }
    // A keyboard key pressed for one window pass and let go in the next.
    void Tap(const std::string& key) {
        Window(Pressing({key}));
        Window();
    }
    // Window passes until the run is over; how many it took.
    int WatchToTheEnd() {
        int windowPasses = 0;
        for (; !screen->Over() && windowPasses < 100000; ++windowPasses) {
            Window();
        }
        return windowPasses;
    }

    std::optional<replay::Script> script;
    std::unique_ptr<WatchScreen> screen;
    ScreenStack screens;
    std::vector<std::string> rows;
};

// Each speed runs its share of game passes a window pass, only the last one drawn, and reaches the
// trace driftle-replay committed for the run, row for row: the countdown read the watched pass.
TEST_F(Watch, EverySpeedGoesThroughTheReplaysPasses) {
    const struct {
        const char* replay;
        const char* key;
        double windowPassesPerGamePass;
    } cases[] = {
        {"level1", "1", 2.0},  {"level1", "2", 1.0},      {"level1", "3", 0.5},
        {"level1", "4", 0.25}, {"whole_game", "4", 0.25}, {"level2", "1", 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.replay) + " at " + c.key);
        rows.clear();
        Start(c.replay);
        Window(Pressing({c.key}));  // the speed is chosen before this pass's game passes run
        const int presentsBefore = headless::PresentCount();
        const int windowPasses = 1 + WatchToTheEnd();
        const std::vector<std::string> committed = CommittedRows(c.replay);
        ASSERT_EQ(rows.size() + 1, committed.size());
        for (std::size_t pass = 0; pass < rows.size(); ++pass) {
            ASSERT_EQ(rows[pass], committed[pass + 1]) << "pass " << pass;
        }
        const double games = static_cast<double>(rows.size());
        EXPECT_NEAR(windowPasses, games * c.windowPassesPerGamePass, 2.0);
        EXPECT_LE(headless::PresentCount() - presentsBefore, windowPasses) << "a window pass drew two frames";
        // Over, the picture stays: no game pass runs, nothing new is drawn.
        const int presentsOver = headless::PresentCount();
        for (int i = 0; i < 30; ++i) {
            Window();
        }
        EXPECT_EQ(rows.size() + 1, committed.size());
        EXPECT_EQ(headless::PresentCount(), presentsOver);
        EXPECT_NE(screen->Status().find("over"), std::string::npos) << screen->Status();
    }
}

// The assists change what is drawn and how fast the window goes, never a pass: a run watched with
// every one of them on, the walls one can pass tinted in the level that has them, goes through the
// committed trace row for row.
TEST_F(Watch, TheAssistsChangeNoPassOfARun) {
    platform::SetSpeed(platform::SLOWEST_SPEED);
    StartText(ReadAll(kReplays + "whole_game.txt"), "whole_game",
              [](Game& game) { game.ShowAssists(platform::SLOWEST_SPEED, true); });
    WatchToTheEnd();
    platform::SetSpeed(platform::FULL_SPEED);
    const std::vector<std::string> committed = CommittedRows("whole_game");
    ASSERT_EQ(rows.size() + 1, committed.size());
    for (std::size_t pass = 0; pass < rows.size(); ++pass) {
        ASSERT_EQ(rows[pass], committed[pass + 1]) << "pass " << pass;
    }
}

// A run that names the mended rules is watched under them, whatever the game handed over plays by,
// from the start again too; and it goes through the passes driftle-replay plays of the same script.
TEST_F(Watch, ARunIsWatchedUnderTheRulesItsScriptNames) {
    const std::string text = "rules mended\n" + ReadAll(kReplays + "level1.txt");
    const std::string path = testing_support::WriteTempFile("watch/mended.txt", text);
    StartText(text, path);
    EXPECT_EQ(screen->game->Rules(), RuleSet::Mended);
    Window(Pressing({"4"}));
    WatchToTheEnd();
    const std::string replayed = testing_support::WriteTempFile("watch/mended.trace.csv", "");
    ASSERT_EQ(std::system((std::string(DRIFTLE_REPLAY_BIN) + " --trace " + replayed + " " + path).c_str()),
              0);
    std::string watched = TRACE_HEADER;
    for (const std::string& row : rows) {
        watched += row;
    }
    EXPECT_EQ(watched, ReadAll(replayed));
    screen->Restart();
    EXPECT_EQ(screen->game->Rules(), RuleSet::Mended);

    // Without the line: the rules of every older run.
    StartText(ReadAll(kReplays + "level1.txt"), "level1");
    EXPECT_EQ(screen->game->Rules(), RuleSet::Rules1030);
}

// Paused, nothing runs however long; each press of Right or "." runs one game pass, a key held no
// more; Space plays on, and the passes are the replay's.
TEST_F(Watch, PausedAPressStepsExactlyOnePass) {
    Start("level1");
    for (int i = 0; i < 40; ++i) {
        Window();
    }
    ASSERT_EQ(screen->nextPass, 40);
    Tap("Space");
    ASSERT_TRUE(screen->paused);
    const std::int64_t at = screen->nextPass;
    for (int i = 0; i < 50; ++i) {
        Window();
    }
    EXPECT_EQ(screen->nextPass, at);
    EXPECT_NE(screen->Status().find("paused"), std::string::npos) << screen->Status();
    for (int i = 0; i < 20; ++i) {
        Window(i == 0 ? Pressing({"Right"}) : Holding({"Right"}));  // held: one pass
    }
    EXPECT_EQ(screen->nextPass, at + 1);
    Window();
    Tap("Period");
    EXPECT_EQ(screen->nextPass, at + 2);
    platform::PassInput twice;
    twice.presses = {headless::PressOf("Right"), headless::PressOf("Right")};
    Window(twice);
    EXPECT_EQ(screen->nextPass, at + 4) << "two presses in one window pass are two steps";
    Tap("4");  // a speed chosen while paused waits for Space
    EXPECT_EQ(screen->nextPass, at + 4);
    Tap("Space");
    EXPECT_FALSE(screen->paused);
    WatchToTheEnd();
    const std::vector<std::string> committed = CommittedRows("level1");
    ASSERT_EQ(rows.size() + 1, committed.size());
    EXPECT_EQ(rows.back(), committed.back());
    for (std::size_t pass = 0; pass < rows.size(); ++pass) {
        ASSERT_EQ(rows[pass], committed[pass + 1]) << "pass " << pass;
    }
}

// R goes back before pass 0 with a fresh game, mid-run or once over, and the run plays alike again.
TEST_F(Watch, RestartPlaysTheRunAgainFromPassZero) {
    Start("level2");
    const std::vector<std::string> committed = CommittedRows("level2");
    Tap("3");
    for (int i = 0; i < 150; ++i) {
        Window();
    }
    ASSERT_GT(screen->nextPass, 300);
    for (const char* when : {"mid-run", "once over"}) {
        SCOPED_TRACE(std::string("after R ") + when);
        const Game* before = screen->game.get();
        rows.clear();
        Window(Pressing({"R"}));
        EXPECT_NE(screen->game.get(), before) << "the old game was kept";
        EXPECT_EQ(screen->nextPass, 2) << "R, then this pass's share from pass 0";
        WatchToTheEnd();
        ASSERT_EQ(rows.size() + 1, committed.size());
        for (std::size_t pass = 0; pass < rows.size(); ++pass) {
            ASSERT_EQ(rows[pass], committed[pass + 1]) << "pass " << pass;
        }
    }
}

// Escape, the close box and a request to end each leave the screen, running no game pass.
TEST_F(Watch, EscapeOrClosingLeaves) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way == 0 ? "Escape" : way == 1 ? "close" : "terminate");
        Start("level1");
        WatchScreen* const top = screen.get();
        screens.Push(std::move(screen));
        screens.Apply();
        RunPass(*top, {}, screens);
        ASSERT_EQ(top->nextPass, 1);
        const std::size_t passesRun = rows.size();
        const int presents = headless::PresentCount();
        platform::PassInput input = way == 0 ? Pressing({"Escape"}) : platform::PassInput{};
        input.close = way == 1;
        input.terminate = way == 2;
        RunPass(*top, input, screens);
        EXPECT_TRUE(screens.Empty());
        EXPECT_EQ(rows.size(), passesRun) << "a game pass ran as the watcher left";
        EXPECT_EQ(headless::PresentCount(), presents) << "a frame was drawn as the watcher left";
    }
}

// The whole watching in the real program's run, with its trace: at 4x the file is the committed
// trace byte for byte.
TEST(WatchRun, TheTraceAtFourTimesIsTheReplaysByteForByte) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!UseAssetDirectory(DRIFTLE_ASSET_DIR)) {
                std::exit(3);
            }
            std::string error;
            const auto script = replay::ParseScript(ReadAll(kReplays + "level1.txt"), "level1", error);
            const std::string path = testing_support::WriteTempFile("watch/trace.csv", "");
            PassWriter trace;
            if (!script || !trace.Open(path, error)) {
                std::exit(4);
            }
            auto source = [](std::int64_t windowPass) -> std::optional<platform::PassInput> {
                if (windowPass == 0 || windowPass == 120) {
                    return Pressing({windowPass == 0 ? "4" : "Escape"});
                }
                return platform::PassInput{};
            };
            const int status =
                RunWatch(*script, WatchedRun{DefaultMapsPath(), 0}, WindowOptions{}, nullptr, &trace, source);
            const bool same = ReadAll(path) == ReadAll(kReplays + "level1.trace.csv");
            std::fprintf(stderr, "status %d, %s\n", status, same ? "same" : "different");
            std::exit(status == 0 && same ? 0 : 1);
        },
        testing::ExitedWithCode(0), "status 0, same");
}

}  // namespace
