// Counting a window's passes, their intervals, and the clock that reads them.
#include "platform/desktop/window_passes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

bool pacerWaits = false;       // a renderer was made and its first pass has not begun
std::int64_t passesBegun = 0;  // while the window was open, counted as each began
bool passClock = false;
std::int64_t clockPass = -1;  // the pass set for the clock; -1 while none is
// A game slower than 60 passes a second (SetSpeed) reads game time: from slowReading, as read when
// the speed came down at passesBegun slowFrom, a second every 60 passes. Back at full speed, the wall
// clock moved on by wallShift, so that the game's clock neither jumps nor runs back.
int speed = platform::FULL_SPEED;
std::int64_t slowReading = 0;
std::int64_t slowFrom = 0;
std::int64_t wallShift = 0;

// The time from each pass's start to the next, for --stats: a count per 10 microseconds up to a
// second, so that an hour of play costs no more than a minute.
struct PassIntervals {
    static constexpr int BINS = 100000;
    static constexpr double BIN_SECONDS = 1e-5;
    std::vector<std::int64_t> counts = std::vector<std::int64_t>(BINS + 1);  // the last: a second or more
    std::int64_t passes = 0;
    double first = 0;
    double last = 0;
    double longest = 0;

    void PassBegins(double now) {
        if (passes > 0) {
            const double interval = now - last;
            const auto bin = static_cast<std::size_t>(std::min(interval / BIN_SECONDS, double{BINS}));
            ++counts[bin];
            longest = std::max(longest, interval);
        } else {
            first = now;
        }
        last = now;
        ++passes;
    }
    // Milliseconds, at the upper end of the interval's bin.
    double Percentile(double fraction) const {
        const std::int64_t intervals = passes - 1;
        if (intervals <= 0) {
            return 0;
        }
        const auto rank = static_cast<std::int64_t>(std::ceil(fraction * static_cast<double>(intervals)));
        std::int64_t seen = 0;
        for (std::size_t bin = 0; bin < counts.size(); ++bin) {
            seen += counts[bin];
            if (seen >= std::max<std::int64_t>(rank, 1)) {
                return std::min(static_cast<double>(bin + 1) * BIN_SECONDS, longest) * 1000;
            }
        }
        return longest * 1000;
    }
};

PassIntervals& Intervals() {
    static PassIntervals intervals;
    return intervals;
}

}  // namespace

namespace platform::windowed {

void PacerWaits() {
    pacerWaits = true;
}

void CountPass(Pacer& pacer, double now) {
    ++passesBegun;
    if (pacerWaits) {
        pacerWaits = false;
        pacer.Start();
    }
    Intervals().PassBegins(now);
}

PassStats StatsWith(const Pacer& pacer) {
    const PassIntervals& intervals = Intervals();
    PassStats stats;
    stats.passes = intervals.passes;
    stats.seconds = intervals.last - intervals.first;
    stats.framesDrawn = pacer.FramesDrawn();
    stats.framesSkipped = pacer.FramesSkipped();
    stats.p50 = intervals.Percentile(0.50);
    stats.p99 = intervals.Percentile(0.99);
    stats.max = intervals.longest * 1000;
    return stats;
}

}  // namespace platform::windowed

namespace platform {

std::int64_t WallSeconds() {
    // The first reading is made as the game's timers are built, before any pass.
    static const std::int64_t startSeconds = static_cast<std::int64_t>(std::time(nullptr));
    if (clockPass >= 0) {
        return startSeconds + clockPass / PASSES_PER_SECOND;
    }
    if (passClock) {
        return startSeconds + std::max<std::int64_t>(passesBegun - 1, 0) / PASSES_PER_SECOND;
    }
    if (speed < FULL_SPEED) {
        return slowReading + (passesBegun - slowFrom) / PASSES_PER_SECOND;
    }
    return static_cast<std::int64_t>(std::time(nullptr)) + wallShift;
}

void SetSpeed(int percent) {
    if (!IsSpeed(percent)) {
        return;
    }
    const std::int64_t reading = WallSeconds();
    if (percent < FULL_SPEED && speed == FULL_SPEED) {
        slowReading = reading;
        slowFrom = passesBegun;
    } else if (percent == FULL_SPEED && speed < FULL_SPEED) {
        wallShift = reading - static_cast<std::int64_t>(std::time(nullptr));
    }
    speed = percent;
    windowed::SetPacerSpeed(percent);
}

void UsePassClock() {
    passClock = true;
}

void SetClockPass(std::int64_t pass) {
    clockPass = pass < 0 ? -1 : pass;
}

}  // namespace platform
