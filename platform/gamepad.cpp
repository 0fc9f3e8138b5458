// The gamepad: SDL's game controller database names its controls, and they press the keys the game
// already reads, so the rules cannot tell a pad from the keyboard.
#include "platform/backend.h"

namespace platform {
namespace {

// The controls the game uses, as bits.
constexpr std::uint32_t LEFT = 1, RIGHT = 2, UP = 4, DOWN = 8, SOUTH = 16, START = 32;

struct Pads {
    bool open = false;
    SDL_GameController* pad = nullptr;  // the first game controller found; others wait their turn
    PadLayout layout = PadLayout::Walking;
    std::uint32_t held = 0;        // at the last read
    std::uint32_t suppressed = 0;  // held when the layout changed, ignored until let go
};

Pads& Self() {
    static Pads pads;
    return pads;
}

// Hot-plugging: a pad that went is let go, and the first one there is taken, at any pass.
SDL_GameController* CurrentPad() {
    Pads& self = Self();
    if (self.pad != nullptr && SDL_GameControllerGetAttached(self.pad) == SDL_TRUE) {
        return self.pad;
    }
    if (self.pad != nullptr) {
        SDL_GameControllerClose(self.pad);
        self.pad = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks() && self.pad == nullptr; ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE) {
            self.pad = SDL_GameControllerOpen(i);
        }
    }
    return self.pad;
}

std::uint32_t HeldControls(SDL_GameController* pad) {
    // Half way over: a stick at rest drifts well short of it.
    constexpr Sint16 kTilt = 16384;
    const Sint16 x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    const Sint16 y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    auto button = [pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
    std::uint32_t held = 0;
    held |= (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || x <= -kTilt) ? LEFT : 0;
    held |= (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || x >= kTilt) ? RIGHT : 0;
    held |= (button(SDL_CONTROLLER_BUTTON_DPAD_UP) || y <= -kTilt) ? UP : 0;
    held |= (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || y >= kTilt) ? DOWN : 0;
    held |= button(SDL_CONTROLLER_BUTTON_A) ? SOUTH : 0;  // the south face button, whatever its label
    held |= button(SDL_CONTROLLER_BUTTON_START) ? START : 0;
    return held;
}

}  // namespace

bool OpenPads() {
    Pads& self = Self();
    if (!self.open) {
        self.open = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        // Read by state each pass, never by event: nothing piles up in a queue no one empties.
        SDL_GameControllerEventState(SDL_IGNORE);
        SDL_JoystickEventState(SDL_IGNORE);
    }
    return self.open;
}

void SamplePad() {
    Pads& self = Self();
    if (!self.open) {
        return;
    }
    SDL_GameControllerUpdate();
    SDL_GameController* const pad = CurrentPad();
    self.held = pad != nullptr ? HeldControls(pad) : 0;
    self.suppressed &= self.held;
}

void AddPadKeys(KeyboardState& keys) {
    const Pads& self = Self();
    const std::uint32_t held = self.held & ~self.suppressed;
    auto press = [&keys, held](std::uint32_t control, Key key) {
        if ((held & control) != 0) {
            keys[key] = 0x80;
        }
    };
    press(START, KEY_ESCAPE);
    if (self.layout == PadLayout::Walking) {
        press(LEFT, KEY_A);
        press(RIGHT, KEY_D);
        press(SOUTH, KEY_W);
    } else {
        press(UP, KEY_W);
        press(DOWN, KEY_S);
        press(SOUTH, KEY_ENTER);
    }
}

void SetPadLayout(PadLayout layout) {
    Pads& self = Self();
    // A jump held into the pause menu would confirm its first button at once: what is held as the
    // layout changes counts only once it has been let go.
    if (layout != self.layout) {
        self.layout = layout;
        self.suppressed = self.held;
    }
}

}  // namespace platform
