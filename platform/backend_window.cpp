// The real-window backend: an SDL window, its events turned into window messages, the physical
// keyboard, the wall clock, and a present that holds the loop at 60 passes per second.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/backend.h"
#include "platform/dinput.h"

namespace {

constexpr double kPassesPerSecond = 60.0;

// Every speed in the game is a distance per pass, so the loop must run at 60 passes per second on
// any display: vsync is asked for only on a 60 Hz display and trusted only while each 60 passes
// under it really take about a second (some drivers stop waiting, for example while the window is
// minimised); otherwise each pass is waited out against a steady deadline.
class Pacer {
public:
    void AfterPresent(bool vsync) {
        const double now = Counter();
        if (vsync && trustVsync_) {
            if (vsyncFrames_++ == 0) {
                vsyncStart_ = now;
            }
            if (vsyncFrames_ == 61) {
                trustVsync_ = (now - vsyncStart_) / Frequency() >= 0.9;
                vsyncFrames_ = 0;
            }
            if (trustVsync_) {
                return;
            }
        }
        Limit(now);
    }

private:
    static double Frequency() { return static_cast<double>(SDL_GetPerformanceFrequency()); }
    static double Counter() { return static_cast<double>(SDL_GetPerformanceCounter()); }

    void Limit(double now) {
        const double period = Frequency() / kPassesPerSecond;
        if (deadline_ == 0) {
            deadline_ = now + period;
            return;
        }
        while (now < deadline_) {
            if ((deadline_ - now) / Frequency() > 0.002) {
                SDL_Delay(1);
            }
            now = Counter();
        }
        deadline_ += period;
        if (now > deadline_) {
            deadline_ = now + period;  // more than a pass behind: start afresh rather than rush
        }
    }

    double deadline_ = 0;
    bool trustVsync_ = true;
    int vsyncFrames_ = 0;
    double vsyncStart_ = 0;
};

Pacer& ThePacer() {
    static Pacer pacer;
    return pacer;
}

HWND WindowOf(Uint32 id) {
    for (const auto& window : platform::GetState().windows) {
        if (window->sdlWindow != nullptr && SDL_GetWindowID(window->sdlWindow) == id && !window->destroyed) {
            return window.get();
        }
    }
    return nullptr;
}

WORD ClientCoordinate(Sint32 v) {
    return static_cast<WORD>(v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v));
}

}  // namespace

namespace platform::backend {

bool OpenWindow(WindowObject& w) {
    // Only drivers that show a window: left to itself SDL would fall back to an invisible
    // offscreen one when there is no display, and the game would run unseen.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(
            stderr,
            "driftle: cannot open a window: %s\n"
            "driftle: the game needs a graphical display (run it in a desktop session, or set DISPLAY).\n",
            SDL_GetError());
        return false;
    }
    Uint32 flags = (w.style & WS_VISIBLE) != 0 ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if ((w.style & WS_THICKFRAME) != 0) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    w.sdlWindow = SDL_CreateWindow(w.title.c_str(), w.x, w.y, w.width, w.height, flags);
    if (w.sdlWindow == nullptr) {
        std::fprintf(stderr, "driftle: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    SDL_RaiseWindow(w.sdlWindow);
    return true;
}

void HideWindow(WindowObject& w) {
    if (w.sdlWindow != nullptr) {
        SDL_HideWindow(w.sdlWindow);
    }
}

void PumpEvents(std::deque<MSG>& queue) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            if (HWND window = WindowOf(event.button.windowID)) {
                queue.push_back(
                    MSG{window, WM_LBUTTONDOWN, 0x0001,
                        MAKELPARAM(ClientCoordinate(event.button.x), ClientCoordinate(event.button.y)),
                        event.button.timestamp, POINT{event.button.x, event.button.y}});
            }
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
            if (HWND window = WindowOf(event.window.windowID)) {
                queue.push_back(MSG{window, WM_CLOSE, 0, 0, event.window.timestamp, POINT{0, 0}});
            }
        } else if (event.type == SDL_QUIT) {
            // Asked to quit from outside (a signal, the session ending): close every window.
            for (const auto& window : platform::GetState().windows) {
                if (!window->destroyed) {
                    queue.push_back(MSG{window.get(), WM_CLOSE, 0, 0, event.quit.timestamp, POINT{0, 0}});
                }
            }
        }
    }
}

bool HasKeyboardFocus(const WindowObject& w) {
    return w.sdlWindow != nullptr && SDL_GetKeyboardFocus() == w.sdlWindow;
}

void ReadKeys(BYTE keys[256]) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int i = 0; i < 256; ++i) {
        keys[i] = 0;
    }
    for (int scancode = 0; scancode < count; ++scancode) {
        if (state[scancode] != 0) {
            if (const BYTE code = DikFromScancode(scancode)) {
                keys[code] = 0x80;
            }
        }
    }
}

bool InputFails() {
    return false;
}
bool DeviceFails(bool) {
    return false;
}

std::shared_ptr<RenderContext> CreateRenderer(WindowObject& w, bool accelerated) {
    if (w.sdlWindow == nullptr) {
        return nullptr;
    }
    SDL_DisplayMode mode;
    const bool sixtyHertz = SDL_GetWindowDisplayMode(w.sdlWindow, &mode) == 0 && mode.refresh_rate >= 59 &&
                            mode.refresh_rate <= 61;
    Uint32 flags = accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
    if (accelerated && sixtyHertz) {
        flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    auto context = std::make_shared<RenderContext>();
    context->renderer = SDL_CreateRenderer(w.sdlWindow, -1, flags);
    if (context->renderer == nullptr) {
        return nullptr;
    }
    SDL_RendererInfo info;
    context->vsync =
        SDL_GetRendererInfo(context->renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return context;
}

void Present(RenderContext& context) {
    SDL_RenderPresent(context.renderer);
    ThePacer().AfterPresent(context.vsync);
}

crt::Time64 Now() {
    return static_cast<crt::Time64>(std::time(nullptr));
}

void ShowMessage(WindowObject* owner, const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text,
                             owner != nullptr ? owner->sdlWindow : nullptr);
}

// The display and GL libraries SDL loaded stay mapped until the process ends: unloading them here
// gains nothing at exit and would leave the leak checker unable to tell whose leftovers it sees.
void Shutdown() {}

}  // namespace platform::backend
