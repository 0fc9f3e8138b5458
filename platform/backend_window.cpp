// The real-window backend: an SDL window and its events, the physical keyboard, the wall clock,
// and a present that holds the loop at 60 passes per second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/backend.h"
#include "platform/pacer.h"

namespace {

SDL_Window* window = nullptr;
bool pacerWaits = false;  // a renderer was made and its first pass has not begun

struct SteadyClock final : platform::Pacer::Clock {
    double Seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    // A plain sleep wakes within a few hundredths of a millisecond: no need to spin.
    void Sleep(double seconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

platform::Pacer& ThePacer() {
    static SteadyClock clock;
    static platform::Pacer pacer(clock);
    return pacer;
}

// The keys the game reads, by their place on the keyboard whatever its layout.
constexpr struct {
    SDL_Scancode scancode;
    Key key;
} kKeys[] = {{SDL_SCANCODE_A, KEY_A}, {SDL_SCANCODE_D, KEY_D},          {SDL_SCANCODE_W, KEY_W},
             {SDL_SCANCODE_S, KEY_S}, {SDL_SCANCODE_RETURN, KEY_ENTER}, {SDL_SCANCODE_ESCAPE, KEY_ESCAPE}};

int ClientCoordinate(Sint32 v) {
    return v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v);
}

// Whether an OpenGL renderer runs on a software rasteriser: Mesa's llvmpipe, softpipe or swrast.
bool IsEmulatedGpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name =
        getString != nullptr ? reinterpret_cast<const char*>(getString(0x1F01)) : nullptr;  // GL_RENDERER
    return name != nullptr &&
           (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
            std::strstr(name, "swrast") != nullptr || std::strstr(name, "Software Rasterizer") != nullptr);
}

bool IsOurs(Uint32 windowId) {
    return window != nullptr && SDL_GetWindowID(window) == windowId;
}

}  // namespace

namespace platform::backend {

bool OpenWindow(const std::string& title, int x, int y, int width, int height) {
    if (window != nullptr) {
        SDL_ShowWindow(window);
        return true;
    }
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
    window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        std::fprintf(stderr, "driftle: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    SDL_RaiseWindow(window);
    return true;
}

void HideWindow() {
    if (window != nullptr) {
        SDL_HideWindow(window);
    }
}

// SDL itself is never shut down: the display and GL libraries it loaded stay mapped until the
// process ends, which gains nothing to undo at exit and lets the leak checker name their leftovers.
void DestroyWindow() {
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

SDL_Renderer* CreateRenderer(bool accelerated, bool acceptEmulated) {
    // Left to itself SDL shows a software renderer's frames through an OpenGL texture, which on a
    // machine without a GPU is the very rasteriser the software renderer stands in for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, accelerated ? "1" : "0");
    SDL_Renderer* renderer =
        window != nullptr
            ? SDL_CreateRenderer(window, -1, accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE)
            : nullptr;
    if (renderer != nullptr && accelerated && !acceptEmulated && IsEmulatedGpu(renderer)) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    pacerWaits = true;
    return renderer;
}

void RendererDestroyed() {}

void PumpEvents(std::deque<WindowEvent>& pending) {
    // Every pass starts here: the first pass of a new renderer starts the pacer's 60 a second.
    if (pacerWaits) {
        pacerWaits = false;
        ThePacer().Start();
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
            IsOurs(event.button.windowID)) {
            pending.push_back(WindowEvent{WindowEvent::Kind::Click, ClientCoordinate(event.button.x),
                                          ClientCoordinate(event.button.y)});
        } else if ((event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                    IsOurs(event.window.windowID)) ||
                   event.type == SDL_QUIT) {
            // The close box, or a request to quit from outside (a signal, the session ending).
            pending.push_back(WindowEvent{WindowEvent::Kind::Close, 0, 0});
        } else if (event.type == SDL_WINDOWEVENT && IsOurs(event.window.windowID)) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    pending.push_back(WindowEvent{WindowEvent::Kind::FocusLost, 0, 0});
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    screen.windowShown = false;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    screen.windowShown = true;
                    break;
                default:
                    break;
            }
        }
    }
}

bool HasKeyboardFocus() {
    return window != nullptr && SDL_GetKeyboardFocus() == window;
}

void ReadKeys(KeyboardState& keys) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (const auto& entry : kKeys) {
        if (entry.scancode < count && state[entry.scancode] != 0) {
            keys[entry.key] = 0x80;
        }
    }
}

}  // namespace platform::backend

namespace platform {

bool OpenKeyboard() {
    screen.keyboardOpen = screen.windowOpen;
    return screen.keyboardOpen;
}

void ShowError(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), window);
}

void EndFrame() {
    if (CanDraw()) {
        ClearWhatIsNotCovered(nullptr);  // a frame that drew nothing is still cleared
        SDL_RenderPresent(screen.renderer);
    }
    // Minimised, the game still runs at its own speed: only the drawing stops.
    if (screen.renderer != nullptr && screen.windowOpen) {
        ThePacer().AfterPresent();
    }
}

std::int64_t WallSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace platform
