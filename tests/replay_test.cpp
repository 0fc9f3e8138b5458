// End-to-end tests of the whole game through the replay program: the committed level solutions and
// small scripted situations, checked on the trace rows and by pixel probes of screenshots.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "level/map_file.h"
#include "level/pack_names.h"
#include "platform/core.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/shell_maps.h"
#include "tests/test_support.h"
#include "ui/game_state.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Quoted;
using testing_support::ReadAll;

// One row of the replay trace.
struct Row {
    long frame = 0;
    GameState state = STATE_MAIN_MENU;
    int level = 0;
    int loaded = 0;
    float x = 0;
    float y = 0;
    int seconds = 0;
    int finished = 0;
    int fans = 0;
    int aiming = 0;
    std::string score;
};

struct ReplayRun {
    int status = -1;
    std::string errors;  // what the program wrote on standard error
    std::vector<Row> rows;
    std::string directory;  // where the trace and the screenshots are
    std::string Shot(long frame) const { return directory + "/shot" + std::to_string(frame) + ".png"; }
};

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<Row> ParseTrace(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::vector<Row> rows;
    if (!std::getline(in, line)) {
        return rows;
    }
    EXPECT_EQ(line,
              "frame,state,level,loaded,x,y,vy,on_ground,jump_counter,seconds,finished,fans,aiming,score");
    while (std::getline(in, line)) {
        const auto f = SplitCsv(line);
        if (f.size() != 14) {
            ADD_FAILURE() << "trace row with " << f.size() << " fields: " << line;
            continue;
        }
        Row row;
        row.frame = std::stol(f[0]);
        row.state = static_cast<GameState>(std::stoul(f[1]));
        row.level = std::stoi(f[2]);
        row.loaded = std::stoi(f[3]);
        row.x = std::stof(f[4]);
        row.y = std::stof(f[5]);
        row.seconds = std::stoi(f[9]);
        row.finished = std::stoi(f[10]);
        row.fans = std::stoi(f[11]);
        row.aiming = std::stoi(f[12]);
        row.score = f[13];
        rows.push_back(row);
    }
    return rows;
}

// Runs the replay program on script with the extra options and a screenshot of each pass in shots.
ReplayRun RunReplay(const std::string& script, const std::vector<std::string>& options = {},
                    const std::vector<long>& shots = {}) {
    static int runs = 0;
    ReplayRun run;
    run.directory =
        fs::path(testing_support::WriteTempFile("run" + std::to_string(++runs) + "/.keep", "")).parent_path();
    const std::string trace = run.directory + "/trace.csv";
    const std::string errors = run.directory + "/errors.txt";
    std::string command = Quoted(DRIFTLE_REPLAY_BIN) + " --trace " + Quoted(trace);
    for (const std::string& option : options) {
        command += " " + Quoted(option);
    }
    for (long frame : shots) {
        command += " --screenshot " + Quoted(std::to_string(frame) + "=" + run.Shot(frame));
    }
    command += " " + Quoted(script) + " >/dev/null 2>" + Quoted(errors);
    const int result = std::system(command.c_str());
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    run.errors = ReadAll(errors);
    run.rows = ParseTrace(trace);
    return run;
}

std::string Replay(const std::string& name) {
    return std::string(DRIFTLE_SOURCE_DIR) + "/tests/replays/" + name;
}

std::string Fixture(const std::string& name, const std::string& text) {
    return testing_support::WriteTempFile("scripts/" + name, text);
}

// The row of pass `frame`; the trace has one row per pass from 0 on.
const Row& RowAt(const ReplayRun& run, long frame) {
    static const Row missing;
    if (frame < 0 || static_cast<std::size_t>(frame) >= run.rows.size() || run.rows[frame].frame != frame) {
        ADD_FAILURE() << "the trace has no row for pass " << frame;
        return missing;
    }
    return run.rows[frame];
}

// The first pass after `after` whose row satisfies the condition, or -1.
long FirstFrame(const ReplayRun& run, const std::function<bool(const Row&)>& condition, long after = -1) {
    for (const Row& row : run.rows) {
        if (row.frame > after && condition(row)) {
            return row.frame;
        }
    }
    return -1;
}

// The pass in which level `number` (from 1) of a file of `levels` is finished: its row already shows
// the next level, or the end screen after the last.
long FinishFrame(const ReplayRun& run, int number, int levels = 3) {
    for (std::size_t i = 1; i < run.rows.size(); ++i) {
        const Row& before = run.rows[i - 1];
        const Row& row = run.rows[i];
        const bool wasPlaying =
            before.level == number - 1 && before.loaded == 1 && before.state == STATE_PLAYING;
        const bool next = number < levels ? row.level == number : row.state == STATE_END_SCREEN;
        if (wasPlaying && next) {
            return row.frame;
        }
    }
    return -1;
}

// A screenshot read back through the game's own image loader and drawn unchanged on the test screen.
headless::Picture LoadShot(const std::string& path) {
    testing_support::OpenScreen();
    const platform::Image shot = platform::LoadImage(path);
    EXPECT_FALSE(shot.Empty()) << "no screenshot " << path;
    if (!shot.Empty()) {
        EXPECT_EQ(shot.Width(), 1024);
        EXPECT_EQ(shot.Height(), 875);
    }
    return testing_support::DrawFrame([&] { platform::DrawImage(shot, Vector2(0, 0)); });
}

