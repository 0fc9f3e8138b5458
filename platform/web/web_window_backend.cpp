// The browser's backend: the SDL window is the page's canvas, and the main loop gives the browser
// its turn at the end of every pass (ASYNCIFY unwinds the game's loop there and winds it back on
// the next timer), so the game's own loop runs unchanged.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/desktop/window_backend.h"
#include "platform/desktop/window_passes.h"
#include "platform/pacer.h"

namespace {

platform::OutlivesRenderer<SDL_Window, SDL_DestroyWindow> window;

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
    windowed::CountPass(ThePacer(), TheClock().Seconds());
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
    return windowed::StatsWith(ThePacer());
}

}  // namespace platform
