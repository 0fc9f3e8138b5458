// The browser's side of the window backend: the SDL window is the page's canvas, and the main loop
// gives the browser its turn at the end of every pass (ASYNCIFY unwinds the game's loop there and
// winds it back on the next timer), so the game's own loop runs unchanged.
#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/window_backend.h"

namespace {

// The browser's clock; a sleep hands the page back to the browser until it is over.
struct BrowserClock final : platform::windowed::PassClock {
    bool slept = false;  // since the last pass ended
    double Seconds() override { return emscripten_get_now() / 1000.0; }
    void Sleep(double seconds) override {
        emscripten_sleep(static_cast<unsigned>(std::max(0.0, std::floor(seconds * 1000.0))));
        slept = true;
    }
    // The page shows a frame, and hears a key, only while the browser has its turn: every pass
    // gives it one, even one that is late.
    void PassEnds() override {
        if (!slept) {
            emscripten_sleep(0);
        }
        slept = false;
    }
};

}  // namespace

namespace platform::windowed {

PassClock& Clock() {
    static BrowserClock clock;
    return clock;
}

}  // namespace platform::windowed

namespace platform {

bool ProgramMayEnd() {
    return false;
}

bool RendererMayBeChosen() {
    return false;
}

}  // namespace platform

namespace platform::backend {

// The page sizes the canvas (the whole of the browser's window) and the game letterboxes its
// picture into it as it does into a desktop window of any size. The page has its own icon.
bool OpenWindow(const std::string& title, int x, int y, int width, int height, const std::string&) {
    return windowed::ShownAgain() ||
           (windowed::StartVideo() && windowed::MakeWindow(title, x, y, width, height, 0));
}

}  // namespace platform::backend