std::uint32_t Rgb(const headless::Picture& picture, int x, int y) {
    return picture.At(x, y) & 0xFFFFFFu;
}

struct Probe {
    int x;
    int y;
    std::uint32_t rgb;
    const char* what;
};

void ExpectProbes(const headless::Picture& picture, const std::vector<Probe>& probes,
                  const std::string& shot) {
    for (const Probe& probe : probes) {
        EXPECT_EQ(Rgb(picture, probe.x, probe.y), probe.rgb)
            << shot << ": " << probe.what << " at (" << probe.x << ", " << probe.y << ")";
    }
}

// Main-menu button fills: Start red when selected, Exit slate when not.
const std::vector<Probe> kMainMenuStartSelected = {{424, 430, 0xD02828, "Start button, selected"},
                                                   {424, 510, 0x2F3B4C, "Exit button, not selected"}};
constexpr std::uint32_t kSky = 0x8BB3D5;          // background.png at (512, 384)
constexpr std::uint32_t kBrick = 0x8A6E4B;        // tile.png at (20, 8)
constexpr std::uint32_t kBrickPaused = 0x2F2519;  // the same, dimmed to a third behind the pause menu
constexpr std::uint32_t kFanHub = 0xE0502A;       // Fan.png at (32, 32)
constexpr std::uint32_t kFanMotor = 0x5C6670;
constexpr std::uint32_t kShirt = 0x2E6BD9;  // player.png at (32, 32)
constexpr std::uint32_t kGold = 0xFFD700;

// ---------------------------------------------------------------------------------------------
// The committed level solutions.

struct LevelCase {
    const char* script;
    int level;  // 1, 2 or 3: the level the script finishes
};

void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << c.script;
}

// The script without its clicks after pass `after`: the same keys, no fan. removed counts them.
std::string WithoutClicks(const std::string& script, long after, int& removed) {
    std::istringstream in(script);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        long frame = -1;
        std::string command;
        if (words >> frame >> command && command == "click" && frame > after) {
            ++removed;
            continue;
        }
        text += line + "\n";
    }
    return text;
}

class LevelReplay : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelReplay, FinishesItsLevelAfterPlayingTheEarlierOnes) {
    const LevelCase& c = GetParam();
    const ReplayRun run = RunReplay(Replay(c.script));
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(run.rows.empty());
    EXPECT_EQ(run.rows.front().state, STATE_MAIN_MENU);
    long previous = 0;
    for (int number = 1; number <= c.level; ++number) {
        const long finish = FinishFrame(run, number);
        ASSERT_GT(finish, previous) << "level " << number << " is never finished";
        // The level's points: 9 for every second left in the pass that finished it.
        const Row& row = RowAt(run, finish);
        EXPECT_EQ(row.score, std::to_string(9 * row.seconds)) << "level " << number;
        previous = finish;
    }
    if (c.level < 3) {
        EXPECT_EQ(FinishFrame(run, c.level + 1), -1);
        EXPECT_EQ(run.rows.back().state, STATE_PLAYING);
        EXPECT_EQ(run.rows.back().level, c.level);
    } else {
        EXPECT_EQ(run.rows.back().state, STATE_END_SCREEN);
    }
}

