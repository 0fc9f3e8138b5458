// One simulated hour of the real game on the headless backend, through every game state again and
// again: passes per second and memory over its first and last minute, so a leak or a slow-down shows.
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <span>
#include <string>

#include "game/asset_directory.h"
#include "game/game_keys.h"
#include "game/game_screen.h"
#include "platform/headless/headless.h"
#include "tests/game_probe.h"
#include "ui/counted.h"

namespace {

// The game the benchmark plays, made once.
Game& TheGame() {
    static Game game;
    return game;
}

constexpr std::int64_t kMinute = std::int64_t{60} * 60;  // passes: 60 make one second of game time
constexpr std::int64_t kHour = 60 * kMinute;

// One scripted input, at a pass counted from the start of its step.
struct Input {
    enum class Kind { Down, Up, Click };
    std::int64_t at;
    Kind kind;
    Key key;
    int x;
    int y;
};

constexpr Input Down(std::int64_t at, Key key) {
    return {at, Input::Kind::Down, key, 0, 0};
}
constexpr Input Up(std::int64_t at, Key key) {
    return {at, Input::Kind::Up, key, 0, 0};
}
constexpr Input Click(std::int64_t at, int x, int y) {
    return {at, Input::Kind::Click, KEY_A, x, y};
}

// The solutions of tests/replays, counted from the level's first pass of play.
constexpr Input kLevel1[] = {Down(4, KEY_D),   Up(74, KEY_D),        Down(74, KEY_W),     Up(104, KEY_W),
                             Down(104, KEY_D), Click(144, 544, 703), Click(145, 544, 503)};
constexpr Input kLevel2[] = {Down(4, KEY_D),       Up(118, KEY_D),       Click(120, 700, 450),
                             Click(121, 700, 250), Down(146, KEY_A),     Up(203, KEY_A),
                             Click(205, 416, 447), Click(206, 416, 247), Down(284, KEY_A)};
constexpr Input kLevel3[] = {Down(94, KEY_D),      Up(221, KEY_D),       Click(223, 766, 514),
                             Click(224, 766, 314), Down(232, KEY_A),     Up(250, KEY_A),
                             Click(252, 676, 380), Click(253, 676, 180), Down(324, KEY_A)};
constexpr std::span<const Input> kSolutions[3] = {kLevel1, kLevel2, kLevel3};
// The slowest solution takes 440 passes; one still going after this is stuck.
constexpr std::int64_t kSolveDeadline = 600;

// S and W move the selection to Exit and back to Start; Enter starts a game.
constexpr Input kMainMenu[] = {Down(10, KEY_S), Up(13, KEY_S), Down(30, KEY_W), Up(33, KEY_W),
                               Down(50, KEY_ENTER)};
// Walking about the floor by the start, with a hop and a held jump, and a fan blowing along the
// floor toward the left wall: nothing here reaches a flag.
constexpr Input kWander[] = {Down(0, KEY_D),       Up(30, KEY_D),       Down(40, KEY_W),  Up(45, KEY_W),
                             Down(90, KEY_A),      Up(120, KEY_A),      Down(130, KEY_W), Up(200, KEY_W),
                             Click(300, 240, 650), Click(301, 200, 650)};
constexpr std::int64_t kWanderPeriod = 480;
// Escape pauses; S and W move the selection off Resume and back, for resuming with Escape leaves it
// where it is and the next pause's S must land on Restart, not on Exit.
constexpr Input kPauseAndResume[] = {Down(0, KEY_ESCAPE),  Up(3, KEY_ESCAPE), Down(20, KEY_S),
                                     Up(23, KEY_S),        Down(40, KEY_W),   Up(43, KEY_W),
                                     Down(60, KEY_ESCAPE), Up(63, KEY_ESCAPE)};
// Escape pauses; S selects Restart and Enter chooses it.
constexpr Input kPauseAndRestart[] = {Down(0, KEY_ESCAPE), Up(3, KEY_ESCAPE), Down(20, KEY_S), Up(23, KEY_S),
                                      Down(40, KEY_ENTER)};

// What ends a step, checked after every pass.
enum class Until {
    Passes,     // its length has run
    Playing,    // the game has left the main menu
    Restarted,  // the level has been restarted and is played again
    LevelDone,  // the level is finished (by force once the deadline is past)
    MainMenu,   // the end screen has given way to the main menu
};

struct Counts {
    int games = 0;
    int solved = 0;
    int forced = 0;
    int resumed = 0;
    int menuRestarts = 0;
    int runOuts = 0;
    int endScreens = 0;
};

struct Step {
    std::span<const Input> inputs;
    std::int64_t period;  // the inputs repeat with this period; 0 plays them once
    Until until;
    std::int64_t length = 0;       // for Until::Passes
    int Counts::*tally = nullptr;  // what its end counts
};

// Feeds the game its input pass by pass and moves through the steps of each level visit: the
// solution at once, or first a detour through the pause menu, or first a wait until the countdown
// runs out.
class Director {
public:
    explicit Director(std::int64_t totalPasses) : total_(totalPasses) { Begin(MAIN_MENU_STEP, 0); }

