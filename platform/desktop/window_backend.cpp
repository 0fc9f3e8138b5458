// The real-window backend: the SDL window itself, its icon, the wall clock, and a present that
// holds the loop at 60 passes per second.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/desktop/window_backend.h"
#include "platform/desktop/window_passes.h"
#include "platform/pacer.h"

namespace {

// Freed only once the renderer that draws into it is gone.
platform::OutlivesRenderer<SDL_Window, SDL_DestroyWindow> window;

struct SteadyClock final : platform::Pacer::Clock {
    double Seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    // A plain sleep wakes within a few hundredths of a millisecond: no need to spin.
    void Sleep(double seconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

SteadyClock& TheClock() {
    static SteadyClock clock;
    return clock;
}

platform::Pacer& ThePacer() {
    static platform::Pacer pacer(TheClock());
    return pacer;
}

// The icon the window system shows for the window. The file gets the checks every image of the game
// gets before it is decoded; one that fails them leaves the window system's own icon, and a warning.
void SetIcon(const std::string& path) {
    std::string error;
    const platform::DecodedPng icon = platform::DecodePng(path, 1u << 20, error);
    if (!icon) {
        std::fprintf(stderr, "driftle: warning: the window icon %s %s\n", path.c_str(), error.c_str());
        return;
    }
    SDL_SetWindowIcon(window.get(), icon.get());  // SDL keeps its own copy of the pixels
}

}  // namespace

namespace platform::windowed {

SDL_Window* Window() {
    return window.get();
}

void PacerStartsAtNextPass() {
    windowed::PacerWaits();
}

}  // namespace platform::windowed

namespace platform::backend {

bool OpenWindow(const std::string& title, int x, int y, int width, int height, const std::string& iconPath) {
    if (window) {
        SDL_ShowWindow(window.get());
        return true;
    }
    // Only drivers that show a window: left to itself SDL would fall back to an invisible
    // offscreen one when there is no display, and the game would run unseen.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    }
    // The window class (X11) and app id (Wayland) name driftle.desktop, which is how a desktop finds
    // the game's icon and name for the window. SDL 2.26 reads these from the environment only, not as
    // hints; a value the player set is kept.
    setenv("SDL_VIDEO_X11_WMCLASS", "driftle", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "driftle", 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Driftle");
    // The close box is one request: without this SDL follows it with a quit request of its own, which
    // the level editor, that asks twice before dropping unsaved changes, would take for a second.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The signals that ask the game to end come to it as requests, which the level editor answers by
    // keeping its unsaved edits before it ends.
    CatchTerminateSignals();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(
            stderr,
            "driftle: cannot open a window: %s\n"
            "driftle: the game needs a graphical display (run it in a desktop session, or set DISPLAY).\n",
            SDL_GetError());
        return false;
    }
    // A screen too small for the window and its frame gets it scaled down to fit, centred.
    SDL_Rect usable;
    constexpr int kFrame = 40;  // about what a title bar and borders take
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (usable.w < width || usable.h < height + kFrame)) {
        const double scale =
            std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h - kFrame) / height);
        const int w = static_cast<int>(width * scale);
        const int h = static_cast<int>(height * scale);
        x = usable.x + (usable.w - w) / 2;
        y = usable.y + (usable.h - kFrame - h) / 2;
        width = w;
        height = h;
    }
    window.Reset(SDL_CreateWindow(title.c_str(), x, y, width, height,
                                  SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        std::fprintf(stderr, "driftle: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    if (!iconPath.empty()) {
        SetIcon(iconPath);
    }
    SDL_RaiseWindow(window.get());
    return true;
}

void HideWindow() {
    if (window) {
        SDL_HideWindow(window.get());
    }
}

// SDL itself is never shut down: the display and GL libraries it loaded stay mapped until the
// process ends, which gains nothing to undo at exit and lets the leak checker name their leftovers.
void DestroyWindow() {
    window.Reset();
}

// The pass clock counts this; the first pass of a new renderer starts the pacer's 60 a second.
void BeginPass() {
    windowed::CountPass(ThePacer(), TheClock().Seconds());
}

}  // namespace platform::backend

namespace platform {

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
    // Minimised, nothing would be seen: no frame, and none counted as skipped.
    return CanDraw() && ThePacer().FrameWanted();
}

void EndFrame() {
    if (CanDraw() && screen.frameBegun) {
        ClearWhatIsNotCovered(nullptr);  // a frame that drew nothing is still cleared
        windowed::PresentFrame();
        ++screen.pictureNumber;
    }
    screen.frameBegun = false;
    // Minimised, the game still runs at its own speed: only the drawing stops.
    if (screen.renderer != nullptr && screen.windowOpen) {
        ThePacer().AfterPresent();
    }
}

PassStats Stats() {
    return windowed::StatsWith(ThePacer());
}

}  // namespace platform