// The same keys with the clicks of the level's own part taken out: walking and jumping alone must not
// reach its flag.
TEST_P(LevelReplay, DoesNotFinishItsLevelWithoutItsFans) {
    const LevelCase& c = GetParam();
    const ReplayRun full = RunReplay(Replay(c.script));
    ASSERT_EQ(full.status, 0) << full.errors;
    const long levelStart = c.level == 1 ? 0 : FinishFrame(full, c.level - 1);
    ASSERT_GE(levelStart, 0);
    int removed = 0;
    const std::string text = WithoutClicks(ReadAll(Replay(c.script)), levelStart, removed);
    ASSERT_GE(removed, 2) << "the level is solved without placing a fan";
    const ReplayRun run = RunReplay(Fixture(std::string("nofans-") + c.script, text));
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(run.rows.empty());
    EXPECT_EQ(FinishFrame(run, c.level), -1) << "level " << c.level << " finished without fans";
    EXPECT_EQ(run.rows.back().level, c.level - 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay,
                         testing::Values(LevelCase{"level1.txt", 1}, LevelCase{"level2.txt", 2},
                                         LevelCase{"level3.txt", 3}),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

// ---------------------------------------------------------------------------------------------
// Every committed replay plays exactly as it did when its trace was committed: a change that alters
// one changes the rules of the game.

// The packs beside the game's own levels, each solved level by level in tests/replays/PACK/levelNN.txt
// under the rules its levels were made for.
struct ShippedPack {
    const char* name;  // assets/packs/NAME.txt, tests/replays/NAME/
    int levels;        // at least
    const char* rules;
};

const ShippedPack kShippedPacks[] = {{"more", 9, "1030"}, {"gales", 12, "mended"}};

std::string PackFile(const std::string& pack) {
    return std::string(DRIFTLE_ASSET_DIR) + "/packs/" + pack + ".txt";
}

std::vector<std::string> PackOptions(const std::string& pack, const fs::path& script) {
    const std::string stem = script.stem().string();  // "level07"
    return {"--maps", PackFile(pack), "--level", std::to_string(std::stoi(stem.substr(5)))};
}

fs::path PackScript(const std::string& pack, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "/level%02d.txt", level);
    return Replay(pack + name);
}

TEST(CommittedReplay, EachGivesItsCommittedTraceByteForByte) {
    int compared = 0;
    std::vector<std::pair<fs::path, std::vector<std::string>>> scripts;
    for (const auto& entry : fs::directory_iterator(Replay(""))) {
        if (entry.path().extension() == ".txt") {
            scripts.push_back({entry.path(), {}});
        }
    }
    for (const ShippedPack& pack : kShippedPacks) {
        for (const auto& entry : fs::directory_iterator(Replay(pack.name))) {
            if (entry.path().extension() == ".txt") {
                scripts.push_back({entry.path(), PackOptions(pack.name, entry.path())});
            }
        }
    }
    // Runs under the mended rules name them in their first line: they play the game's own levels.
    for (const auto& entry : fs::directory_iterator(Replay("mended"))) {
        if (entry.path().extension() == ".txt") {
            scripts.push_back({entry.path(), {}});
        }
    }
    for (const auto& [script, options] : scripts) {
        fs::path expected = script;
        expected.replace_extension(".trace.csv");
        ASSERT_TRUE(fs::exists(expected)) << script << " has no committed trace beside it";
        const ReplayRun run = RunReplay(script.string(), options);
        ASSERT_EQ(run.status, 0) << script << ": " << run.errors;
        const std::string got = ReadAll(run.directory + "/trace.csv");
        const std::string want = ReadAll(expected.string());
        if (got != want) {
            // Name the first pass that differs rather than dumping two whole traces.
            std::istringstream a(got);
            std::istringstream b(want);
            std::string lineGot;
            std::string lineWant;
            int line = 0;
            while (std::getline(b, lineWant)) {
                ++line;
                if (!std::getline(a, lineGot) || lineGot != lineWant) {
                    break;
                }
            }
            ADD_FAILURE() << script.filename() << ": line " << line << " differs\n  committed: " << lineWant
                          << "\n  now:       " << lineGot;
        }
        ++compared;
    }
    EXPECT_GE(compared, 25) << "the committed replays are missing";
}

// Each pack is sound, with no warning either, names every level, and has a solution for each that
// plays by the pack's rules.
TEST(ShippedPacks, AreSoundNamedAndSolvedLevelByLevel) {
    for (const ShippedPack& pack : kShippedPacks) {
        std::string text;
        std::string error;
        ASSERT_TRUE(ReadMapFile(PackFile(pack.name), text, error)) << error;
        EXPECT_EQ(CheckLevelsAndWarnings(LevelPack::FromText(text)).size(), 0u) << pack.name << " is sound";
        const int levels = CountLevels(text);
        EXPECT_GE(levels, pack.levels) << pack.name;
        EXPECT_EQ(ReadPackNames(PackFile(pack.name)).levels.size(), static_cast<std::size_t>(levels))
            << pack.name << ": a name for every level";
        for (int level = 1; level <= levels; ++level) {
            const fs::path script = PackScript(pack.name, level);
            ASSERT_TRUE(fs::exists(script)) << pack.name << " level " << level << " has no solution";
            const std::string first = ReadAll(script.string()).substr(0, 12);
            const bool mended = first == "rules mended";
            EXPECT_EQ(mended ? "mended" : "1030", std::string(pack.rules)) << script;
        }
    }
}

// Every level of a pack is finished by its solution, and not by the same keys without the solution's
// fans.
struct PackLevel {
    const char* pack;
    int level;
};

void PrintTo(const PackLevel& c, std::ostream* out) {
    *out << c.pack << " level " << c.level;
}

std::vector<PackLevel> PackLevels(const char* pack, int levels) {
    std::vector<PackLevel> cases;
    for (int level = 1; level <= levels; ++level) {
        cases.push_back({pack, level});
    }
    return cases;
}

class PackReplay : public testing::TestWithParam<PackLevel> {
protected:
    static int Levels(const std::string& pack) {
        std::string text;
        std::string error;
        EXPECT_TRUE(ReadMapFile(PackFile(pack), text, error)) << error;
        return CountLevels(text);
    }
};

TEST_P(PackReplay, FinishesItsLevelAndNotWithoutItsFans) {
    const auto [pack, level] = GetParam();
    const fs::path script = PackScript(pack, level);
    const std::vector<std::string> options = PackOptions(pack, script);
    const ReplayRun run = RunReplay(script.string(), options);
    ASSERT_EQ(run.status, 0) << run.errors;
    const int levels = Levels(pack);
    const long finish = FinishFrame(run, level, levels);
    ASSERT_GT(finish, 0) << "level " << level << " is never finished";
    EXPECT_GE(RowAt(run, finish).seconds, 240) << "a solution well inside the countdown";

    int removed = 0;
    const std::string text = WithoutClicks(ReadAll(script.string()), -1, removed);
    EXPECT_GE(removed, 2) << "level " << level << " is solved without a fan";
    const ReplayRun without = RunReplay(Fixture(std::string(pack) + "-nofans.txt", text), options);
    ASSERT_EQ(without.status, 0) << without.errors;
    EXPECT_EQ(FinishFrame(without, level, levels), -1) << "level " << level << " finished without fans";
}

std::string PackLevelName(const testing::TestParamInfo<PackLevel>& info) {
    return "Level" + std::to_string(info.param.level);
}

INSTANTIATE_TEST_SUITE_P(Levels, PackReplay, testing::ValuesIn(PackLevels("more", 9)), PackLevelName);
INSTANTIATE_TEST_SUITE_P(Gales, PackReplay, testing::ValuesIn(PackLevels("gales", 12)), PackLevelName);

// ---------------------------------------------------------------------------------------------
// The whole game, with screenshots at passes chosen in whole_game.txt; the trace confirms what each
// one shows.

constexpr long kMenuShot = 2;          // the main menu at start-up
constexpr long kFanShot = 190;         // level 1: riding the fan up the cliff
constexpr long kEndShot = 1126;        // the end screen
constexpr long kMenuAgainShot = 1570;  // the main menu after the end screen

TEST(WholeGameReplay, PlaysThreeLevelsShowsTheEndScreenAndStartsANewGame) {
    const ReplayRun run =
        RunReplay(Replay("whole_game.txt"), {}, {kMenuShot, kFanShot, kEndShot, kMenuAgainShot});
    ASSERT_EQ(run.status, 0) << run.errors;
    const long first = FinishFrame(run, 1);
    const long second = FinishFrame(run, 2);
    const long third = FinishFrame(run, 3);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    ASSERT_GT(third, second);

    // The end screen shows the third level's points: 9 for each second left when it was finished.
    const Row& finish = RowAt(run, third);
    EXPECT_EQ(finish.score, std::to_string(9 * finish.seconds));
    const long menu = FirstFrame(
        run, [](const Row& r) { return r.state == STATE_MAIN_MENU; }, third);
    ASSERT_GT(menu, third) << "the end screen never returns to the main menu";
    for (long frame = third; frame < menu; ++frame) {
        EXPECT_EQ(RowAt(run, frame).state, STATE_END_SCREEN) << "pass " << frame;
        EXPECT_EQ(RowAt(run, frame).score, finish.score) << "pass " << frame;
    }
    // Nine counted seconds after the one taken off at once: eight to nine seconds of passes.
    EXPECT_GE(menu - third, 8 * 60);
    EXPECT_LE(menu - third, 9 * 60 + 1);

    // A new game: level 1 is loaded again without the old game's fans, and it plays.
    const long loaded = FirstFrame(
        run, [](const Row& r) { return r.loaded == 1; }, menu);
    ASSERT_GT(loaded, 0);
    EXPECT_EQ(RowAt(run, loaded).level, 0);
    EXPECT_EQ(RowAt(run, loaded).fans, 0);
    const long playing = FirstFrame(
        run, [](const Row& r) { return r.state == STATE_PLAYING; }, menu);
    ASSERT_GT(playing, loaded);
    const Row& start = RowAt(run, playing);
    const Row& last = run.rows.back();
    EXPECT_EQ(last.state, STATE_PLAYING);
    EXPECT_EQ(last.level, 0);
    EXPECT_GT(last.seconds, 290);
    EXPECT_GT(last.x, start.x) << "the player did not walk in the new game";
    EXPECT_EQ(last.fans, 1);
    EXPECT_EQ(last.aiming, 0);

    // The screenshots.
    EXPECT_EQ(RowAt(run, kMenuShot).state, STATE_MAIN_MENU);
    ExpectProbes(LoadShot(run.Shot(kMenuShot)), kMainMenuStartSelected, "main menu");
    EXPECT_EQ(RowAt(run, kMenuAgainShot).state, STATE_MAIN_MENU);
    ExpectProbes(LoadShot(run.Shot(kMenuAgainShot)), kMainMenuStartSelected, "main menu again");

    // Level 1 with the fan at (544, 703) aimed straight up: the image is turned a quarter turn
    // anticlockwise about its hub, so its motor (left of the hub in the image) lies below the hub.
    const Row& riding = RowAt(run, kFanShot);
    ASSERT_EQ(riding.state, STATE_PLAYING);
    ASSERT_EQ(riding.level, 0);
    ASSERT_EQ(riding.fans, 1);
    ASSERT_EQ(riding.aiming, 0);
    const headless::Picture level = LoadShot(run.Shot(kFanShot));
    ExpectProbes(level,
                 {{512, 384, kSky, "open sky"},
                  {20, 712, kBrick, "floor tile"},
                  {544, 703, kFanHub, "fan hub"},
                  {544, 729, kFanMotor, "fan motor, turned below the hub"},
                  {static_cast<int>(riding.x), static_cast<int>(riding.y) + 32, kShirt, "player"}},
                 "level 1");
    EXPECT_NE(Rgb(level, 518, 703), kFanMotor) << "the fan is drawn unturned";

    // The end screen: gold text in the score's box (its label, a line of the strip's font) and in
    // the message box, black everywhere else.
    EXPECT_EQ(RowAt(run, kEndShot).state, STATE_END_SCREEN);
    const headless::Picture end = LoadShot(run.Shot(kEndShot));
    int scoreGold = 0;
    int messageGold = 0;
    int strayPixels = 0;
    for (int y = 0; y < end.height; ++y) {
        for (int x = 0; x < end.width; ++x) {
            const std::uint32_t rgb = Rgb(end, x, y);
            const bool inScore = x >= 10 && x < 500 && y >= 10 && y < 36;
            const bool inMessage = x >= 100 && x < 1000 && y >= 50 && y < 600;
            scoreGold += inScore && rgb == kGold;
            messageGold += inMessage && rgb == kGold;
            strayPixels += !inScore && !inMessage && rgb != 0;
        }
    }
    EXPECT_GT(scoreGold, 0);
    EXPECT_GT(messageGold, 0);
    EXPECT_EQ(strayPixels, 0);
}

// ---------------------------------------------------------------------------------------------
// Fans placed outside play.

TEST(Replay, FanPlacedInTheMainMenuIsThereWhenPlayBegins) {
    // Placed and aimed under the player's feet before Start.
    const ReplayRun run = RunReplay(Fixture("menu_fan.txt",
                                            "2 click 128 700\n"
                                            "3 click 128 500\n"
                                            "10 down ENTER\n"
                                            "13 up ENTER\n"
                                            "60 end\n"));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(RowAt(run, 2).state, STATE_MAIN_MENU);
    EXPECT_EQ(RowAt(run, 2).aiming, 1);
    EXPECT_EQ(RowAt(run, 3).aiming, 0);
    const long playing = FirstFrame(run, [](const Row& r) { return r.state == STATE_PLAYING; });
    ASSERT_EQ(playing, 10);
    EXPECT_EQ(RowAt(run, playing).fans, 1);
    EXPECT_EQ(RowAt(run, playing).y, 640.0f);
    EXPECT_LT(run.rows.back().y, 600.0f) << "the fan does not lift the player";
}

constexpr long kPauseShot = 45;

TEST(Replay, ClickWhilePausedAimsTheWaitingFan) {
    const ReplayRun run = RunReplay(Fixture("pause_aim.txt",
                                            "5 down ENTER\n"
                                            "8 up ENTER\n"
                                            "20 click 128 700\n"
                                            "30 down ESCAPE\n"
                                            "33 up ESCAPE\n"
                                            "40 click 128 500\n"
                                            "50 down ESCAPE\n"
                                            "53 up ESCAPE\n"
                                            "90 end\n"),
                                    {}, {kPauseShot});
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.rows.size(), 91u);
    for (long frame = 30; frame < 50; ++frame) {
        const Row& row = RowAt(run, frame);
        EXPECT_EQ(row.state, STATE_PAUSED) << "pass " << frame;
        EXPECT_EQ(row.fans, 1) << "pass " << frame;
        EXPECT_EQ(row.aiming, frame < 40 ? 1 : 0) << "pass " << frame;
        EXPECT_EQ(row.y, 640.0f) << "the player moves while paused, pass " << frame;
    }
    EXPECT_EQ(RowAt(run, 50).state, STATE_PLAYING);
    EXPECT_LT(run.rows.back().y, 600.0f) << "the fan aimed while paused does not blow";

    // Resume selected, the other two not, over the frozen level.
    ExpectProbes(LoadShot(run.Shot(kPauseShot)),
                 {{424, 330, 0xF0C030, "Resume button, selected"},
                  {424, 410, 0x2F3B4C, "Restart button, not selected"},
                  {424, 490, 0x2F3B4C, "Exit button, not selected"},
                  {20, 712, kBrickPaused, "floor tile of the level below, dimmed"}},
                 "pause menu");
}