    void BeforePass(std::int64_t pass) {
        const std::int64_t age = pass - stepStart_;
        const Step& step = steps_.front();
        if (step.until == Until::LevelDone && age > kSolveDeadline) {
            GameProbe::CurrentLevel(TheGame()).finished =
                true;  // the level-finished step of this pass books it
            ++counts.forced;
            return;
        }
        const std::int64_t at = step.period > 0 ? age % step.period : age;
        for (const Input& input : step.inputs) {
            if (input.at != at) {
                continue;
            }
            switch (input.kind) {
                case Input::Kind::Down:
                    headless::SetKey(StartingKeyboardKey(input.key), true);
                    break;
                case Input::Kind::Up:
                    headless::SetKey(StartingKeyboardKey(input.key), false);
                    break;
                case Input::Kind::Click:
                    // Only with time left to aim it: a restart in between would leave the fan unaimed.
                    if (TheGame().Countdown().GetSeconds() > 5) {
                        headless::PostClick(input.x, input.y);
                    }
                    break;
            }
        }
    }

    void AfterPass(std::int64_t pass) {
        if (TheGame().State() == STATE_RESTART) {
            sawRestart_ = true;
        }
        const Step step = steps_.front();
        const bool levelDone =
            visiting_ && (TheGame().LevelIndex() != visitLevel_ || TheGame().State() == STATE_END_SCREEN);
        if (levelDone) {
            // Usually the solution's doing; a detour that stumbles onto the flag ends the visit too.
            if (step.until == Until::LevelDone && pass - stepStart_ <= kSolveDeadline) {
                ++counts.solved;
            }
            visiting_ = false;
            steps_.clear();
            if (TheGame().State() == STATE_END_SCREEN) {
                Begin({{}, 0, Until::MainMenu, 0, &Counts::endScreens}, pass + 1);
            } else {
                BeginVisit(pass + 1);
            }
            return;
        }
        bool done = false;
        switch (step.until) {
            case Until::Passes:
                done = pass - stepStart_ + 1 >= step.length;
                break;
            case Until::Playing:
                done = TheGame().State() == STATE_PLAYING;
                break;
            case Until::Restarted:
                done = sawRestart_ && TheGame().State() == STATE_PLAYING;
                break;
            case Until::LevelDone:
                break;
            case Until::MainMenu:
                done = TheGame().State() == STATE_MAIN_MENU;
                break;
        }
        if (!done) {
            return;
        }
        if (step.tally != nullptr) {
            ++(counts.*step.tally);
        }
        steps_.pop_front();
        if (!steps_.empty()) {
            Next(pass + 1);
        } else if (step.until == Until::MainMenu) {
            Begin(MAIN_MENU_STEP, pass + 1);
        } else {
            BeginVisit(pass + 1);  // the main menu's Enter: level 1
        }
    }

    Counts counts;

private:
    static constexpr Step MAIN_MENU_STEP{kMainMenu, 0, Until::Playing, 0, &Counts::games};

    void Begin(const Step& step, std::int64_t pass) {
        steps_ = {step};
        Next(pass);
    }

    // Every step starts with no key held, as a player's hands would.
    void Next(std::int64_t pass) {
        stepStart_ = pass;
        sawRestart_ = false;
        headless::ReleaseAllKeys();
    }

