// The real window's events and keys: clicks, the close box, the window's coming and going, the
// fullscreen keys, and the keyboard and pad sampled once a pass, with the presses of the pass latched.
#include <utility>

#include "platform/desktop/window_backend.h"
#include "platform/key_bindings.h"
#include "platform/key_latch.h"

namespace {

KeySet passKeys;  // the keys held as this pass began, and those pressed since the last
platform::KeyLatch latch;
// The name of the first key pressed since the last pass (the settings screen binds it); empty for
// none.
std::string pressedName;
int wheelTurned = 0;  // notches since the last pass

// The level editor's keys, those of watching a run and of the other screens, apart from the game's own so
// that these never change what it reads. Its letters go by the letter the layout puts on a key (Y and Z trade
// places on some keyboards, and X is the start, Y the flag); the rest by their place.
constexpr struct {
    SDL_Scancode scancode;
    SDL_Keycode letter;  // 0 for a key taken by its place
    Key key;
} kEditorKeys[] = {{SDL_SCANCODE_1, 0, KEY_1},
                   {SDL_SCANCODE_2, 0, KEY_2},
                   {SDL_SCANCODE_3, 0, KEY_3},
                   {SDL_SCANCODE_4, 0, KEY_4},
                   {SDL_SCANCODE_5, 0, KEY_5},
                   {SDL_SCANCODE_UNKNOWN, SDLK_m, KEY_M},  // the sound, in every screen
                   {SDL_SCANCODE_UNKNOWN, SDLK_n, KEY_N},
                   {SDL_SCANCODE_UNKNOWN, SDLK_r, KEY_R},
                   {SDL_SCANCODE_UNKNOWN, SDLK_t, KEY_T},
                   {SDL_SCANCODE_UNKNOWN, SDLK_x, KEY_X},
                   {SDL_SCANCODE_UNKNOWN, SDLK_y, KEY_Y},
                   {SDL_SCANCODE_UNKNOWN, SDLK_z, KEY_Z},
                   {SDL_SCANCODE_F2, 0, KEY_F2},
                   {SDL_SCANCODE_DELETE, 0, KEY_DELETE},
                   {SDL_SCANCODE_PAGEUP, 0, KEY_PAGE_UP},
                   {SDL_SCANCODE_PAGEDOWN, 0, KEY_PAGE_DOWN},
                   {SDL_SCANCODE_LCTRL, 0, KEY_CTRL},
                   {SDL_SCANCODE_RCTRL, 0, KEY_CTRL},
                   {SDL_SCANCODE_UNKNOWN, SDLK_c, KEY_C},
                   {SDL_SCANCODE_UNKNOWN, SDLK_g, KEY_G},
                   {SDL_SCANCODE_UNKNOWN, SDLK_l, KEY_L},
                   {SDL_SCANCODE_UNKNOWN, SDLK_v, KEY_V},
                   {SDL_SCANCODE_UP, 0, KEY_UP},
                   {SDL_SCANCODE_DOWN, 0, KEY_DOWN},
                   {SDL_SCANCODE_LEFT, 0, KEY_LEFT},
                   // Watching a run; + also on the key it shares with = and on the keypad.
                   {SDL_SCANCODE_SPACE, 0, KEY_SPACE},
                   {SDL_SCANCODE_RIGHT, 0, KEY_RIGHT},
                   {SDL_SCANCODE_UNKNOWN, SDLK_PERIOD, KEY_PERIOD},
                   {SDL_SCANCODE_UNKNOWN, SDLK_MINUS, KEY_MINUS},
                   {SDL_SCANCODE_KP_MINUS, 0, KEY_MINUS},
                   {SDL_SCANCODE_UNKNOWN, SDLK_PLUS, KEY_PLUS},
                   {SDL_SCANCODE_EQUALS, 0, KEY_PLUS},
                   {SDL_SCANCODE_KP_PLUS, 0, KEY_PLUS},
                   {SDL_SCANCODE_UNKNOWN, SDLK_o, KEY_O},
                   {SDL_SCANCODE_BACKSPACE, 0, KEY_BACKSPACE},
                   {SDL_SCANCODE_LSHIFT, 0, KEY_SHIFT},
                   {SDL_SCANCODE_RSHIFT, 0, KEY_SHIFT},
                   {SDL_SCANCODE_LALT, 0, KEY_ALT},
                   {SDL_SCANCODE_RALT, 0, KEY_ALT}};

// The keys other than the game's own with the key each is read from (the editor's letters where the
// keyboard's layout has them; both Ctrl keys are one, and so are both Shift and both Alt keys).
template <typename Use>
void ForEachOtherKey(Use use) {
    for (const auto& entry : kEditorKeys) {
        const SDL_Scancode scancode =
            entry.letter != 0 ? SDL_GetScancodeFromKey(entry.letter) : entry.scancode;
        if (scancode != SDL_SCANCODE_UNKNOWN) {
            use(scancode, entry.key);
        }
    }
}

// Each key of the game's with the key it is read from: the game's own through the player's
// bindings, then the others.
template <typename Use>
void ForEachKey(Use use) {
    for (const auto& [code, key] : platform::CurrentKeyMap()) {
        use(static_cast<SDL_Scancode>(code), key);
    }
    ForEachOtherKey(use);
}

// The keys and the pad as a pass begins: every read of the pass sees the same, as a replay of it
// will.
void SampleKeys() {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    const std::span<const std::uint8_t> keyboard(state, static_cast<std::size_t>(count));
    KeySet held = platform::BoundKeysHeld(keyboard, platform::CurrentKeyMap());
    ForEachOtherKey([&](SDL_Scancode scancode, Key key) {
        if (scancode < count && state[scancode] != 0) {
            held.Set(key);
        }
    });
    // Alt+Enter toggles fullscreen and nothing else: the game never sees that Enter.
    if ((SDL_GetModState() & KMOD_ALT) != 0) {
        held.Set(KEY_ENTER, false);
    }
    passKeys = latch.Pass(held);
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
    pressedName.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_MOUSEBUTTONDOWN &&
            (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) &&
            IsOurs(event.button.windowID)) {
            int x = 0, y = 0;
            if (windowed::GamePixel(event.button.x, event.button.y, x, y)) {
                const auto kind = event.button.button == SDL_BUTTON_LEFT ? WindowEvent::Kind::Click
                                                                         : WindowEvent::Kind::RightClick;
                pending.push_back(WindowEvent{kind, x, y});
            }
        } else if (event.type == SDL_MOUSEWHEEL && IsOurs(event.wheel.windowID)) {
            // A wheel set to turn the other way says so: the notches are those the player turned.
            wheelTurned += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
                   (event.key.keysym.scancode == SDL_SCANCODE_F11 ||
                    (event.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                     (event.key.keysym.mod & KMOD_ALT) != 0))) {
            ToggleFullscreen();
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && IsOurs(event.key.windowID)) {
            ForEachKey([pressed = event.key.keysym.scancode](SDL_Scancode scancode, Key key) {
                if (scancode == pressed) {
                    latch.Pressed(key);
                }
            });
            if (pressedName.empty()) {
                pressedName = platform::KeyNameOf(event.key.keysym.scancode);
            }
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
                    latch.FocusLost();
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

void ReadKeys(KeySet& keys, std::string& pressed) {
    keys = passKeys;
    pressed = pressedName;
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

}  // namespace platform::backend

namespace platform {

bool OpenKeyboard() {
    OpenPads();  // without one the keyboard still plays
    screen.keyboardOpen = screen.windowOpen;
    return screen.keyboardOpen;
}

}  // namespace platform