// ---------------------------------------------------------------------------------------------
// The level's time running out: about 18000 passes of five minutes, so the script stays minimal.

TEST(Replay, LevelTimeRunningOutRestartsTheLevel) {
    const ReplayRun run = RunReplay(Fixture("timeout.txt",
                                            "5 down ENTER\n"
                                            "8 up ENTER\n"
                                            "20 click 128 700\n"
                                            "21 click 128 500\n"
                                            "18010 end\n"));
    ASSERT_EQ(run.status, 0) << run.errors;
    const long restart = FirstFrame(run, [](const Row& r) { return r.state == STATE_RESTART; });
    ASSERT_GT(restart, 0) << "the level never restarts";
    // Five minutes of passes after Start, give or take the second in which the countdown began.
    EXPECT_GE(restart, 300 * 60);
    EXPECT_LE(restart, 301 * 60 + 10);
    const Row& before = RowAt(run, restart - 1);
    EXPECT_EQ(before.state, STATE_PLAYING);
    EXPECT_LE(before.seconds, 0);
    EXPECT_EQ(before.fans, 1);
    EXPECT_LT(before.y, 600.0f) << "the fan should hold the player up, away from the start";
    // The restart's update: the player back on the "x" cell (column 2, row 10), no fans, 300 s.
    const Row& after = RowAt(run, restart + 1);
    EXPECT_EQ(after.state, STATE_PLAYING);
    EXPECT_EQ(after.level, 0);
    EXPECT_EQ(after.x, 128.0f);
    EXPECT_EQ(after.y, 640.0f);
    EXPECT_EQ(after.fans, 0);
    EXPECT_EQ(after.seconds, 300);
}

