// Progress kept from real runs of the replay program with --profile: each level cleared with its
// bests, a best run that plays its level again from a fresh game, and a ghost standing where that
// run's character stood, pass for pass; traces that never depend on a profile; and what the strip
// and the level select make of it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/asset_directory.h"
#include "game/game.h"
#include "progress/level_select_screen.h"
#include "progress/progress.h"
#include "tests/game_probe.h"
#include "tests/test_support.h"
#include "ui/pass_time.h"

namespace {

// The rules every clear was made under before there was a choice.
constexpr RuleSet kClassic = RuleSet::Rules1030;

namespace fs = std::filesystem;
using testing_support::Quoted;
using testing_support::ReadAll;

// A trace row's fields.
using Row = std::vector<std::string>;
enum Column {
    FRAME,
    STATE,
    LEVEL,
    LOADED,
    X,
    Y,
    VY,
    ON_GROUND,
    JUMP,
    SECONDS,
    FINISHED,
    FANS,
    AIMING,
    SCORE
};

struct ReplayRun {
    int status = -1;
    std::string errors;
    std::string trace;
    std::vector<Row> rows;
};

std::string Fresh(const std::string& name) {
    static int count = 0;
    const fs::path folder =
        fs::path(testing_support::WriteTempFile(name + std::to_string(++count) + "/.keep", "")).parent_path();
    return folder.string();
}

ReplayRun Replay(const std::vector<std::string>& arguments) {
    const std::string folder = Fresh("replay");
    std::string command = Quoted(DRIFTLE_REPLAY_BIN) + " --trace " + Quoted(folder + "/trace.csv");
    for (const std::string& argument : arguments) {
        command += " " + Quoted(argument);
    }
    command += " >/dev/null 2>" + Quoted(folder + "/errors.txt");
    const int result = std::system(command.c_str());
    ReplayRun run;
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    run.errors = ReadAll(folder + "/errors.txt");
    run.trace = ReadAll(folder + "/trace.csv");
    std::istringstream lines(run.trace);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        Row row(1);
        for (const char c : line) {
            if (c == ',') {
                row.emplace_back();
            } else {
                row.back().push_back(c);
            }
        }
        run.rows.push_back(row);
    }
    return run;
}

std::string Committed(const std::string& name) {
    return std::string(DRIFTLE_SOURCE_DIR) + "/tests/replays/" + name;
}

std::string OwnPackKey() {
    return PackKey(ReadAll(std::string(DRIFTLE_ASSET_DIR) + "/maps.txt"));
}

// What the trace says of the first clear of level: the passes that began in play in it, the pass that cleared
// it, its fans then and the points it gave.
struct Clear {
    std::int64_t passes = 0;
    std::size_t finishing = 0;
    int fans = 0;
    int points = 0;
};
Clear ClearOf(const std::vector<Row>& rows, int level) {
    Clear clear;
    for (std::size_t f = 1; f < rows.size(); ++f) {
        const Row& before = rows[f - 1];
        if (before[STATE] == "1" && std::stoi(before[LEVEL]) == level) {
            ++clear.passes;
            clear.finishing = f;
            clear.fans = std::stoi(before[FANS]);
            if (std::stoi(rows[f][LEVEL]) != level || rows[f][STATE] == "5") {
                break;  // the first clear; a later game may play the level again
            }
        }
    }
    clear.points = std::stoi(rows[clear.finishing][SCORE]);
    return clear;
}

std::string Printed(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

TEST(ProgressFromReplays, EachLevelClearedKeepsItsBestsAndABestRunWhoseGhostIsItsTrace) {
    const std::string folder = Fresh("profile");
    const ReplayRun game = Replay({"--profile", folder, Committed("whole_game.txt")});
    ASSERT_EQ(game.status, 0) << game.errors;
    Profile profile;
    profile.folder = folder;
    std::string warning;
    profile.Load(warning);
    EXPECT_EQ(warning, "");
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        const Clear clear = ClearOf(game.rows, level);
        const auto record = profile.Find(OwnPackKey(), level, kClassic);
        ASSERT_TRUE(record.has_value());
        EXPECT_TRUE(record->cleared);
        EXPECT_EQ(record->bestPasses, clear.passes);
        EXPECT_EQ(record->fewestFans, clear.fans);
        EXPECT_EQ(record->bestPoints, clear.points);

        // The best run, played from a fresh game at its level, clears it in as many passes, and the
        // ghost stands where its character stood after every update before the last.
        const auto best = profile.FindBestRun(OwnPackKey(), level, kClassic);
        ASSERT_TRUE(best.has_value());
        ASSERT_EQ(best->ghost.size(), static_cast<std::size_t>(clear.passes));
        const ReplayRun again = Replay(
            {"--level", std::to_string(level + 1), profile.BestRunPath(OwnPackKey(), level, kClassic)});
        ASSERT_EQ(again.status, 0) << again.errors;
        ASSERT_EQ(again.rows.size(), static_cast<std::size_t>(clear.passes) + 1) << best->script;
        const Clear replayed = ClearOf(again.rows, level);
        EXPECT_EQ(replayed.passes, clear.passes);
        EXPECT_EQ(replayed.finishing, again.rows.size() - 1);
        EXPECT_EQ(replayed.fans, clear.fans);
        for (std::size_t f = 1; f + 1 < again.rows.size(); ++f) {
            ASSERT_EQ(Printed(best->ghost[f - 1].x), again.rows[f][X]) << "pass " << f;
            ASSERT_EQ(Printed(best->ghost[f - 1].y), again.rows[f][Y]) << "pass " << f;
        }
    }
}

