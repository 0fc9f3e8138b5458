// The gamepad: SDL's game controller database names its controls, read once a pass as the game's
// four directions and eight buttons, and the right stick as it stands.
#include <utility>

#include "platform/common/backend.h"

namespace platform {
namespace {

// The controls the game uses, as bits.
constexpr std::uint32_t LEFT = 1, RIGHT = 2, UP = 4, DOWN = 8, SOUTH = 16, START = 32, EAST = 64, WEST = 128,
                        NORTH = 256, BACK = 512, LEFT_SHOULDER = 1024, RIGHT_SHOULDER = 2048;

struct Pads {
    bool open = false;
    GameControllerPtr pad;      // the first game controller found; others wait their turn
    std::uint32_t held = 0;     // at the last sample
    std::uint32_t pressed = 0;  // held at the last sample, not at the one before
    PadStick aim;               // the right stick at the last sample
};

Pads& Self() {
    static Pads pads;
    return pads;
}

// Hot-plugging: a pad that went is let go, and the first one there is taken, at any pass.
SDL_GameController* CurrentPad() {
    Pads& self = Self();
    if (self.pad && SDL_GameControllerGetAttached(self.pad.get()) == SDL_TRUE) {
        return self.pad.get();
    }
    self.pad.reset();
    for (int i = 0; i < SDL_NumJoysticks() && !self.pad; ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE) {
            self.pad.reset(SDL_GameControllerOpen(i));
        }
    }
    return self.pad.get();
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
    held |= button(SDL_CONTROLLER_BUTTON_B) ? EAST : 0;
    held |= button(SDL_CONTROLLER_BUTTON_X) ? WEST : 0;
    held |= button(SDL_CONTROLLER_BUTTON_Y) ? NORTH : 0;
    held |= button(SDL_CONTROLLER_BUTTON_BACK) ? BACK : 0;
    held |= button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) ? LEFT_SHOULDER : 0;
    held |= button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) ? RIGHT_SHOULDER : 0;
    return held;
}

PadSet ControlsOf(std::uint32_t held) {
    PadSet pad;
    constexpr std::pair<std::uint32_t, PadControl> kControls[] = {
        {LEFT, PadControl::Left},
        {RIGHT, PadControl::Right},
        {UP, PadControl::Up},
        {DOWN, PadControl::Down},
        {SOUTH, PadControl::South},
        {START, PadControl::Start},
        {EAST, PadControl::East},
        {WEST, PadControl::West},
        {NORTH, PadControl::North},
        {BACK, PadControl::Back},
        {LEFT_SHOULDER, PadControl::LeftShoulder},
        {RIGHT_SHOULDER, PadControl::RightShoulder}};
    for (const auto& [bit, control] : kControls) {
        pad.Set(control, (held & bit) != 0);
    }
    return pad;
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
    const std::uint32_t held = pad != nullptr ? HeldControls(pad) : 0;
    self.pressed = held & ~self.held;
    self.held = held;
    self.aim = pad != nullptr ? PadStick{SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX),
                                         SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY)}
                              : PadStick{};
}

PadStick ReadAimStick() {
    return Self().aim;
}

PadSet ReadPadPressed() {
    return ControlsOf(Self().pressed);
}

PadSet ReadPad() {
    return ControlsOf(Self().held);
}

}  // namespace platform