// ---------------------------------------------------------------------------------------------
// Missing files that the game lives with.

std::string AssetsWithout(const std::string& missing) {
    const fs::path copy = fs::path(testing_support::WriteTempFile("assets-without/.keep", "")).parent_path();
    fs::copy(DRIFTLE_ASSET_DIR, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(copy / missing);
    return copy.string();
}

TEST(Replay, MissingFanImageDrawsNoFanButTheGamePlaysOn) {
    const ReplayRun run = RunReplay(Replay("level1.txt"), {"--assets", AssetsWithout("Fan.png")}, {kFanShot});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_GT(FinishFrame(run, 1), 0) << "the fans blow without their image";
    const headless::Picture level = LoadShot(run.Shot(kFanShot));
    EXPECT_EQ(Rgb(level, 512, 384), kSky);
    EXPECT_NE(Rgb(level, 544, 703), kFanHub);
    EXPECT_NE(Rgb(level, 544, 729), kFanMotor);
}

// ---------------------------------------------------------------------------------------------
// Bad scripts, bad options and a missing asset directory.

struct BadScript {
    const char* what;
    const char* text;
    int line;  // the line the message must name
};

void PrintTo(const BadScript& c, std::ostream* out) {
    *out << c.what;
}

class BadScriptReplay : public testing::TestWithParam<BadScript> {};

TEST_P(BadScriptReplay, StopsWithStatusTwoAndOneLineNamingFileAndLine) {
    const BadScript& c = GetParam();
    const std::string script = Fixture(std::string("bad-") + c.what + ".txt", c.text);
    const ReplayRun run = RunReplay(script);
    EXPECT_EQ(run.status, 2);
    const std::string where = script + ":" + std::to_string(c.line) + ":";
    EXPECT_NE(run.errors.find(where), std::string::npos) << run.errors;
    ASSERT_FALSE(run.errors.empty());
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "more than one line: " << run.errors;
    EXPECT_TRUE(run.rows.empty()) << "the game ran a bad script";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScriptReplay,
    testing::Values(BadScript{"DecreasingFrame", "# walk\n10 down D\n\n5 up D\n", 4},
                    BadScript{"UnknownKey", "3 down Q\n", 1}, BadScript{"LowerCaseKey", "3 down d\n", 1},
                    BadScript{"ClickXOutOfRange", "1 down D\n2 click 65536 10\n", 2},
                    BadScript{"ClickYNegative", "2 click 10 -1\n", 1},
                    BadScript{"ClickMissingY", "2 click 10\n", 1}, BadScript{"UnknownCommand", "4 jump\n", 1},
                    BadScript{"FrameNotANumber", "five down D\n", 1},
                    BadScript{"NegativeFrame", "-1 down D\n", 1}, BadScript{"ExtraWord", "3 up D now\n", 1},
                    BadScript{"FrameAlone", "3\n", 1}, BadScript{"LineAfterEnd", "5 end\n6 down D\n", 2},
                    // Beyond a day of passes: a script that would run for ever.
                    BadScript{"FrameBeyondADay", "0 down D\n5184000 end\n", 2},
                    BadScript{"FrameFarBeyond", "4611686018427387903 end\n", 1}),
    [](const testing::TestParamInfo<BadScript>& info) { return std::string(info.param.what); });

// What a garbage script holds is never written raw to the terminal, and a line far longer than any
// script needs is refused as it is read, before it is split.
TEST(BadScriptReplayText, RawBytesAreShownEscapedAndALongLineIsRefused) {
    const struct {
        const char* what;
        std::string text;
        std::string says;
    } cases[] = {
        {"control bytes in a command", std::string("1 ju\x1b[2Jmp\x01\n"), "\"ju\\x1B[2Jmp\\x01\""},
        {"a frame of bytes", std::string("\xff\xfe down D\n"), "not \"\\xFF\\xFE\""},
        {"a long line", "1 down D " + std::string(5000, 'x') + "\n",
         ":1: the line is longer than 4096 characters"},
    };
    for (const auto& c : cases) {
        const ReplayRun run = RunReplay(Fixture("garbage.txt", c.text));
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.what << ": " << run.errors;
        for (const char byte : run.errors) {
            const auto code = static_cast<unsigned char>(byte);
            EXPECT_TRUE(byte == '\n' || (code >= 0x20 && code < 0x7F))
                << c.what << ": a raw byte " << int{code};
        }
    }
}

// A disk that fills up under a run: the trace is cut back to whole passes, and the run ends with
// status 1 saying why and after which pass the trace stops.
TEST(Replay, ATraceOnAFullDiskSaysWhereItStopsAndHoldsWholePasses) {
    const std::string dir = fs::path(Fixture("full/.keep", "")).parent_path().string();
    const std::string trace = dir + "/trace.csv";
    const std::string errors = dir + "/errors.txt";
    // A file size limit of 2 KiB stands in for a small disk; its signal ignored, a write past it fails.
    const std::string command =
        "bash -c " + Quoted("trap '' XFSZ; ulimit -f 2; exec " + Quoted(DRIFTLE_REPLAY_BIN) + " --trace " +
                            Quoted(trace) + " " + Quoted(Replay("level1.txt")) + " 2>" + Quoted(errors));
    const int result = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(result));
    EXPECT_EQ(WEXITSTATUS(result), 1);
    const std::string said = ReadAll(errors);
    const std::string written = ReadAll(trace);
    ASSERT_LE(written.size(), 2048u);
    ASSERT_TRUE(written.ends_with("\n")) << "a pass cut in the middle";
    const auto rows = std::count(written.begin(), written.end(), '\n') - 1;
    ASSERT_GT(rows, 0);
    EXPECT_NE(said.find("cannot write the trace to " + trace + ": File too large (it stops after pass " +
                        std::to_string(rows - 1) + ")"),
              std::string::npos)
        << said;
    const std::string whole = ReadAll(Replay("level1.trace.csv"));
    EXPECT_EQ(whole.substr(0, written.size()), written) << "the passes it holds are the run's own";
}

