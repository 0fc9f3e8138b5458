// The pacing rules, on a fake clock: 60 passes per second from the first pass whatever the present
// does, sleeping rather than watching the clock, a short hitch made up, and no rush after a stall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/pacer.h"

namespace {

constexpr double PERIOD = 1.0 / PASSES_PER_SECOND;
// Each look at the clock costs this much, so watching it until a deadline comes to an end.
constexpr double READ_STEP = 1e-5;

// Time moves only when the pacer sleeps or reads it, and when the simulated pass spends it.
struct FakeClock final : platform::Pacer::Clock {
    double now = 1000.0;
    int sleeps = 0;
    double Seconds() override {
        now += READ_STEP;
        return now;
    }
    void Sleep(double seconds) override {
        ++sleeps;
        now += seconds;
    }
};

// How long a present takes: returns at once, or (a vsync forced by the driver) waits for the next
// vertical blank of a display refreshing hertz times a second.
using Display = std::function<void(FakeClock&, int pass)>;

void Instant(FakeClock&, int) {}

Display Vblank(double hertz, int untilPass = 1 << 30) {
    return [=](FakeClock& clock, int pass) {
        if (pass <= untilPass) {
            clock.now = (std::floor(clock.now * hertz + 1e-9) + 1) / hertz;
        }
    };
}

struct Pass {
    double end;     // when AfterPresent returned
    double inside;  // time spent in AfterPresent
    int sleeps;     // sleeps in AfterPresent
};

// Runs passes 1, 2, ... of work(pass) seconds each, then a present and the pacer, until the clock
// has gone past the given time.
// speed(pass), when given, is set before that pass begins.
std::vector<Pass> RunPasses(const std::function<double(int)>& work, const Display& display, double seconds,
                            const std::function<int(int)>& speed = {}) {
    FakeClock clock;
    platform::Pacer pacer(clock);
    const double start = clock.now;
    std::vector<Pass> passes(1, Pass{start, 0, 0});  // pass 0: the start
    for (int pass = 1; clock.now < start + seconds && pass < 100000; ++pass) {
        if (speed) {
            pacer.SetSpeed(speed(pass));
        }
        clock.now += work(pass);
        display(clock, pass);
        const double before = clock.now;
        const int sleepsBefore = clock.sleeps;
        pacer.AfterPresent();
        passes.push_back(Pass{clock.now, clock.now - before, clock.sleeps - sleepsBefore});
    }
    return passes;
}

// Passes ending in the ten seconds after pass from ended.
int PassesInTenSecondsAfter(const std::vector<Pass>& passes, int from) {
    int count = 0;
    for (std::size_t i = from + 1; i < passes.size(); ++i) {
        count += passes[i].end <= passes[from].end + 10.0 ? 1 : 0;
    }
    return count;
}

std::function<double(int)> Work(double seconds) {
    return [=](int) { return seconds; };
}

TEST(Pacer, HoldsTheLoopAtSixtyPassesPerSecondFromTheFirstPass) {
    const struct {
        const char* name;
        std::function<double(int)> work;
        Display display;
    } cases[] = {
        {"no work", Work(0), Instant},
        {"5 ms of work", Work(0.005), Instant},
        {"work just under a pass", Work(0.016), Instant},
        // A pass late by less than a pass keeps the deadline steady: the next one makes up for it.
        {"work now 5 ms now 20 ms", [](int pass) { return pass % 2 == 0 ? 0.020 : 0.005; }, Instant},
        // The first pass uploads what it draws: the hitch is made up within the second.
        {"a first pass of 40 ms", [](int pass) { return pass == 1 ? 0.040 : 0.005; }, Instant},
        {"a present that waits for a 60 Hz display", Work(0.005), Vblank(60)},
        {"a present that waits for a display a shade fast", Work(0.005), Vblank(60.05)},
        {"a present that waits for a 120 Hz display", Work(0.001), Vblank(120)},
        // As when a driver stops waiting while the window is minimised.
        {"a present that stops waiting after 300 passes", Work(0.001), Vblank(60, 300)},
    };
    for (const auto& c : cases) {
        const std::vector<Pass> passes = RunPasses(c.work, c.display, 40.0);
        ASSERT_GT(passes.size(), 2000u) << c.name;
        for (int from : {0, 1, 300, 1000}) {
            EXPECT_NEAR(PassesInTenSecondsAfter(passes, from), 600, 1) << c.name << ", from pass " << from;
        }
        // Waiting is one sleep, never a watch of the clock.
        for (std::size_t i = 1; i < passes.size(); ++i) {
            ASSERT_LE(passes[i].sleeps, 1) << c.name << ", pass " << i;
        }
    }
}

// A slower game holds its own rate as steadily, from the pass it is set before; back at full speed,
// 60 again, with no rush to make up the passes it ran slower.
TEST(Pacer, HoldsTheSpeedChosenFromThePassItIsSetFor) {
    const struct {
        const char* name;
        std::function<int(int)> speed;
        std::function<double(int)> work;
        int from;    // the pass the ten seconds counted start after
        int passes;  // in them
    } cases[] = {
        {"50 % from the first pass", [](int) { return 50; }, Work(0.005), 0, 300},
        {"70 % from the first pass", [](int) { return 70; }, Work(0.005), 0, 420},
        {"90 % with work of nearly a pass at full speed", [](int) { return 90; }, Work(0.016), 0, 540},
        {"50 % with work of more than a pass at full speed", [](int) { return 50; }, Work(0.025), 0, 300},
        {"50 % set at pass 300", [](int pass) { return pass < 300 ? 100 : 50; }, Work(0.005), 300, 300},
        {"100 % again at pass 300", [](int pass) { return pass < 300 ? 50 : 100; }, Work(0.005), 300, 600},
    };
    for (const auto& c : cases) {
        const std::vector<Pass> passes = RunPasses(c.work, Instant, 40.0, c.speed);
        ASSERT_GT(passes.size(), static_cast<std::size_t>(c.from) + 1000) << c.name;
        EXPECT_NEAR(PassesInTenSecondsAfter(passes, c.from), c.passes, 1) << c.name;
    }
}

TEST(Pacer, APassMoreThanAPassLateStartsAfreshInsteadOfRushing) {
    const int stalled = 100;
    const std::vector<Pass> passes =
        RunPasses([](int pass) { return pass == stalled ? 0.100 : 0.005; }, Instant, 5.0);
    ASSERT_GT(passes.size(), static_cast<std::size_t>(stalled + 60));
    EXPECT_GE(passes[stalled].end - passes[stalled - 1].end, 0.100);
    // The pass after the stall gets a whole period of its own, and so does every one after it.
    for (int i = stalled + 1; i < stalled + 60; ++i) {
        EXPECT_NEAR(passes[i].end - passes[i - 1].end, PERIOD, 2 * READ_STEP) << "pass " << i;
    }
}

}  // namespace

