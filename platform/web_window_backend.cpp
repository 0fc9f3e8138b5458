// The browser's backend: the SDL window is the page's canvas, and the main loop gives the browser
// its turn at the end of every pass (ASYNCIFY unwinds the game's loop there and winds it back on
// the next timer), so the game's own loop runs unchanged.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/pacer.h"
#include "platform/window_backend.h"

namespace {

platform::OutlivesRenderer<SDL_Window, SDL_DestroyWindow> window;
bool pacerWaits = false;
std::int64_t passesBegun = 0;
bool passClock = false;
std::int64_t clockPass = -1;  // the pass set for the clock; -1 while none is

// The browser's clock; a sleep hands the page back to the browser until it is over.
struct BrowserClock final : platform::Pacer::Clock {
    bool slept = false;
    double Seconds() override { return emscripten_get_now() / 1000.0; }
    void Sleep(double seconds) override {
        emscripten_sleep(static_cast<unsigned>(std::max(0.0, std::floor(seconds * 1000.0))));
        slept = true;
    }
};

BrowserClock& TheClock() {
    static BrowserClock clock;
    return clock;
}

platform::Pacer& ThePacer() {
    static platform::Pacer pacer(TheClock());
    return pacer;
}

// The time between passes for --stats: milliseconds to the hundredth, up to a second.
struct PassIntervals {
    std::vector<std::int64_t> counts = std::vector<std::int64_t>(100001);
    std::int64_t passes = 0;
    double first = 0;
    double last = 0;
    double longest = 0;

    void PassBegins(double now) {
        if (passes > 0) {
            const double interval = now - last;
            ++counts[static_cast<std::size_t>(std::min(interval / 1e-5, 100000.0))];
            longest = std::max(longest, interval);
        } else {
            first = now;
        }
        last = now;
        ++passes;
    }
    double Percentile(double fraction) const {
        const std::int64_t intervals = passes - 1;
        if (intervals <= 0) {
            return 0;
        }
        const auto rank = std::max<std::int64_t>(
            static_cast<std::int64_t>(std::ceil(fraction * static_cast<double>(intervals))), 1);
        std::int64_t seen = 0;
        for (std::size_t bin = 0; bin < counts.size(); ++bin) {
            seen += counts[bin];
            if (seen >= rank) {
                return std::min(static_cast<double>(bin + 1) * 1e-5, longest) * 1000;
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

SDL_Window* Window() {
    return window.get();
}

void PacerStartsAtNextPass() {
    pacerWaits = true;
}

}  // namespace platform::windowed

namespace platform::backend {

// The page sizes the canvas (the whole of the browser's window) and the game letterboxes its
// picture into it as it does into a desktop window of any size. The page has its own icon.
bool OpenWindow(const std::string& title, int x, int y, int width, int height, const std::string&) {
    if (window) {
        SDL_ShowWindow(window.get());
        return true;
    }
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "driftle: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    window.Reset(
        SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE));
    if (!window) {
        std::fprintf(stderr, "driftle: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void HideWindow() {
    if (window) {
        SDL_HideWindow(window.get());
    }
}

void DestroyWindow() {
    window.Reset();
}

void BeginPass() {
    ++passesBegun;
    if (pacerWaits) {
        pacerWaits = false;
        ThePacer().Start();
    }
    Intervals().PassBegins(TheClock().Seconds());
}

}  // namespace platform::backend

namespace platform {

// The browser's own fullscreen, of the canvas alone, between the same black bars.
void SetFullscreen(bool on) {
    if (window) {
        SDL_SetWindowFullscreen(window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        ++screen.pictureNumber;
    }
}

bool Fullscreen() {
    return window && (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool FrameWanted() {
    return CanDraw() && ThePacer().FrameWanted();
}

void EndFrame() {
    if (CanDraw() && screen.frameBegun) {
        ClearWhatIsNotCovered(nullptr);
        windowed::PresentFrame();
        ++screen.pictureNumber;
    }
    screen.frameBegun = false;
    BrowserClock& clock = TheClock();
    clock.slept = false;
    if (screen.renderer != nullptr && screen.windowOpen) {
        ThePacer().AfterPresent();
    }
    // The page shows a frame, and hears a key, only while the browser has its turn: every pass
    // gives it one, even one that is late.
    if (!clock.slept) {
        emscripten_sleep(0);
    }
}

PassStats Stats() {
    const PassIntervals& intervals = Intervals();
    PassStats stats;
    stats.passes = intervals.passes;
    stats.seconds = intervals.last - intervals.first;
    stats.framesDrawn = ThePacer().FramesDrawn();
    stats.framesSkipped = ThePacer().FramesSkipped();
    stats.p50 = intervals.Percentile(0.50);
    stats.p99 = intervals.Percentile(0.99);
    stats.max = intervals.longest * 1000;
    return stats;
}

std::int64_t WallSeconds() {
    static const std::int64_t startSeconds = static_cast<std::int64_t>(std::time(nullptr));
    if (clockPass >= 0) {
        return startSeconds + clockPass / PASSES_PER_SECOND;
    }
    if (passClock) {
        return startSeconds + std::max<std::int64_t>(passesBegun - 1, 0) / PASSES_PER_SECOND;
    }
    return static_cast<std::int64_t>(std::time(nullptr));
}

void UsePassClock() {
    passClock = true;
}

void SetClockPass(std::int64_t pass) {
    clockPass = pass < 0 ? -1 : pass;
}

}  // namespace platform