// --max-passes ends a run without "end" where it says, however far its events reach.
TEST(Replay, MaxPassesEndsTheRunThere) {
    const ReplayRun run =
        RunReplay(Fixture("long.txt", "5 down ENTER\n100000 up ENTER\n"), {"--max-passes", "30"});
    EXPECT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.rows.size(), 30u);
    EXPECT_EQ(run.rows.back().frame, 29);
}

struct BadRun {
    const char* what;
    std::vector<std::string> options;  // given before the script
    int status;
};

// ---------------------------------------------------------------------------------------------
// Level files of any length: every level is played in order, then the end screen.

// The shell tests' level with its flag moved against the right wall, where walking right ends.
std::string WalkRightLevel() {
    std::string level = shell_maps::kLevel;
    level.replace(level.find("y #"), 3, " y#");
    return level;
}

std::string WalkRightPack(int levels) {
    std::string pack;
    for (int i = 0; i < levels; ++i) {
        pack += WalkRightLevel();
    }
    return testing_support::WriteTempFile("packs/walk" + std::to_string(levels) + ".txt", pack);
}

// Enter starts the game and D stays down: each level's flag is straight to the right of its start.
constexpr const char* kWalkRight = "5 down ENTER\n8 up ENTER\n10 down D\n";

TEST(PackReplay, EveryLevelOfAFileIsPlayedInOrderThenTheEndScreen) {
    const struct {
        int levels;
        const char* first;  // --level, or none
    } cases[] = {{1, nullptr}, {5, nullptr}, {5, "4"}};
    for (const auto& c : cases) {
        std::vector<std::string> options = {"--maps", WalkRightPack(c.levels)};
        if (c.first != nullptr) {
            options.insert(options.end(), {"--level", c.first});
        }
        const ReplayRun run = RunReplay(Fixture("walk.txt", std::string(kWalkRight) + "3000 end\n"), options);
        ASSERT_EQ(run.status, 0) << run.errors;
        const int first = c.first != nullptr ? std::stoi(c.first) : 1;
        EXPECT_EQ(RowAt(run, 0).level, first - 1) << c.levels << " levels from " << first;
        long previous = 0;
        for (int number = first; number <= c.levels; ++number) {
            const long finish = FinishFrame(run, number, c.levels);
            ASSERT_GT(finish, previous) << "level " << number << " of " << c.levels << " is never finished";
            previous = finish;
        }
        EXPECT_EQ(RowAt(run, previous).state, STATE_END_SCREEN);
        EXPECT_EQ(RowAt(run, previous).level, first - 1) << "the next game starts where this one did";
    }
}

