// The real-window backend, on the desktop and in the browser: the SDL window itself, and a present
// that holds the loop at 60 passes per second on the side's own clock.
#include <cstdio>
#include <string>

#include "platform/desktop/window_backend.h"
#include "platform/desktop/window_passes.h"
#include "platform/pacer.h"
#include "platform/renderer_trial.h"

namespace {

// Freed only once the renderer that draws into it is gone.
platform::OutlivesRenderer<SDL_Window, SDL_DestroyWindow> window;

platform::Pacer& ThePacer() {
    static platform::Pacer pacer(platform::windowed::Clock());
    return pacer;
}

// The accelerated renderer the game took by itself, on trial: should it fall behind, the software
// one takes its place. Not a smaller picture on the accelerated one instead: the software renderer
// shows the picture at the same size (see Letterbox, window_scaling.cpp), and it is known to hold 60
// a second at 3840x2160 on a CPU alone, where a GPU that falls behind drawing the game's picture may
// fall behind copying a smaller one too.
bool judged = false;
platform::RendererTrial trial;
platform::RendererTrial::Verdict verdict = platform::RendererTrial::Verdict::Judging;

std::optional<platform::WindowPlace> placeLeft;  // where to open
std::optional<platform::WindowPlace> placeSeen;  // where the window last was, neither full nor small
std::optional<platform::WindowPlace> placeFirstSeen;
bool placeLeftRefused = false;

// The window's place, read while it has one of its own: fullscreen it has the display's, maximised
// the desktop's, and neither is what it returns to.
void NotePlace() {
#ifndef __EMSCRIPTEN__
    constexpr Uint32 kNotOwn =
        SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;
    if (window && (SDL_GetWindowFlags(window.get()) & kNotOwn) == 0) {
        platform::WindowPlace place;
        SDL_GetWindowPosition(window.get(), &place.x, &place.y);
        SDL_GetWindowSize(window.get(), &place.width, &place.height);
        // A window manager puts a new window's frame where it is asked, not its client area: the
        // frame's corner is kept, or each start would move it down by the title bar.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window.get(), &top, &left, &bottom, &right) == 0) {
            place.x -= left;
            place.y -= top;
        }
        placeSeen = place;
        if (!placeFirstSeen) {
            placeFirstSeen = place;
        }
    }
#endif
}

void JudgeRenderer() {
    using Verdict = platform::RendererTrial::Verdict;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(platform::screen.renderer, &width, &height);
    const Verdict now = trial.After(ThePacer().FramesDrawn(), ThePacer().FramesSkipped(), width, height);
    if (now == verdict) {
        return;
    }
    verdict = now;
    const std::string skipped =
        std::to_string(trial.Skipped()) + " of " + std::to_string(trial.Judged()) + " frames skipped";
    if (now == Verdict::KeptUp) {
        platform::RendererNow().why = "taken by itself; it kept up: " + skipped;
    } else if (now == Verdict::FellBehind) {
        judged = false;
        // Between two frames: the next is the software renderer's, and its images are loaded again
        // within the pass.
        platform::ReplaceWithSoftware("the accelerated one, " + platform::RendererNow().device +
                                      ", fell behind: " + skipped);
    }
}

}  // namespace

namespace platform::windowed {

SDL_Window* Window() {
    return window.get();
}

const std::optional<WindowPlace>& PlaceLeft() {
    return placeLeft;
}

void PlaceLeftRefused() {
    placeLeftRefused = true;
}

void PacerStartsAtNextPass() {
    windowed::PacerWaits();
}

void JudgeFrames(bool judge) {
    judged = judge;
    trial = RendererTrial(ThePacer().FramesDrawn() + ThePacer().FramesSkipped());
    verdict = RendererTrial::Verdict::Judging;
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

void SetPacerSpeed(int percent) {
    ThePacer().SetSpeed(percent);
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

void SetClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        std::fprintf(stderr, "driftle: the clipboard takes no text: %s\n", SDL_GetError());
    }
}

std::string Clipboard() {
    // SDL gives an empty text of its own when the clipboard holds none, to be freed as well.
    char* const held = SDL_GetClipboardText();
    std::string text = held != nullptr ? held : "";
    SDL_free(held);
    return text;
}

// The pass clock counts this; the first pass of a new renderer starts the pacer's 60 a second.
void BeginPass() {
    windowed::CountPass(ThePacer(), windowed::Clock().Seconds());
    NotePlace();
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

void OpenWhereLeft(const std::optional<WindowPlace>& kept) {
    placeLeft = kept;
}

std::optional<WindowPlace> PlaceToKeep() {
    NotePlace();
    return placeLeftRefused || placeSeen != placeFirstSeen ? placeSeen : std::nullopt;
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
        if (judged) {
            JudgeRenderer();
        }
    }
    windowed::Clock().PassEnds();
}

PassStats Stats() {
    return windowed::StatsWith(ThePacer());
}

}  // namespace platform
