// The headless backend: no display, an offscreen software renderer of the client size, keys and
// clicks fed by the program, and a clock that follows the pass number.
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "platform/common/backend.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/key_names.h"

namespace {

struct Headless {
    platform::KeyboardPass keyboard;  // what is held, and the presses the next pass takes
    platform::Pointer pointer;
    int wheel = 0;                         // notches turned, not yet read by a pass
    std::vector<platform::Touch> touches;  // the fingers down
    std::vector<platform::Touch> touchesBegun;
    std::string clipboard;
    bool focused = true;
    std::int64_t pass = 0;
    bool failAccelerated = false;
    bool failSoftware = false;
    bool failKeyboard = false;
    bool rendererOffered = true;  // the player may choose the renderer, as on the desktop
    platform::OutlivesRenderer<SDL_Surface, SDL_FreeSurface> target;  // what the renderer draws into
    headless::Picture picture;
    bool capture = true;
    bool pictureCurrent = false;  // picture holds the last frame shown
    std::function<void()> pumpHook;
    int presents = 0;
    std::vector<std::string> shown;
};

Headless& Self() {
    static Headless self;
    return self;
}

std::int64_t StartTime() {
    static const std::int64_t start = static_cast<std::int64_t>(std::time(nullptr));
    return start;
}

// Taken when the program starts, as the game's global timers are built.
[[maybe_unused]] const std::int64_t kStartAtLoad = StartTime();

// As the window would queue it; a closed window queues nothing.
void Post(const platform::WindowEvent& event) {
    if (platform::screen.windowOpen) {
        platform::PendingEvents().push_back(event);
    }
}

}  // namespace

namespace platform::backend {

bool OpenWindow(const std::string&, int, int, int, int, const std::string&) {
    return true;
}
void HideWindow() {}
void DestroyWindow() {}

RendererPtr CreateRenderer(bool accelerated, bool, std::string& device, std::string& refused) {
    Headless& self = Self();
    if (accelerated ? self.failAccelerated : self.failSoftware) {
        refused = std::string("no ") + (accelerated ? "accelerated" : "software") + " renderer could be made";
        return nullptr;
    }
    device = "headless";
    self.target.Reset(
        SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!self.target) {
        return nullptr;
    }
    RendererPtr renderer(SDL_CreateSoftwareRenderer(self.target.get()));
    if (!renderer) {
        self.target.Reset();
    }
    return renderer;
}

void FrameBegins() {}

void RendererDestroyed() {
    Self().target.Reset();
}

// The program sets the pass the clock reads (headless::SetPass), and nothing paces the loop.
void BeginPass() {}

void PumpEvents(std::deque<WindowEvent>&) {
    if (Self().pumpHook) {
        Self().pumpHook();
    }
}

bool HasKeyboardFocus() {
    return Self().focused;
}

KeyboardPass TakeKeyboard() {
    KeyboardPass& keyboard = Self().keyboard;
    KeyboardPass taken = keyboard;
    keyboard.presses.clear();
    keyboard.text.clear();
    keyboard.lost = false;
    SamplePad();  // a test sets the pad's controls between passes only
    return taken;
}

void ReadPointer(Pointer& pointer) {
    pointer = Self().pointer;
}

int TakeWheel() {
    return std::exchange(Self().wheel, 0);
}

void TakeTouches(std::vector<Touch>& held, std::vector<Touch>& begun) {
    held = Self().touches;
    begun = std::exchange(Self().touchesBegun, {});
}

void SetClipboard(const std::string& text) {
    Self().clipboard = text;
}

std::string Clipboard() {
    return Self().clipboard;
}

}  // namespace platform::backend