TEST(PackReplay, ALevelTheFileDoesNotHaveIsABadOption) {
    const std::string script = Fixture("short.txt", "5 end\n");
    const std::string pack = WalkRightPack(5);
    for (const char* level : {"0", "6", "-1", "two", "3x", ""}) {
        const ReplayRun run = RunReplay(script, {"--maps", pack, "--level", level});
        EXPECT_EQ(run.status, 2) << "--level " << level << ": " << run.errors;
        EXPECT_NE(run.errors.find("--level"), std::string::npos) << run.errors;
        EXPECT_TRUE(run.rows.empty());
    }
    EXPECT_NE(RunReplay(script, {"--maps", pack, "--level", "6"}).errors.find("has only 5 levels"),
              std::string::npos);
}

TEST(Replay, BadOptionsAndAMissingAssetDirectoryFail) {
    const std::string script = Fixture("short.txt", "5 end\n");
    const BadRun cases[] = {
        {"screenshot without a frame", {"--screenshot", "shot.png"}, 2},
        {"screenshot of a negative frame", {"--screenshot", "-3=shot.png"}, 2},
        {"unknown option", {"--speed", "2"}, 2},
        {"two scripts", {script}, 2},
        {"asset directory that does not exist", {"--assets", "/nonexistent/driftle-assets"}, 1},
        {"no passes", {"--max-passes", "0"}, 2},
        {"passes not a number", {"--max-passes", "ten"}, 2},
        {"more passes than a day", {"--max-passes", "5184001"}, 2},
        {"passes without a value", {"--max-passes"}, 2},
    };
    for (const BadRun& c : cases) {
        const ReplayRun run = RunReplay(script, c.options);
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.errors;
        EXPECT_FALSE(run.errors.empty()) << c.what << ": no message";
        EXPECT_TRUE(run.rows.empty()) << c.what << ": the game ran";
    }
}