// A run under the mended rules is booked as theirs: its bests and best run stand apart from the
// 1030 ones, and the run kept names its rules, so that it plays back by them.
TEST(ProgressFromReplays, AMendedRunKeepsItsBestsAndItsBestRunApart) {
    const std::string folder = Fresh("mended_profile");
    const ReplayRun game = Replay({"--profile", folder, "--rules", "mended", Committed("whole_game.txt")});
    ASSERT_EQ(game.status, 0) << game.errors;
    Profile profile;
    profile.folder = folder;
    std::string warning;
    profile.Load(warning);
    EXPECT_EQ(warning, "");
    const Clear clear = ClearOf(game.rows, 0);
    const auto record = profile.Find(OwnPackKey(), 0, RuleSet::Mended);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->bestPasses, clear.passes);
    EXPECT_EQ(profile.Find(OwnPackKey(), 0, kClassic), std::nullopt);
    EXPECT_EQ(profile.FindBestRun(OwnPackKey(), 0, kClassic), std::nullopt);
    const std::string path = profile.BestRunPath(OwnPackKey(), 0, RuleSet::Mended);
    const std::string script = ReadAll(path);
    EXPECT_EQ(script.substr(0, script.find('\n') + 1), "rules mended\n");
    const ReplayRun again = Replay({"--level", "1", path});
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(ClearOf(again.rows, 0).passes, clear.passes);
}

TEST(ProgressFromReplays, NoTraceDependsOnTheProfile) {
    const std::string committed = ReadAll(Committed("whole_game.trace.csv"));
    const std::string folder = Fresh("profile");
    // A fresh profile, then one holding the bests and ghosts of the same run, then a damaged one.
    for (int round = 0; round < 2; ++round) {
        const ReplayRun run = Replay({"--profile", folder, Committed("whole_game.txt")});
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.trace, committed) << "round " << round;
    }
    const std::string damaged = Fresh("damaged");
    const std::string junk = "\x01\x02 this is no profile [[[\n";
    std::ofstream(damaged + "/profile.ini", std::ios::binary) << junk;
    const ReplayRun run = Replay({"--profile", damaged, Committed("whole_game.txt")});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.trace, committed);
    EXPECT_NE(run.errors.find("warning"), std::string::npos) << run.errors;
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(damaged)) {
        keptAside =
            keptAside || (entry.path().filename() != "profile.ini" && ReadAll(entry.path().string()) == junk);
    }
    EXPECT_TRUE(keptAside) << "the damaged profile was not kept";
}