namespace platform {

// The headless clock always counts passes.
void UsePassClock() {}
// Fed by a script or a test, the headless backend runs as fast as it is fed, at any speed.
void SetSpeed(int) {}

// Headless frames are always of the game's own size; fullscreen is only remembered.
namespace {
bool fullscreen = false;
}
void SetFullscreen(bool on) {
    fullscreen = on;
}
bool Fullscreen() {
    return fullscreen;
}
void SetIntegerScaling(bool) {}
PictureScale ScalingNow() {
    return ScaleFor(screen.width, screen.height, screen.width, screen.height, false, true);
}
void OpenWhereLeft(const std::optional<WindowPlace>&) {}
std::optional<WindowPlace> PlaceToKeep() {
    return std::nullopt;
}

bool OpenKeyboard() {
    screen.keyboardOpen = screen.windowOpen && !Self().failKeyboard;
    return screen.keyboardOpen;
}

// Replays and tests draw every frame, the same on every machine.
bool FrameWanted() {
    return true;
}

void EndFrame() {
    Headless& self = Self();
    const bool begun = std::exchange(screen.frameBegun, false);
    if (!CanDraw()) {
        return;
    }
    if (begun) {
        ClearWhatIsNotCovered(nullptr);  // a frame that drew nothing is still cleared
        SDL_RenderFlush(screen.renderer);
        ++self.presents;
        ++screen.pictureNumber;
        self.pictureCurrent = false;
    }
    // A pass that drew nothing leaves the last frame shown, which the picture then still holds:
    // taken from the target when the frame it shows went by uncaptured.
    if (!self.capture || self.pictureCurrent) {
        return;
    }
    self.pictureCurrent = true;
    const SDL_Surface& surface = *self.target.get();
    self.picture.width = surface.w;
    self.picture.height = surface.h;
    self.picture.pixels.resize(static_cast<std::size_t>(surface.w) * surface.h);
    SDL_ConvertPixels(surface.w, surface.h, SDL_PIXELFORMAT_ARGB8888, surface.pixels, surface.pitch,
                      SDL_PIXELFORMAT_ARGB8888, self.picture.pixels.data(), surface.w * 4);
}

std::int64_t WallSeconds() {
    return StartTime() + Self().pass / PASSES_PER_SECOND;
}

// The headless clock counts the pass it is told already: this is that pass.
void SetClockPass(std::int64_t pass) {
    if (pass >= 0) {
        headless::SetPass(pass);
    }
}
// The headless clock has no time between passes, and it skips no frame.
PassStats Stats() {
    PassStats stats;
    stats.framesDrawn = Self().presents;
    return stats;
}

bool ProgramMayEnd() {
    return true;  // as the desktop's, which the replay program stands for
}

bool RendererMayBeChosen() {
    return Self().rendererOffered;
}

void ShowError(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    Self().shown.push_back(caption + ": " + text);
}

}  // namespace platform

namespace headless {

void SetKey(std::string_view name, bool down) {
    const int code = platform::KeyCode(name);
    platform::KeyboardPass& keyboard = Self().keyboard;
    if (code >= 0 && down && !keyboard.held.Has(code)) {
        keyboard.presses.push_back(PressOf(name, platform::ModifiersHeld(keyboard.held)));
    }
    keyboard.held.Set(code, down);
}
void HoldKey(std::string_view name, bool held) {
    Self().keyboard.held.Set(platform::KeyCode(name), held);
}
void PressKey(std::string_view name, Modifiers modifiers) {
    if (platform::KeyCode(name) >= 0) {
        Self().keyboard.presses.push_back(PressOf(name, modifiers));
    }
}
KeyPress PressOf(std::string_view name, Modifiers modifiers) {
    const int code = platform::KeyCode(name);
    return KeyPress{code, platform::UsKeyCharacter(code), modifiers};
}
void ReleaseAllKeys() {
    Self().keyboard = platform::KeyboardPass();
}
void DiscardPendingEvents() {
    platform::PendingEvents().clear();
}
void SetFocus(bool focused) {
    Self().focused = focused;
}

void SetPointer(int x, int y, bool leftDown, bool inside, bool rightDown) {
    Self().pointer = platform::Pointer{inside, x, y, leftDown, rightDown};
}

void Touch(std::int64_t id, int x, int y, bool down) {
    std::vector<platform::Touch>& touches = Self().touches;
    const auto at = std::find_if(touches.begin(), touches.end(),
                                 [id](const platform::Touch& touch) { return touch.id == id; });
    if (!down) {
        if (at != touches.end()) {
            touches.erase(at);
        }
        return;
    }
    if (at != touches.end()) {
        *at = platform::Touch{id, x, y};
    } else {
        touches.push_back(platform::Touch{id, x, y});
        Self().touchesBegun.push_back(touches.back());
    }
}

void TypeText(std::string_view text) {
    Self().keyboard.text += text;
}

void TurnWheel(int notches) {
    Self().wheel += notches;
}

void PostClick(int x, int y) {
    Post(platform::WindowEvent{platform::WindowEvent::Kind::Click, x & 0xFFFF, y & 0xFFFF});
}
void PostRightClick(int x, int y) {
    Post(platform::WindowEvent{platform::WindowEvent::Kind::RightClick, x & 0xFFFF, y & 0xFFFF});
}
void PostClose() {
    Post(platform::WindowEvent{platform::WindowEvent::Kind::Close, 0, 0});
}
void PostFocusLost() {
    Post(platform::WindowEvent{platform::WindowEvent::Kind::FocusLost, 0, 0});
    // As the window's: nothing pressed before is the game's any more.
    Self().keyboard.presses.clear();
    Self().keyboard.lost = true;
}
void SetShown(bool shown) {
    if (shown && !platform::screen.windowShown) {
        ++platform::screen.pictureNumber;  // as the window's own shown again
    }
    platform::screen.windowShown = shown;
}

void SetEventPumpHook(std::function<void()> hook) {
    Self().pumpHook = std::move(hook);
}

void SetPass(std::int64_t pass) {
    Self().pass = pass < 0 ? 0 : pass;
}
std::int64_t Pass() {
    return Self().pass;
}
std::int64_t StartSeconds() {
    return StartTime();
}

void FailRenderers(bool accelerated, bool software) {
    Self().failAccelerated = accelerated;
    Self().failSoftware = software;
}
void FallBehind(const std::string& why) {
    platform::ReplaceWithSoftware(why);
}
void FailKeyboard(bool fail) {
    Self().failKeyboard = fail;
}
void OfferRendererChoice(bool offered) {
    Self().rendererOffered = offered;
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

namespace {

// A stream that appends what is written to bytes, and can only be written; none when SDL cannot
// allocate one.
platform::RWopsPtr AppendingTo(std::string& bytes) {
    platform::RWopsPtr stream(SDL_AllocRW());
    if (!stream) {
        return stream;
    }
    // Every call is filled in first: SDL allocates the stream uninitialised, and its owner closes it.
    stream->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    stream->size = [](SDL_RWops*) -> Sint64 { return -1; };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->hidden.unknown.data1 = &bytes;
    stream->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    stream->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    return stream;
}

}  // namespace

bool SavePicturePng(const Picture& picture, const std::string& path, std::string& error) {
    if (picture.pixels.empty()) {
        error = "no picture was presented";
        return false;
    }
    const platform::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.pixels.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_ARGB8888));
    // Encoded in memory first, so that the file is written, and its every failure seen, in one place.
    std::string png;
    const platform::RWopsPtr out = AppendingTo(png);
    if (!surface || !out) {
        error = SDL_GetError();
        return false;
    }
    if (IMG_SavePNG_RW(surface.get(), out.get(), 0) != 0) {
        error = IMG_GetError();
        return false;
    }
    return platform::WriteWholeFile(path, png, error);
}