// ---------------------------------------------------------------------------------------------
// A level played from its code plays exactly as its pack plays it, pass for pass, until it is
// cleared: the pack then goes on to its next level, the code's pack of one to the end screen. The
// trace's level column alone differs, a code's level being the first of its own pack.

// What driftle-replay --level-code prints for level number of pack, without its line end.
std::string LevelCodeOf(const std::string& pack, int number) {
    const std::string out = testing_support::WriteTempFile("codes/" + std::to_string(number) + ".txt", "");
    const std::string command = Quoted(DRIFTLE_REPLAY_BIN) + " --level-code " + Quoted(pack) + " --level " +
                                std::to_string(number) + " >" + Quoted(out);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string code = ReadAll(out);
    EXPECT_FALSE(code.empty());
    EXPECT_EQ(code.back(), '\n');
    code.pop_back();
    return code;
}

// The trace's lines with the level column left out.
std::vector<std::string> LinesWithoutLevel(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields = SplitCsv(line);
        fields.erase(fields.begin() + 2);
        std::string joined;
        for (const std::string& field : fields) {
            joined += (joined.empty() ? "" : ",") + field;
        }
        lines.push_back(joined);
    }
    return lines;
}

TEST(CodeReplay, ACommittedReplayPlaysItsLevelFromItsCodeAsFromItsPack) {
    const std::string own = std::string(DRIFTLE_ASSET_DIR) + "/maps.txt";
    const struct {
        std::string script;
        std::string pack;
        int level;
    } cases[] = {
        {"level1.txt", own, 1},
        {"mended/level1.txt", own, 1},
        {"more/level02.txt", PackFile("more"), 2},
        {"more/level05.txt", PackFile("more"), 5},
        {"more/level09.txt", PackFile("more"), 9},
        {"gales/level04.txt", PackFile("gales"), 4},
        {"gales/level12.txt", PackFile("gales"), 12},
    };
    for (const auto& c : cases) {
        const std::string code = LevelCodeOf(c.pack, c.level);
        const ReplayRun run = RunReplay(Replay(c.script), {"--code", code});
        ASSERT_EQ(run.status, 0) << c.script << ": " << run.errors;
        // The pass that clears the level, the code's only one, shows the end screen.
        long cleared = -1;
        for (const Row& row : run.rows) {
            if (row.state == STATE_END_SCREEN) {
                cleared = row.frame;
                break;
            }
            EXPECT_EQ(row.level, 0) << c.script;
        }
        ASSERT_GT(cleared, 0) << c.script << ": the level is never cleared";
        const ReplayRun packRun =
            RunReplay(Replay(c.script), {"--maps", c.pack, "--level", std::to_string(c.level)});
        const Row& packRow = RowAt(packRun, cleared);
        EXPECT_TRUE(packRow.state == STATE_END_SCREEN || packRow.level == c.level) << c.script;
        std::string expected = Replay(c.script);
        expected.replace(expected.size() - 4, 4, ".trace.csv");
        const std::vector<std::string> want = LinesWithoutLevel(expected);
        const std::vector<std::string> got = LinesWithoutLevel(run.directory + "/trace.csv");
        ASSERT_GT(want.size(), static_cast<std::size_t>(cleared)) << c.script;
        ASSERT_GT(got.size(), static_cast<std::size_t>(cleared)) << c.script;
        // The header, then a row a pass up to the clear.
        for (std::size_t i = 0; i <= static_cast<std::size_t>(cleared); ++i) {
            ASSERT_EQ(got[i], want[i]) << c.script << ": the trace's line " << i + 1 << " differs";
        }
    }
}

TEST(CodeReplay, ACodeWithOneCharacterChangedIsRefused) {
    const std::string code = LevelCodeOf(std::string(DRIFTLE_ASSET_DIR) + "/maps.txt", 2);
    for (const std::size_t at : {std::size_t{0}, code.size() / 2, code.size() - 1}) {
        std::string changed = code;
        changed[at] = changed[at] == 'A' ? 'B' : 'A';
        const ReplayRun run = RunReplay(Replay("level2.txt"), {"--code", changed});
        EXPECT_EQ(run.status, 2) << changed;
        EXPECT_NE(run.errors.find("--code: the level code does not match its check"), std::string::npos)
            << run.errors;
        EXPECT_TRUE(run.rows.empty()) << "a refused code plays no pass";
    }
    const ReplayRun both = RunReplay(Replay("level2.txt"), {"--code", code, "--maps", PackFile("more")});
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.errors.find("takes no --maps"), std::string::npos) << both.errors;
}

}  // namespace
