// Recording a run: each change of a game key and each click at the pass the game saw it, "end"
// at the last pass, every pass on disk as soon as it is played, and a failed write reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bindings.h"
#include "game/game_screen.h"
#include "replay/recorder.h"
#include "replay/replay_script.h"
#include "tests/test_support.h"

namespace {

struct Pass {
    std::vector<Key> held;
    bool clicked = false;
    int x = 0;
    int y = 0;
};

TEST(Recorder, WritesEachChangeAtItsPassAndEndsWithTheLastPass) {
    const std::string path = testing_support::WriteTempFile("record/run.txt", "");
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, RuleSet::Mended, "# a test run\n", error)) << error;
    const std::vector<Pass> passes = {
        {{}},
        {{KEY_ENTER}},
        {{KEY_ENTER}},     // still held: nothing new
        {{KEY_D, KEY_W}},  // Enter let go in the same pass as two keys go down
        {{KEY_D, KEY_W}, true, 300, 600},
        {{KEY_D}, true, 0, 874},
        {{}},
    };
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const std::optional<platform::Click> click =
            passes[i].clicked ? std::optional(platform::Click{passes[i].x, passes[i].y}) : std::nullopt;
        recorder.Pass(static_cast<std::int64_t>(i), testing_support::Keys(passes[i].held), click);
        if (i == 4) {
            // Flushed as it goes: what was played is on disk before the run ends.
            EXPECT_NE(testing_support::ReadAll(path).find("4 click 300 600\n"), std::string::npos);
        }
    }
    recorder.End(6);
    EXPECT_EQ(testing_support::ReadAll(path),
              "rules mended\n"
              "# a test run\n"
              "1 down ENTER\n"
              "3 down D\n"
              "3 down W\n"
              "3 up ENTER\n"
              "4 click 300 600\n"
              "5 up W\n"
              "5 click 0 874\n"
              "6 up D\n"
              "6 end\n");
    EXPECT_EQ(recorder.out.Failure(), "");
    // It plays back by the rules it was played by.
    const auto script = replay::ParseScript(testing_support::ReadAll(path), "run.txt", error);
    ASSERT_TRUE(script.has_value()) << error;
    EXPECT_EQ(script->rules, RuleSet::Mended);
}

// A tap the window latched is held for one pass: written as a press at that pass and a release at
// the next, it replays as the very keys the game read, pass for pass.
TEST(Recorder, OnePassTapsReplayPassForPass) {
    const std::string path = testing_support::WriteTempFile("record/taps.txt", "");
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, RuleSet::Rules1030, "", error)) << error;
    const std::vector<std::vector<Key>> passes = {
        {}, {KEY_ESCAPE}, {}, {KEY_ESCAPE}, {KEY_D}, {KEY_D, KEY_ESCAPE}, {KEY_D}, {},
    };
    for (std::size_t i = 0; i < passes.size(); ++i) {
        recorder.Pass(static_cast<std::int64_t>(i), testing_support::Keys(passes[i]), std::nullopt);
    }
    recorder.End(static_cast<std::int64_t>(passes.size()) - 1);
    const std::string written = testing_support::ReadAll(path);
    EXPECT_NE(written.find("1 down ESCAPE\n2 up ESCAPE\n"), std::string::npos) << written;
    const auto script = replay::ParseScript(written, "taps.txt", error);
    ASSERT_TRUE(script.has_value()) << error << "\n" << written;
    replay::ScriptInput input(*script);
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const auto pass = input.Next(static_cast<std::int64_t>(i));
        ASSERT_TRUE(pass.has_value()) << "pass " << i;
        EXPECT_TRUE(pass->presses.empty()) << "a script holds keys, and presses none";
        EXPECT_EQ(StartingBindings().GameKeysHeld(pass->keyboard), testing_support::Keys(passes[i]))
            << "pass " << i << "\n"
            << written;
    }
}

TEST(Recorder, OnlyTheGamesSixKeysAreRecorded) {
    const std::string path = testing_support::WriteTempFile("record/keys.txt", "");
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, RuleSet::Rules1030, "", error)) << error;
    recorder.Pass(0, testing_support::Keys({static_cast<Key>('Q'), static_cast<Key>(0x7A)}), std::nullopt);
    recorder.End(0);
    EXPECT_EQ(testing_support::ReadAll(path), "rules 1030\n0 end\n");
}

TEST(Recorder, AFullDiskIsReportedAndNothingMoreIsWritten) {
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open("/dev/full", RuleSet::Rules1030, "# header\n", error)) << error;
    recorder.Pass(0, testing_support::Keys({KEY_A}), std::nullopt);
    recorder.End(1);
    EXPECT_EQ(recorder.out.Failure(), "No space left on device");
    EXPECT_FALSE(recorder.out.IsOpen());
}

// The opening lines are flushed at once, so a file that takes none of them is known before the
// first pass: the program says so and ends (the command line's test runs driftle --record /dev/full).
TEST(Recorder, AFullDiskIsToldAtTheFirstWrite) {
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open("/dev/full", RuleSet::Mended, "# header\n", error)) << error;
    EXPECT_EQ(recorder.out.Failure(), "No space left on device");
    EXPECT_EQ(recorder.out.LastPass(), -1);
    EXPECT_FALSE(FileComplete("driftle", &recorder.out, "recording"));
}

// Killed at any pass, the recording is a whole script that replays to within a second of where the
// game got: an "end" stands at its end each second until the next line covers it.
TEST(Recorder, KilledAtAnyPassItIsAScriptThatReachesWithinASecondOfThere) {
    const std::string path = testing_support::WriteTempFile("record/killed.txt", "");
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, RuleSet::Rules1030, "# header\n", error)) << error;
    constexpr std::int64_t kPasses = 400;
    for (std::int64_t pass = 0; pass < kPasses; ++pass) {
        // A key now and then, and long stretches of nothing.
        const bool held = (pass / 50) % 3 == 1;
        const std::optional<platform::Click> click =
            pass % 97 == 0 ? std::optional(platform::Click{static_cast<int>(pass), 5}) : std::nullopt;
        recorder.Pass(pass, held ? testing_support::Keys({KEY_D}) : KeySet{}, click);
        // What is on the disk now is what a kill would leave.
        const std::string onDisk = testing_support::ReadAll(path);
        const auto script = replay::ParseScript(onDisk, "killed.txt", error);
        ASSERT_TRUE(script.has_value()) << "after pass " << pass << ": " << error << "\n" << onDisk;
        EXPECT_LE(script->lastFrame, pass);
        EXPECT_GT(script->lastFrame, pass - PASSES_PER_SECOND) << "after pass " << pass;
    }
    recorder.End(kPasses - 1);
    const std::string whole = testing_support::ReadAll(path);
    EXPECT_EQ(whole.find(" end\n"), whole.size() - 5) << "one end, the last line";
    EXPECT_TRUE(whole.ends_with("\n399 end\n")) << whole;
}

TEST(Recorder, AFileThatCannotBeMadeIsRefusedAtOnce) {
    Recorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.Open("/nonexistent-driftle-dir/run.txt", RuleSet::Rules1030, "", error));
    EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