// Games booking clears into one profile at once, as a player with two windows open might: every
// record any of them made is kept, as when they played one after another, and each level's best run
// is the one its record names (its ghost as long as the best time). Round after round, as a record
// lost once in a while is what this guards against.
TEST(ProgressFromReplays, GamesSavingIntoOneProfileAtOnceLoseNothing) {
    // The second pack's levels each played on their own, short runs that save at nearly the same
    // time, and the game's own first level under each rule set.
    std::vector<std::vector<std::string>> games = {
        {Committed("level1.txt")},
        {Committed("mended/level1.txt")},
    };
    for (int level = 1; level <= 9; ++level) {
        games.push_back({"--maps", std::string(DRIFTLE_ASSET_DIR) + "/packs/more.txt", "--level",
                         std::to_string(level), Committed("more/level0" + std::to_string(level) + ".txt")});
    }
    const auto runsIn = [](const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder + "/runs")) {
            names.push_back(entry.path().lexically_relative(folder).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::string oneByOne = Fresh("one_by_one");
    for (const std::vector<std::string>& game : games) {
        std::vector<std::string> arguments = {"--profile", oneByOne};
        arguments.insert(arguments.end(), game.begin(), game.end());
        const ReplayRun run = Replay(arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
    }
    const std::string expected = ReadAll(oneByOne + "/profile.ini");
    ASSERT_NE(expected, "");

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string folder = Fresh("at_once");
        // Each game twice, all at once, each leaving its status and its errors.
        std::string command;
        for (std::size_t n = 0; n < 2 * games.size(); ++n) {
            const std::string out = folder + "/game" + std::to_string(n);
            // The leak checker's word on its suppressions is not the game's: only what the game says
            // is looked at below.
            command += "(LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\" " + Quoted(DRIFTLE_REPLAY_BIN) +
                       " --profile " + Quoted(folder);
            for (const std::string& argument : games[n % games.size()]) {
                command += " " + Quoted(argument);
            }
            command +=
                " >/dev/null 2>" + Quoted(out + ".errors") + "; echo $? >" + Quoted(out + ".status") + ") & ";
        }
        command += "wait";
        ASSERT_EQ(std::system(command.c_str()), 0);
        for (std::size_t n = 0; n < 2 * games.size(); ++n) {
            const std::string out = folder + "/game" + std::to_string(n);
            EXPECT_EQ(ReadAll(out + ".status"), "0\n") << ReadAll(out + ".errors");
            EXPECT_EQ(ReadAll(out + ".errors"), "") << "game " << n;
        }
        EXPECT_EQ(ReadAll(folder + "/profile.ini"), expected);
        EXPECT_EQ(runsIn(folder), runsIn(oneByOne));

        Profile profile;
        profile.folder = folder;
        std::string warning;
        profile.Load(warning);
        EXPECT_EQ(warning, "");
        for (const auto& [key, pack] : profile.packs) {
            for (const RuleSet rules : {RuleSet::Rules1030, RuleSet::Mended}) {
                for (std::size_t level = 0; level < pack.LevelsUnder(rules).size(); ++level) {
                    const LevelRecord& record = pack.LevelsUnder(rules)[level];
                    if (!record.cleared) {
                        continue;
                    }
                    const auto best = profile.FindBestRun(key, static_cast<int>(level), rules);
                    ASSERT_TRUE(best.has_value()) << "level " << level + 1;
                    EXPECT_EQ(best->ghost.size(), static_cast<std::size_t>(record.bestPasses))
                        << "level " << level + 1;
                }
            }
        }
    }
}

TEST(ProgressFromReplays, AnEqualRunBeatsNothingAndKeepsTheBestRun) {
    const std::string folder = Fresh("profile");
    ASSERT_EQ(Replay({"--profile", folder, Committed("level1.txt")}).status, 0);
    Profile first;
    first.folder = folder;
    std::string warning;
    first.Load(warning);
    const std::string run = ReadAll(first.BestRunPath(OwnPackKey(), 0, kClassic));
    ASSERT_FALSE(run.empty());
    ASSERT_EQ(Replay({"--profile", folder, Committed("level1.txt")}).status, 0);
    Profile second;
    second.folder = folder;
    second.Load(warning);
    EXPECT_EQ(second.packs, first.packs);
    EXPECT_EQ(ReadAll(second.BestRunPath(OwnPackKey(), 0, kClassic)), run);
}

// A level opens once the one before it is cleared; the first is always open.
TEST(LevelSelect, OpensLevelsInOrderAsTheyAreCleared) {
    Profile profile;
    std::string error;
    const std::string pack = PackKey("a pack");
    profile.RecordClear(pack, "Pack", 0, kClassic, LevelClear{100, 1, 50}, nullptr, error);
    profile.RecordClear(pack, "Pack", 3, kClassic, LevelClear{100, 1, 50}, nullptr, error);
    const struct {
        int level;
        bool allOpen;
        bool open;
    } cases[] = {{0, false, true}, {1, false, true},  {2, false, false}, {3, false, true},
                 {4, false, true}, {5, false, false}, {5, true, true},   {0, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(LevelOpen(profile, pack, c.level, c.allOpen), c.open)
            << "level " << c.level + 1 << (c.allOpen ? " with every level open" : "");
    }
    EXPECT_TRUE(LevelOpen(profile, PackKey("another pack"), 0, false));
    EXPECT_FALSE(LevelOpen(profile, PackKey("another pack"), 1, false));
}

class ShownProgress : public testing::Test {
protected:
    void SetUp() override {
        testing_support::OpenScreen();
        ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
        folder = Fresh("profile");
        ASSERT_EQ(Replay({"--profile", folder, Committed("level1.txt")}).status, 0);
        progress.profile.folder = folder;
        game.mapsPath = DefaultMapsPath();
        ASSERT_TRUE(game.CheckMapFile());
        progress.Start(game);
    }
    std::string folder;
    Game game;
    Progress progress;
};

// The strip shows the best time of a level cleared in an earlier game, with the level's name.
TEST_F(ShownProgress, TheStripHasTheBestTimeAndTheNames) {
    const Clear clear = ClearOf(Replay({Committed("level1.txt")}).rows, 0);
    ASSERT_EQ(game.Info().levels.size(), 3u);
    EXPECT_EQ(game.Info().packName, "Driftle");
    EXPECT_EQ(game.Info().levels[0].name, "First breeze");
    EXPECT_EQ(game.Info().levels[0].bestPasses, clear.passes);
    EXPECT_EQ(game.Info().levels[0].fewestFans, clear.fans);
    EXPECT_EQ(game.Info().levels[1].bestPasses, 0);
}

// Enter on a level not yet open does nothing but say why; on an open one the game plays from it.
TEST_F(ShownProgress, TheLevelSelectPlaysOnlyOpenLevels) {
    LevelSelectScreen select(game, progress, FindPacks("", ""));
    ASSERT_EQ(select.packs.size(), 3u);  // the game's own levels and the two packs installed with them
    EXPECT_EQ(select.packIndex, 0);
    EXPECT_EQ(select.levelIndex, 1) << "the list opens at the first level not yet cleared";
    ScreenStack screens;
    select.levelIndex = 2;
    EXPECT_FALSE(select.Choose(screens));
    EXPECT_NE(select.message, "");
    EXPECT_EQ(game.State(), STATE_MAIN_MENU);

    // The packs installed are listed by their files' names: gales.txt, then more.txt.
    select.packIndex = 2;
    select.levelIndex = 0;
    EXPECT_TRUE(select.Choose(screens));
    EXPECT_EQ(game.State(), STATE_PLAYING);
    EXPECT_EQ(game.mapsPath, select.packs[2].path);
    EXPECT_EQ(game.LevelCount(), 9);
    EXPECT_EQ(game.Info().packName, "Updrafts by the Driftle team") << "as its names file's first line says";
    EXPECT_EQ(game.Info().levels[0].name, "Stepping stones") << "named by the line after the title";
}

}  // namespace

// A clear is assisted when an assist was on at any pass of its level since it started or restarted:
// its figures are kept marked so, and the banner and the strip say it.
TEST(AssistedClears, AnAssistOnAtAnyPassSinceTheLevelStartedMarksItsClear) {
    testing_support::OpenScreen();
    ASSERT_TRUE(UseAssetDirectory(DRIFTLE_ASSET_DIR));
    Game game;
    game.mapsPath = DefaultMapsPath();
    ASSERT_TRUE(game.CheckMapFile());
    game.LoadGame();
    Progress progress;  // no folder: kept in memory only
    progress.Start(game);
    GameProbe::State(game) = STATE_PLAYING;  // the banner of a clear stays in play
    struct Assists {
        int speed = 100;
        bool walls = false;
    };
    const struct {
        const char* label;
        Assists atStart;
        Assists inPlay;
        bool restarted;  // with none on, after those
        std::int64_t passes;
        bool marked;
    } cases[] = {
        {"slower all through", {50, false}, {50, false}, false, 900, true},
        {"none, and faster", {}, {}, false, 800, false},
        {"slower for a while in play, and faster", {}, {70, false}, false, 700, true},
        {"the walls shown at the start only, and faster", {100, true}, {}, false, 600, true},
        {"both before a restart only, and faster", {50, true}, {50, true}, true, 500, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PassEvents started;
        started.levelLoaded = true;
        game.ShowAssists(c.atStart.speed, c.atStart.walls);
        progress.AfterPass(game, platform::PassInput{}, started);
        game.ShowAssists(c.inPlay.speed, c.inPlay.walls);
        progress.AfterPass(game, platform::PassInput{}, PassEvents{});
        game.ShowAssists(100, false);
        if (c.restarted) {
            PassEvents restarted;
            restarted.restarted = true;
            progress.AfterPass(game, platform::PassInput{}, restarted);
        }
        PassEvents cleared;
        cleared.cleared = LevelResult{0, c.passes, 10, 100, 1};
        progress.AfterPass(game, platform::PassInput{}, cleared);
        const auto record = progress.profile.Find(progress.pack.key, 0, game.Rules());
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->bestPasses, c.passes);
        EXPECT_EQ(record->passesAssisted, c.marked);
        EXPECT_EQ(game.Info().levels[0].bestPassesAssisted, c.marked);
        const std::string time = PassesAsTime(c.passes) + (c.marked ? "*" : "");
        EXPECT_NE(game.Info().banner.find("cleared in " + time + "  "), std::string::npos)
            << game.Info().banner;
        EXPECT_EQ(game.Info().banner.find("made with an assist") != std::string::npos, c.marked)
            << game.Info().banner;
        EXPECT_NE(game.StripText().line.find("Best: " + time + "  "), std::string::npos)
            << game.StripText().line;
        const std::string state = LevelState(record, MedalTargets{}, true);
        EXPECT_NE(state.find("best " + time + "   fewest fans"), std::string::npos)
            << "the level select's: " << state;
    }
}
