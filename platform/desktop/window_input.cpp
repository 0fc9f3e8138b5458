// The real window's events and keys: clicks, the close box, the window's coming and going, the
// fullscreen keys, the keyboard's presses in order, and the keyboard and pad sampled once a pass.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/desktop/window_backend.h"

namespace {

platform::KeyboardPass keyboard;  // held as this pass was sampled, and pressed since the last
int wheelTurned = 0;              // notches since the last pass

// The fingers down, where SDL last put them (0 to 1 across the window), and those put down since
// the last pass, in game pixels.
struct Finger {
    SDL_FingerID id = 0;
    float x = 0;
    float y = 0;
};
std::vector<Finger> fingers;
std::vector<platform::Touch> fingersBegun;

// A finger's place in game pixels; false off the picture (on the bars around it).
bool TouchedPixel(float x, float y, platform::Touch& touch) {
    int width = 0, height = 0;
    SDL_GetWindowSize(platform::windowed::Window(), &width, &height);
    return platform::windowed::GamePixel(static_cast<Sint32>(x * static_cast<float>(width)),
                                         static_cast<Sint32>(y * static_cast<float>(height)), touch.x,
                                         touch.y);
}

void TakeFinger(const SDL_TouchFingerEvent& finger, Uint32 type) {
    const auto at = std::find_if(fingers.begin(), fingers.end(),
                                 [&finger](const Finger& held) { return held.id == finger.fingerId; });
    if (type == SDL_FINGERUP) {
        if (at != fingers.end()) {
            fingers.erase(at);
        }
        return;
    }
    if (at != fingers.end()) {
        at->x = finger.x;
        at->y = finger.y;
    } else {
        fingers.push_back(Finger{finger.fingerId, finger.x, finger.y});
    }
    platform::Touch touch{static_cast<std::int64_t>(finger.fingerId), 0, 0};
    if (type == SDL_FINGERDOWN && TouchedPixel(finger.x, finger.y, touch)) {
        fingersBegun.push_back(touch);
    }
}

Modifiers ModifiersOf(Uint16 mod) {
    return Modifiers{(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_ALT) != 0};
}

// The character the layout puts on the key, as SDL names the key by it: printable ones only.
char CharacterOf(SDL_Keycode key) {
    return key >= 0x20 && key < 0x7F ? static_cast<char>(key) : '\0';
}

// The keys and the pad as a pass begins: every read of the pass sees the same, as a replay of it
// will.
void SampleKeys() {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    keyboard.held = KeyboardState();
    for (int code = 0; code < count && code < KEYBOARD_CODES; ++code) {
        keyboard.held.Set(code, state[code] != 0);
    }
    platform::SamplePad();
}

bool IsOurs(Uint32 windowId) {
    SDL_Window* const window = platform::windowed::Window();
    return window != nullptr && SDL_GetWindowID(window) == windowId;
}

void ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(platform::windowed::Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    platform::SetFullscreen(!full);
}

}  // namespace

namespace platform::backend {

void PumpEvents(std::deque<WindowEvent>& pending) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    keyboard.presses.clear();
    keyboard.lost = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.which == SDL_TOUCH_MOUSEID) {
            // The mouse SDL makes of a finger moves the pointer, but its press is no click: the
            // finger's own touch says where it went down, and the game says what that does (a
            // click, or a control drawn under it).
        } else if (event.type == SDL_MOUSEBUTTONDOWN &&
                   (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) &&
                   IsOurs(event.button.windowID)) {
            int x = 0, y = 0;
            if (windowed::GamePixel(event.button.x, event.button.y, x, y)) {
                const auto kind = event.button.button == SDL_BUTTON_LEFT ? WindowEvent::Kind::Click
                                                                         : WindowEvent::Kind::RightClick;
                pending.push_back(WindowEvent{kind, x, y});
            }
        } else if ((event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION ||
                    event.type == SDL_FINGERUP) &&
                   platform::windowed::Window() != nullptr) {
            TakeFinger(event.tfinger, event.type);
        } else if (event.type == SDL_MOUSEWHEEL && IsOurs(event.wheel.windowID)) {
            // A wheel set to turn the other way says so: the notches are those the player turned.
            wheelTurned += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
                   (event.key.keysym.scancode == SDL_SCANCODE_F11 ||
                    (event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                     (event.key.keysym.mod & KMOD_ALT) != 0))) {
            ToggleFullscreen();
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && IsOurs(event.key.windowID)) {
            keyboard.presses.push_back(KeyPress{static_cast<int>(event.key.keysym.scancode),
                                                CharacterOf(event.key.keysym.sym),
                                                ModifiersOf(event.key.keysym.mod)});
        } else if (event.type == SDL_TEXTINPUT && IsOurs(event.text.windowID)) {
            keyboard.text += event.text.text;
        } else if ((event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                    IsOurs(event.window.windowID)) ||
                   event.type == SDL_QUIT) {
            // The close box, or a request to quit from outside (the session ending; signals come as
            // the pass's terminate).
            pending.push_back(WindowEvent{WindowEvent::Kind::Close, 0, 0});
        } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
            ++screen.targetsLost;  // what was drawn into textures is gone; layers are drawn again
        } else if (event.type == SDL_WINDOWEVENT && IsOurs(event.window.windowID)) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Nothing pressed before is the game's any more.
                    keyboard.presses.clear();
                    keyboard.text.clear();
                    keyboard.lost = true;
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
                    ++screen.pictureNumber;  // what the window showed may be gone
                    windowed::ForgetShownFrame();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    ++screen.pictureNumber;
                    windowed::ForgetShownFrame();
                    break;
                default:
                    break;
            }
        }
    }
    SampleKeys();
}

bool HasKeyboardFocus() {
    SDL_Window* const window = windowed::Window();
    return window != nullptr && SDL_GetKeyboardFocus() == window;
}

KeyboardPass TakeKeyboard() {
    KeyboardPass taken = std::move(keyboard);
    keyboard = KeyboardPass();
    return taken;
}

// The level editor's pointer: SDL's mouse state as of the last pump, through the click mapping.
void ReadPointer(Pointer& pointer) {
    int x = 0, y = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    pointer.leftDown = (buttons & SDL_BUTTON_LMASK) != 0;
    pointer.rightDown = (buttons & SDL_BUTTON_RMASK) != 0;
    SDL_Window* const window = windowed::Window();
    pointer.inside =
        window != nullptr && SDL_GetMouseFocus() == window && windowed::GamePixel(x, y, pointer.x, pointer.y);
}

int TakeWheel() {
    return std::exchange(wheelTurned, 0);
}

void TakeTouches(std::vector<Touch>& held, std::vector<Touch>& begun) {
    held.clear();
    for (const Finger& finger : fingers) {
        Touch touch{static_cast<std::int64_t>(finger.id), 0, 0};
        if (TouchedPixel(finger.x, finger.y, touch)) {
            held.push_back(touch);
        }
    }
    begun = std::exchange(fingersBegun, {});
}

}  // namespace platform::backend

namespace platform {

bool OpenKeyboard() {
    OpenPads();  // without one the keyboard still plays
    screen.keyboardOpen = screen.windowOpen;
    return screen.keyboardOpen;
}

}  // namespace platform
