// The real-window backend: an SDL window and its events, the physical keyboard, the wall clock,
// and a present that holds the loop at 60 passes per second.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/backend.h"
#include "platform/pacer.h"

namespace {

// Freed only once the renderer that draws into it is gone.
platform::OutlivesRenderer<SDL_Window, SDL_DestroyWindow> window;
bool pacerWaits = false;        // a renderer was made and its first pass has not begun
platform::Texture scaledFrame;  // the game's picture, when the window is not of its size
SDL_Rect shownAt{};             // where that picture lands in the window, in drawable pixels
KeySet passKeys;                // the keys held as this pass began
std::int64_t passesBegun = 0;   // while the window was open, counted as each began
bool passClock = false;

bool integerScaling = false;  // only whole multiples of the game's size, where one fits

// The largest rectangle of the game's proportions that fits the drawable, centred: black bars
// fill the rest. With integer scaling, the largest whole multiple; a drawable smaller than the
// game's size still gets the picture shrunk to fit, as no whole multiple does.
SDL_Rect Letterbox(int drawableWidth, int drawableHeight) {
    double scale = std::min(static_cast<double>(drawableWidth) / platform::screen.width,
                            static_cast<double>(drawableHeight) / platform::screen.height);
    if (integerScaling && scale >= 1.0) {
        scale = std::floor(scale);
    }
    const int w = static_cast<int>(platform::screen.width * scale + 0.5);
    const int h = static_cast<int>(platform::screen.height * scale + 0.5);
    return SDL_Rect{(drawableWidth - w) / 2, (drawableHeight - h) / 2, w, h};
}

void ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    platform::SetFullscreen(!full);
}

int ClientCoordinate(Sint32 v) {
    return v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v);
}

// A click in window points as a game pixel; false on the bars around a scaled picture.
bool GamePixel(Sint32 x, Sint32 y, int& gameX, int& gameY) {
    if (platform::screen.frameTarget == nullptr) {
        gameX = ClientCoordinate(x);
        gameY = ClientCoordinate(y);
        return true;
    }
    int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(window.get(), &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(platform::screen.renderer, &drawableWidth, &drawableHeight);
    const double px = static_cast<double>(x) * drawableWidth / std::max(windowWidth, 1);
    const double py = static_cast<double>(y) * drawableHeight / std::max(windowHeight, 1);
    const double gx = (px - shownAt.x) * platform::screen.width / std::max(shownAt.w, 1);
    const double gy = (py - shownAt.y) * platform::screen.height / std::max(shownAt.h, 1);
    if (gx < 0 || gy < 0 || gx >= platform::screen.width || gy >= platform::screen.height) {
        return false;
    }
    gameX = static_cast<int>(gx);
    gameY = static_cast<int>(gy);
    return true;
}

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

// The level editor's keys, apart from the game's own so that these never change what it reads.
// Its letters go by the letter the layout puts on a key (Y and Z trade places on some keyboards,
// and X is the start, Y the flag); the rest by their place.
constexpr struct {
    SDL_Scancode scancode;
    SDL_Keycode letter;  // 0 for a key taken by its place
    Key key;
} kEditorKeys[] = {{SDL_SCANCODE_1, 0, KEY_1},
                   {SDL_SCANCODE_2, 0, KEY_2},
                   {SDL_SCANCODE_3, 0, KEY_3},
                   {SDL_SCANCODE_4, 0, KEY_4},
                   {SDL_SCANCODE_5, 0, KEY_5},
                   {SDL_SCANCODE_UNKNOWN, SDLK_n, KEY_N},
                   {SDL_SCANCODE_UNKNOWN, SDLK_t, KEY_T},
                   {SDL_SCANCODE_UNKNOWN, SDLK_x, KEY_X},
                   {SDL_SCANCODE_UNKNOWN, SDLK_y, KEY_Y},
                   {SDL_SCANCODE_UNKNOWN, SDLK_z, KEY_Z},
                   {SDL_SCANCODE_F2, 0, KEY_F2},
                   {SDL_SCANCODE_PAGEUP, 0, KEY_PAGE_UP},
                   {SDL_SCANCODE_PAGEDOWN, 0, KEY_PAGE_DOWN},
                   {SDL_SCANCODE_LCTRL, 0, KEY_CTRL},
                   {SDL_SCANCODE_RCTRL, 0, KEY_CTRL}};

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

// The keys and the pad as a pass begins: every read of the pass sees the same, as a replay of it
// will.
void SampleKeys() {
    passKeys.Clear();
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (const auto& entry : kKeys) {
        if (entry.scancode < count && state[entry.scancode] != 0) {
            passKeys.Set(entry.key);
        }
    }
    for (const auto& entry : kEditorKeys) {  // the level editor's
        const SDL_Scancode scancode =
            entry.letter != 0 ? SDL_GetScancodeFromKey(entry.letter) : entry.scancode;
        if (scancode != SDL_SCANCODE_UNKNOWN && scancode < count && state[scancode] != 0) {
            passKeys.Set(entry.key);
        }
    }
    // Alt+Enter toggles fullscreen and nothing else: the game never sees that Enter.
    if ((SDL_GetModState() & KMOD_ALT) != 0) {
        passKeys.Set(KEY_ENTER, false);
    }
    platform::SamplePad();
}

bool IsOurs(Uint32 windowId) {
    return window && SDL_GetWindowID(window.get()) == windowId;
}

// The icon the window system shows for the window. The file gets the checks every image of the game
// gets before it is decoded; one that fails them leaves the window system's own icon, and a warning.
void SetIcon(const std::string& path) {
    std::string error;
    const platform::SurfacePtr icon = platform::DecodePng(path, 1u << 20, error);
    if (!icon) {
        std::fprintf(stderr, "driftle: warning: the window icon %s %s\n", path.c_str(), error.c_str());
        return;
    }
    SDL_SetWindowIcon(window.get(), icon.get());  // SDL keeps its own copy of the pixels
}

}  // namespace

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

