// The two rule sets side by side: each mend played by one small script under both, the traces the
// same up to the pass where the mend acts, and from there differing only in what it changes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

using testing_support::Quoted;

// The trace's rows, each split into its columns (frame first).
using Rows = std::vector<std::vector<std::string>>;

// The script's trace under rules, with the levels of maps (none: the game's own).
Rows Play(const std::string& script, const char* rules, const std::string& maps) {
    const std::string trace = testing_support::WriteTempFile(std::string("rule_sets/") + rules + ".csv", "");
    const std::string command = Quoted(DRIFTLE_REPLAY_BIN) + " --rules " + rules +
                                (maps.empty() ? "" : " --maps " + Quoted(maps)) + " --trace " +
                                Quoted(trace) + " " + Quoted(script) + " >/dev/null 2>&1";
    const int result = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == 0) << command;
    std::ifstream in(trace);
    std::string line;
    std::getline(in, line);  // the header
    Rows rows;
    while (std::getline(in, line)) {
        rows.emplace_back(1);
        for (const char c : line) {
            if (c == ',') {
                rows.back().emplace_back();
            } else {
                rows.back().back() += c;
            }
        }
    }
    return rows;
}

// The trace's columns, by number.
enum Column { STATE = 1, LOADED = 3, FANS = 11, AIMING = 12 };

struct Mend {
    const char* name;
    const char* script;
    long from;                // the first pass whose row differs
    std::set<int> columns;    // every column that differs, and no other
    long lastUnder1030 = -1;  // where the 1030 run ends, when it ends before the mended one
    bool walkLevels = false;  // played on TwoWalkLevels, not the game's own
};

// Two levels where walking right from the start stops on the flag.
std::string TwoWalkLevels() {
    const std::string level = std::string("################\n") + [] {
        std::string air;
        for (int row = 0; row < 9; ++row) {
            air += "#              #\n";
        }
        return air;
    }() + "# x           y#\n################\n";
    return level + level;
}

TEST(RuleSets, EachMendChangesTheTraceWhereItActsAndNowhereElse) {
    const Mend mends[] = {
        // 1030 puts a fan into the level behind the main menu; mended leaves the level alone.
        {"a click in the main menu",
         "3 click 300 600\n10 down ENTER\n12 up ENTER\n40 end\n",
         3,
         {FANS, AIMING}},
        // A click on Start starts the game under mended; under 1030 it only places a fan.
        {"a click on Start", "5 click 512 430\n40 end\n", 5, {STATE, FANS, AIMING}},
        // Restart from the pause menu with a fan waiting: mended lets go of it as the level restarts.
        {"a restart with a fan waiting",
         "5 down ENTER\n7 up ENTER\n20 click 300 600\n30 down ESCAPE\n32 up ESCAPE\n40 down S\n42 up S\n"
         "50 down ENTER\n52 up ENTER\n65 end\n",
         51,
         {AIMING}},
        // The time runs out with a fan waiting: mended lets go of it as the level starts again.
        {"the time running out with a fan waiting",
         "5 down ENTER\n7 up ENTER\n20 click 300 600\n18100 end\n",
         18002,
         {AIMING}},
        // The pause menu's third button: 1030 ends the game, mended goes back to the main menu and
        // loads the first level again in the next pass.
        {"the pause menu's third button",
         "5 down ENTER\n7 up ENTER\n20 down ESCAPE\n22 up ESCAPE\n30 down S\n32 up S\n40 down S\n42 up S\n"
         "50 down ENTER\n52 up ENTER\n80 end\n",
         50,
         {STATE, LOADED},
         51},
        // The flag reached with a fan waiting for its aim: 1030 carries it into the next level,
        // whose first click would aim a fan that is not there; mended lets go of it.
        {"the next level with a fan waiting",
         "5 down ENTER\n7 up ENTER\n10 click 300 300\n12 down D\n400 end\n",
         171,
         {AIMING},
         -1,
         true},
    };
    for (const Mend& mend : mends) {
        SCOPED_TRACE(mend.name);
        const std::string script = testing_support::WriteTempFile("rule_sets/script.txt", mend.script);
        const std::string maps =
            mend.walkLevels ? testing_support::WriteTempFile("rule_sets/maps.txt", TwoWalkLevels()) : "";
        const Rows classic = Play(script, "1030", maps);
        const Rows mended = Play(script, "mended", maps);
        if (mend.lastUnder1030 >= 0) {
            ASSERT_EQ(classic.size(), static_cast<std::size_t>(mend.lastUnder1030 + 1));
            EXPECT_GT(mended.size(), classic.size()) << "the mended run goes on";
        } else {
            ASSERT_EQ(classic.size(), mended.size());
        }
        std::set<int> differing;
        for (std::size_t pass = 0; pass < classic.size(); ++pass) {
            const bool same = classic[pass] == mended[pass];
            EXPECT_EQ(same, static_cast<long>(pass) < mend.from) << "pass " << pass;
            for (std::size_t column = 0; column < classic[pass].size(); ++column) {
                if (classic[pass][column] != mended[pass][column]) {
                    differing.insert(static_cast<int>(column));
                }
            }
        }
        EXPECT_EQ(differing, mend.columns);
    }
}

}  // namespace
