// The real-window backend, on the desktop and in the browser: the SDL window itself, and a present
// that holds the loop at 60 passes per second on the side's own clock.
#include <cstdio>

#include "platform/desktop/window_backend.h"
#include "platform/desktop/window_passes.h"
#include "platform/pacer.h"

namespace {

// Freed only once the renderer that draws into it is gone.
platform::OutlivesRenderer<SDL_Window, SDL_DestroyWindow> window;

platform::Pacer& ThePacer() {
    static platform::Pacer pacer(platform::windowed::Clock());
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

bool ShownAgain() {
    if (window) {
        SDL_ShowWindow(window.get());
    }
    return static_cast<bool>(window);
}

bool StartVideo() {
    // The close box is one request: without this SDL follows it with a quit request of its own, which
    // the level editor, that asks twice before dropping unsaved changes, would take for a second.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "driftle: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool MakeWindow(const std::string& title, int x, int y, int width, int height, Uint32 flags) {
    window.Reset(SDL_CreateWindow(title.c_str(), x, y, width, height,
                                  SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | flags));
    if (!window) {
        std::fprintf(stderr, "driftle: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

RendererPtr MakeRenderer(bool accelerated) {
    return RendererPtr(
        window ? SDL_CreateRenderer(window.get(), -1,
                                    accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE)
               : nullptr);
}

}  // namespace platform::windowed

namespace platform::backend {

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

void RendererDestroyed() {
    windowed::ForgetScaledFrame();  // went with its renderer
}

// The pass clock counts this; the first pass of a new renderer starts the pacer's 60 a second.
void BeginPass() {
    windowed::CountPass(ThePacer(), windowed::Clock().Seconds());
}

}  // namespace platform::backend

namespace platform {

// On the desktop the window fills its screen; in the browser the canvas alone fills it. The
// picture stays between the same black bars.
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
    windowed::Clock().PassEnds();
}

PassStats Stats() {
    return windowed::StatsWith(ThePacer());
}

}  // namespace platform