SDL_Renderer* CreateRenderer(bool accelerated, bool acceptEmulated) {
    // Left to itself SDL shows a software renderer's frames through an OpenGL texture, which on a
    // machine without a GPU is the very rasteriser the software renderer stands in for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, accelerated ? "1" : "0");
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window.get(), -1,
                                    accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE)
               : nullptr;
    if (renderer != nullptr && accelerated && !acceptEmulated && IsEmulatedGpu(renderer)) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    pacerWaits = true;
    return renderer;
}

void RendererDestroyed() {
    scaledFrame = Texture();  // went with its renderer: let go, not freed
    screen.frameTarget = nullptr;
}

// The pass clock counts this; the first pass of a new renderer starts the pacer's 60 a second.
void BeginPass() {
    ++passesBegun;
    if (pacerWaits) {
        pacerWaits = false;
        ThePacer().Start();
    }
}

void PumpEvents(std::deque<WindowEvent>& pending) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
            IsOurs(event.button.windowID)) {
            int x = 0, y = 0;
            if (GamePixel(event.button.x, event.button.y, x, y)) {
                pending.push_back(WindowEvent{WindowEvent::Kind::Click, x, y});
            }
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
                   (event.key.keysym.scancode == SDL_SCANCODE_F11 ||
                    (event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                     (event.key.keysym.mod & KMOD_ALT) != 0))) {
            ToggleFullscreen();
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
    SampleKeys();
}

bool HasKeyboardFocus() {
    return window && SDL_GetKeyboardFocus() == window.get();
}

void ReadKeys(KeySet& keys) {
    keys = passKeys;
}

// The level editor's pointer: SDL's mouse state as of the last pump, through the click mapping.
void ReadPointer(Pointer& pointer) {
    int x = 0, y = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    pointer.leftDown = (buttons & SDL_BUTTON_LMASK) != 0;
    pointer.inside = window && SDL_GetMouseFocus() == window.get() && GamePixel(x, y, pointer.x, pointer.y);
}

void FrameBegins() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(screen.renderer, &w, &h);
    // A window of the game's own size is drawn straight into; any other gets the picture scaled.
    if (w == screen.width && h == screen.height) {
        screen.frameTarget = nullptr;
    } else {
        if (!scaledFrame) {
            scaledFrame = Texture(SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                    SDL_TEXTUREACCESS_TARGET, screen.width, screen.height));
        }
        screen.frameTarget = scaledFrame.get();
        shownAt = Letterbox(w, h);
    }
    SDL_SetRenderTarget(screen.renderer, screen.frameTarget);
}

}  // namespace platform::backend

namespace platform {

void SetIntegerScaling(bool on) {
    integerScaling = on;
}

void SetFullscreen(bool on) {
    if (window) {
        SDL_SetWindowFullscreen(window.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
}

bool OpenKeyboard() {
    OpenPads();  // without one the keyboard still plays
    screen.keyboardOpen = screen.windowOpen;
    return screen.keyboardOpen;
}

void ShowError(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), window.get());
}

void EndFrame() {
    if (CanDraw()) {
        ClearWhatIsNotCovered(nullptr);  // a frame that drew nothing is still cleared
        if (screen.frameTarget != nullptr) {
            // Sharp at whole multiples of the game's size, smooth in between; black bars around.
            SDL_SetRenderTarget(screen.renderer, nullptr);
            SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
            SDL_RenderClear(screen.renderer);
            const bool whole = shownAt.w % screen.width == 0 && shownAt.h % screen.height == 0;
            SDL_SetTextureScaleMode(screen.frameTarget, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(screen.frameTarget, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(screen.renderer, screen.frameTarget, nullptr, &shownAt);
        }
        SDL_RenderPresent(screen.renderer);
    }
    // Minimised, the game still runs at its own speed: only the drawing stops.
    if (screen.renderer != nullptr && screen.windowOpen) {
        ThePacer().AfterPresent();
    }
}

std::int64_t WallSeconds() {
    // The first reading is made as the game's timers are built, before any pass.
    static const std::int64_t startSeconds = static_cast<std::int64_t>(std::time(nullptr));
    if (passClock) {
        return startSeconds + std::max<std::int64_t>(passesBegun - 1, 0) / PASSES_PER_SECOND;
    }
    return static_cast<std::int64_t>(std::time(nullptr));
}

void UsePassClock() {
    passClock = true;
}

}  // namespace platform
