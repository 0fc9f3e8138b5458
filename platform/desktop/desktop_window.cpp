// The desktop's side of the window backend: the steady clock the passes are paced on, and a window
// of the desktop's own, with its class, its icon and a size that fits the screen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/desktop/window_backend.h"
#include "platform/translate.h"

namespace {

struct SteadyClock final : platform::windowed::PassClock {
    double Seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    // A plain sleep wakes within a few hundredths of a millisecond: no need to spin.
    void Sleep(double seconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

// The icon the window system shows for the window. The file gets the checks every image of the game
// gets before it is decoded; one that fails them leaves the window system's own icon, and a warning.
void SetIcon(const std::string& path) {
    std::string error;
    const platform::DecodedPng icon = platform::DecodePng(path, 1u << 20, error);
    if (!icon) {
        std::fprintf(stderr, "driftle: warning: the window icon %s %s\n", path.c_str(), error.c_str());
        return;
    }
    SDL_SetWindowIcon(platform::windowed::Window(), icon.get());  // SDL keeps its own copy of the pixels
}

// A screen too small for the window and its frame gets it scaled down to fit, centred.
void FitToScreen(int& x, int& y, int& width, int& height) {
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
}

// The bounds of every display attached now, the first the primary one.
std::vector<platform::WindowPlace> Displays() {
    std::vector<platform::WindowPlace> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0) {
            displays.push_back(platform::WindowPlace{bounds.x, bounds.y, bounds.w, bounds.h});
        }
    }
    return displays;
}

}  // namespace

namespace platform::windowed {

PassClock& Clock() {
    static SteadyClock clock;
    return clock;
}

}  // namespace platform::windowed

namespace platform {

bool ProgramMayEnd() {
    return true;
}

bool RendererMayBeChosen() {
    return true;
}

}  // namespace platform

namespace platform::backend {

bool OpenWindow(const std::string& title, int x, int y, int width, int height, const std::string& iconPath) {
    if (windowed::ShownAgain()) {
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
    // The signals that ask the game to end come to it as requests, which the level editor answers by
    // keeping its unsaved edits before it ends.
    CatchTerminateSignals();
    if (!windowed::StartVideo()) {
        std::fprintf(
            stderr,
            "driftle: the game needs a graphical display (run it in a desktop session, or set DISPLAY).\n");
        return false;
    }
    // Where it was left, if that is on a display still; a place that is not, or that is damaged,
    // gives the first size, centred.
    const std::optional<WindowPlace>& left = windowed::PlaceLeft();
    const WindowOpening opening = OpeningOf(left, Displays());
    if (opening.kept) {
        x = opening.place.x;
        y = opening.place.y;
        width = opening.place.width;
        height = opening.place.height;
    } else {
        if (left) {
            std::fprintf(stderr, "driftle: %s\n",
                         Tr("the window's last place is on no display attached now: it opens centred"));
            x = SDL_WINDOWPOS_CENTERED;
            y = SDL_WINDOWPOS_CENTERED;
            windowed::PlaceLeftRefused();
        }
        FitToScreen(x, y, width, height);
    }
    if (!windowed::MakeWindow(title, x, y, width, height, SDL_WINDOW_ALLOW_HIGHDPI)) {
        return false;
    }
    if (!iconPath.empty()) {
        SetIcon(iconPath);
    }
    SDL_RaiseWindow(windowed::Window());
    return true;
}

}  // namespace platform::backend