namespace {

// Passes of work(pass) seconds of update each, then, when the pacer wants it, draw(pass) seconds of
// frame, then the pacer's wait, until the clock has gone past the given time.
struct DrawnRun {
    std::vector<Pass> passes;
    std::vector<bool> drawn;  // by pass, from 1
    long framesDrawn = 0;
    long framesSkipped = 0;
};

DrawnRun RunDrawnPasses(const std::function<double(int)>& work, const std::function<double(int)>& draw,
                        double seconds) {
    FakeClock clock;
    platform::Pacer pacer(clock);
    DrawnRun run;
    run.passes.push_back(Pass{clock.now, 0, 0});
    run.drawn.push_back(true);
    const double start = clock.now;
    for (int pass = 1; clock.now < start + seconds && pass < 100000; ++pass) {
        clock.now += work(pass);
        const bool wanted = pacer.FrameWanted();
        if (wanted) {
            clock.now += draw(pass);
        }
        pacer.AfterPresent();
        run.passes.push_back(Pass{clock.now, 0, 0});
        run.drawn.push_back(wanted);
    }
    run.framesDrawn = pacer.FramesDrawn();
    run.framesSkipped = pacer.FramesSkipped();
    return run;
}

int LongestSkippedRun(const std::vector<bool>& drawn) {
    int longest = 0;
    int run = 0;
    for (const bool frame : drawn) {
        run = frame ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(Pacer, APassBehindItsTimeSkipsItsFrameNeverItsUpdate) {
    const auto at = [](int when, double then, double otherwise) {
        return [=](int pass) { return pass == when ? then : otherwise; };
    };
    const struct {
        const char* name;
        std::function<double(int)> work;
        std::function<double(int)> draw;
        bool sixty;         // 60 updates a second held throughout
        long mostSkipped;   // frames skipped in the 25 seconds
        double leastDrawn;  // share of the frames drawn
    } cases[] = {
        {"on time", Work(0.001), Work(0.005), true, 0, 1.0},
        // One pass late by more than a pass is made up by those after it, frames and all.
        {"one late pass", at(100, 0.030, 0.001), Work(0.005), true, 0, 1.0},
        {"one slow frame", Work(0.001), at(100, 0.045, 0.005), true, 2, 0.99},
        // The pacer starts afresh after it; only the stalled pass's frame goes.
        {"a long stall", at(100, 0.500, 0.001), Work(0.005), true, 1, 0.99},
        // A frame dearer than a pass: most are drawn a little late, and some are skipped.
        {"frames of a pass and a half", Work(0.001), Work(0.025), true, 750, 0.5},
        {"frames of two and a half passes", Work(0.001), Work(0.040), true, 1125, 0.25},
        // Frames of six passes: after four skipped the fifth is drawn all the same, so the picture
        // moves on; the game cannot keep its speed then, but it still shows.
        {"bound reached", Work(0.001), Work(0.100), false, 1000000, 0.19},
    };
    for (const auto& c : cases) {
        const DrawnRun run = RunDrawnPasses(c.work, c.draw, 25.0);
        ASSERT_GT(run.passes.size(), 200u) << c.name;
        EXPECT_LE(LongestSkippedRun(run.drawn), platform::Pacer::MAX_FRAMES_SKIPPED) << c.name;
        EXPECT_LE(run.framesSkipped, c.mostSkipped) << c.name;
        EXPECT_EQ(run.framesDrawn + run.framesSkipped, static_cast<long>(run.passes.size()) - 1) << c.name;
        EXPECT_GE(static_cast<double>(run.framesDrawn) / static_cast<double>(run.passes.size() - 1),
                  c.leastDrawn)
            << c.name;
        if (c.sixty) {
            for (int from : {200, 600}) {  // after the hitch
                EXPECT_NEAR(PassesInTenSecondsAfter(run.passes, from), 600, 1)
                    << c.name << ", from pass " << from;
            }
        }
    }
}

// A renderer put in the place of a slow one: what its frames cost is learnt afresh, so the first
// passes after it draw their frames rather than skip them for what the old one's cost.
TEST(Pacer, ANewStartForgetsWhatFramesCost) {
    FakeClock clock;
    platform::Pacer pacer(clock);
    const auto passes = [&](int count, double draw) {
        std::vector<bool> drawn;
        for (int pass = 0; pass < count; ++pass) {
            clock.now += 0.001;
            drawn.push_back(pacer.FrameWanted());
            clock.now += drawn.back() ? draw : 0;
            pacer.AfterPresent();
        }
        return drawn;
    };
    const std::vector<bool> slow = passes(300, 0.080);
    ASSERT_GT(std::count(slow.begin(), slow.end(), false), 200) << "frames of five passes";
    pacer.Start();
    const std::vector<bool> fast = passes(60, 0.005);
    EXPECT_EQ(std::count(fast.begin(), fast.end(), false), 0) << "frames skipped after the new start";
}

}  // namespace