const std::vector<std::string>& ErrorsShown() {
    return Self().shown;
}

}  // namespace headless

namespace headless {
namespace {

struct VirtualPad {
    int device = -1;
    platform::JoystickPtr joystick;  // held to set its controls
};

VirtualPad& Pad() {
    static VirtualPad pad;
    return pad;
}

}  // namespace

bool PlugInPad() {
    VirtualPad& pad = Pad();
    if (pad.joystick || !platform::OpenPads()) {
        return pad.joystick != nullptr;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Driftle test pad";
    pad.device = SDL_JoystickAttachVirtualEx(&desc);
    pad.joystick.reset(pad.device >= 0 ? SDL_JoystickOpen(pad.device) : nullptr);
    if (!pad.joystick && pad.device >= 0) {
        SDL_JoystickDetachVirtual(pad.device);
    }
    return pad.joystick != nullptr;
}

void UnplugPad() {
    VirtualPad& pad = Pad();
    if (!pad.joystick) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad.joystick.get());
    pad.joystick.reset();
    // The device index may have moved since it was plugged in; the instance names it for good.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    pad.device = -1;
}

void SetPadControl(PadControl control, bool held) {
    constexpr SDL_GameControllerButton kButtons[] = {SDL_CONTROLLER_BUTTON_A,
                                                     SDL_CONTROLLER_BUTTON_START,
                                                     SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                     SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                     SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                     SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                     SDL_CONTROLLER_BUTTON_B,
                                                     SDL_CONTROLLER_BUTTON_X,
                                                     SDL_CONTROLLER_BUTTON_Y,
                                                     SDL_CONTROLLER_BUTTON_BACK,
                                                     SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                     SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
    if (SDL_Joystick* const joystick = Pad().joystick.get()) {
        SDL_JoystickSetVirtualButton(joystick, kButtons[static_cast<int>(control)], held ? 1 : 0);
    }
}

void SetPadStick(int x, int y) {
    if (SDL_Joystick* const joystick = Pad().joystick.get()) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
    }
}

void SetPadAimStick(int x, int y) {
    if (SDL_Joystick* const joystick = Pad().joystick.get()) {
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, static_cast<Sint16>(x));
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, static_cast<Sint16>(y));
    }
}

}  // namespace headless