    void BeginVisit(std::int64_t pass) {
        visiting_ = true;
        visitLevel_ = TheGame().LevelIndex();
        const Step solve{kSolutions[TheGame().LevelIndex()], 0, Until::LevelDone};
        const Step wander{kWander, kWanderPeriod, Until::Passes, kWanderPeriod};
        // A wait for the countdown every quarter of an hour, never within the first or last minute, so
        // those two measure the same mix of play.
        if (pass >= nextRunOut_ && pass + (LEVEL_SECONDS + 10) * std::int64_t{60} <= total_ - kMinute) {
            nextRunOut_ = pass + 15 * kMinute;
            steps_ = {{kWander, kWanderPeriod, Until::Restarted, 0, &Counts::runOuts}, solve};
        } else if (visits_ % 2 == 1) {
            steps_ = {wander,
                      {kPauseAndResume, 0, Until::Passes, 70, &Counts::resumed},
                      wander,
                      {kPauseAndRestart, 0, Until::Restarted, 0, &Counts::menuRestarts},
                      solve};
        } else {
            steps_ = {solve};
        }
        ++visits_;
        Next(pass);
    }

    std::int64_t total_;
    std::deque<Step> steps_;
    std::int64_t stepStart_ = 0;
    bool sawRestart_ = false;
    bool visiting_ = false;
    std::int16_t visitLevel_ = 0;
    int visits_ = 0;
    std::int64_t nextRunOut_ = kMinute;
};

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
    std::int64_t total = kHour;
    if (argc > 1) {
        char* end = nullptr;
        total = std::strtoll(argv[1], &end, 10);
        if (argc > 2 || *end != '\0' || total < 1) {
            std::fprintf(stderr, "usage: driftle-soak [PASSES]   (default %lld, one simulated hour)\n",
                         static_cast<long long>(kHour));
            return 2;
        }
    }
    const std::int64_t window = total < kMinute ? total : kMinute;

    const std::string found = FindAssetDirectory();
    headless::SetPass(0);
    if (!UseAssetDirectory(found.empty() ? DRIFTLE_BENCH_ASSETS : found) ||
        !StartUp(TheGame(), WindowOptions{})) {
        std::fprintf(stderr, "driftle-soak: the game did not start\n");
        return 1;
    }
    headless::SetPictureCapture(false);

    using Clock = std::chrono::steady_clock;
    auto windowStart = Clock::now();
    auto rate = [&] {
        return static_cast<double>(window) /
               std::chrono::duration<double>(Clock::now() - windowStart).count();
    };
    double startMegabytes = 0;
    int startImages = 0;
    int startFonts = 0;

    Director director(total);
    for (std::int64_t pass = 0; pass < total; ++pass) {
        if (pass == total - window) {
            windowStart = Clock::now();
        }
        headless::SetPass(pass);
        director.BeforePass(pass);
        TheGame().Pass(platform::BeginPass());
        if (!TheGame().Running()) {
            std::fprintf(stderr, "driftle-soak: the game loop ended in pass %lld (state %u)\n",
                         static_cast<long long>(pass), static_cast<unsigned>(TheGame().State()));
            return 1;
        }
        director.AfterPass(pass);
        if (pass == window - 1) {
            startMegabytes = PeakMegabytes();
            startImages = headless::LiveImages();
            startFonts = headless::LiveFonts();
            std::printf("first minute: %8.0f passes per second, peak memory %.1f MB\n", rate(),
                        startMegabytes);
            std::fflush(stdout);
        }
    }
    std::printf("last minute:  %8.0f passes per second, peak memory %.1f MB (%.1f MB after the first)\n",
                rate(), PeakMegabytes(), startMegabytes);
    std::printf("images alive %d (%d after the first minute), fonts %d (%d)\n", headless::LiveImages(),
                startImages, headless::LiveFonts(), startFonts);
    const Counts& c = director.counts;
    const std::string counts = Counted(total, "pass", "passes") + ": " + Counted(c.games, "game") + ", " +
                               Counted(c.solved, "level") + " solved, " + std::to_string(c.forced) +
                               " finished by force, " + Counted(c.endScreens, "end screen") + ", " +
                               Counted(c.resumed, "pause") + " resumed, " +
                               Counted(c.menuRestarts, "restart") + " from the pause menu, " +
                               Counted(c.runOuts, "countdown") + " run out";
    std::printf("%s\n", counts.c_str());
    CloseGameWindow();
    return 0;
}
