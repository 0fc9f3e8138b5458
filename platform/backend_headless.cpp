// The headless backend: no display, an offscreen software renderer of the client size, keys and
// clicks fed by the program, and a clock that follows the pass number.
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/backend.h"
#include "platform/headless.h"

namespace {

struct Headless {
    BYTE keys[256] = {};
    bool focused = true;
    std::int64_t pass = 0;
    bool failHal = false;
    bool failRef = false;
    bool failInput = false;
    headless::Picture picture;
    bool capture = true;
    std::function<void()> pumpHook;
    int presents = 0;
    std::vector<std::string> shown;
};

Headless& Self() {
    static Headless self;
    return self;
}

crt::Time64 StartTime() {
    static const crt::Time64 start = static_cast<crt::Time64>(std::time(nullptr));
    return start;
}

}  // namespace

namespace platform::backend {

bool OpenWindow(WindowObject&) {
    return true;
}
void HideWindow(WindowObject&) {}
void PumpEvents(std::deque<MSG>&) {
    if (Self().pumpHook) {
        Self().pumpHook();
    }
}
bool HasKeyboardFocus(const WindowObject&) {
    return Self().focused;
}
void ReadKeys(BYTE keys[256]) {
    std::memcpy(keys, Self().keys, 256);
}
bool InputFails() {
    return Self().failInput;
}
bool DeviceFails(bool accelerated) {
    return accelerated ? Self().failHal : Self().failRef;
}

std::shared_ptr<RenderContext> CreateRenderer(WindowObject& w, bool) {
    auto context = std::make_shared<RenderContext>();
    context->target = SDL_CreateRGBSurfaceWithFormat(0, w.width, w.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (context->target == nullptr) {
        return nullptr;
    }
    context->renderer = SDL_CreateSoftwareRenderer(context->target);
    if (context->renderer == nullptr) {
        return nullptr;
    }
    return context;
}

void Present(RenderContext& context) {
    SDL_RenderFlush(context.renderer);
    ++Self().presents;
    if (!Self().capture) {
        return;
    }
    SDL_Surface* surface = context.target;
    headless::Picture& picture = Self().picture;
    picture.width = surface->w;
    picture.height = surface->h;
    picture.pixels.resize(static_cast<std::size_t>(surface->w) * surface->h);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        std::memcpy(&picture.pixels[static_cast<std::size_t>(y) * surface->w],
                    static_cast<const Uint8*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                    static_cast<std::size_t>(surface->w) * 4);
    }
    SDL_UnlockSurface(surface);
}

crt::Time64 Now() {
    return StartTime() + Self().pass / 60;
}

void ShowMessage(WindowObject*, const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    Self().shown.push_back(std::string(caption) + ": " + text);
}

void Shutdown() {
    SDL_Quit();
}

}  // namespace platform::backend

namespace headless {

void SetKey(BYTE code, bool down) {
    Self().keys[code] = down ? 0x80 : 0x00;
}
void ReleaseAllKeys() {
    std::memset(Self().keys, 0, sizeof Self().keys);
}
void SetFocus(bool focused) {
    Self().focused = focused;
}

void PostClick(HWND window, int x, int y) {
    PostMessageA(window, WM_LBUTTONDOWN, 0x0001,
                 MAKELPARAM(static_cast<WORD>(x & 0xFFFF), static_cast<WORD>(y & 0xFFFF)));
}

void PostClose(HWND window) {
    PostMessageA(window, WM_CLOSE, 0, 0);
}

void SetMessagePumpHook(std::function<void()> hook) {
    Self().pumpHook = std::move(hook);
}

void SetPass(std::int64_t pass) {
    Self().pass = pass < 0 ? 0 : pass;
}
std::int64_t StartSeconds() {
    return StartTime();
}

void FailDevices(bool hal, bool ref) {
    Self().failHal = hal;
    Self().failRef = ref;
}
void FailInput(bool fail) {
    Self().failInput = fail;
}

const Picture& PresentedPicture() {
    return Self().picture;
}
void SetPictureCapture(bool capture) {
    Self().capture = capture;
}

int PresentCount() {
    return Self().presents;
}

bool SavePicturePng(const Picture& picture, const std::string& path) {
    if (picture.pixels.empty()) {
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.pixels.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

const std::vector<std::string>& MessagesShown() {
    return Self().shown;
}

}  // namespace headless
