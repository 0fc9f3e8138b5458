// The keyboard's keys by our own names.
#include "platform/key_names.h"

#include <SDL.h>

#include "platform/common/backend.h"

namespace platform {
namespace {

// By place: SDL's scancodes, with what a US keyboard has on each. F11 is the fullscreen key and is not
// offered.
constexpr struct {
    const char* name;
    SDL_Scancode scancode;
    char usCharacter;  // 0 for none
} kNamedKeys[] = {{"A", SDL_SCANCODE_A, 'a'},
                  {"B", SDL_SCANCODE_B, 'b'},
                  {"C", SDL_SCANCODE_C, 'c'},
                  {"D", SDL_SCANCODE_D, 'd'},
                  {"E", SDL_SCANCODE_E, 'e'},
                  {"F", SDL_SCANCODE_F, 'f'},
                  {"G", SDL_SCANCODE_G, 'g'},
                  {"H", SDL_SCANCODE_H, 'h'},
                  {"I", SDL_SCANCODE_I, 'i'},
                  {"J", SDL_SCANCODE_J, 'j'},
                  {"K", SDL_SCANCODE_K, 'k'},
                  {"L", SDL_SCANCODE_L, 'l'},
                  {"M", SDL_SCANCODE_M, 'm'},
                  {"N", SDL_SCANCODE_N, 'n'},
                  {"O", SDL_SCANCODE_O, 'o'},
                  {"P", SDL_SCANCODE_P, 'p'},
                  {"Q", SDL_SCANCODE_Q, 'q'},
                  {"R", SDL_SCANCODE_R, 'r'},
                  {"S", SDL_SCANCODE_S, 's'},
                  {"T", SDL_SCANCODE_T, 't'},
                  {"U", SDL_SCANCODE_U, 'u'},
                  {"V", SDL_SCANCODE_V, 'v'},
                  {"W", SDL_SCANCODE_W, 'w'},
                  {"X", SDL_SCANCODE_X, 'x'},
                  {"Y", SDL_SCANCODE_Y, 'y'},
                  {"Z", SDL_SCANCODE_Z, 'z'},
                  {"1", SDL_SCANCODE_1, '1'},
                  {"2", SDL_SCANCODE_2, '2'},
                  {"3", SDL_SCANCODE_3, '3'},
                  {"4", SDL_SCANCODE_4, '4'},
                  {"5", SDL_SCANCODE_5, '5'},
                  {"6", SDL_SCANCODE_6, '6'},
                  {"7", SDL_SCANCODE_7, '7'},
                  {"8", SDL_SCANCODE_8, '8'},
                  {"9", SDL_SCANCODE_9, '9'},
                  {"0", SDL_SCANCODE_0, '0'},
                  {"Up", SDL_SCANCODE_UP, 0},
                  {"Down", SDL_SCANCODE_DOWN, 0},
                  {"Left", SDL_SCANCODE_LEFT, 0},
                  {"Right", SDL_SCANCODE_RIGHT, 0},
                  {"Space", SDL_SCANCODE_SPACE, ' '},
                  {"Enter", SDL_SCANCODE_RETURN, 0},
                  {"Escape", SDL_SCANCODE_ESCAPE, 0},
                  {"Tab", SDL_SCANCODE_TAB, 0},
                  {"Backspace", SDL_SCANCODE_BACKSPACE, 0},
                  {"Delete", SDL_SCANCODE_DELETE, 0},
                  {"Insert", SDL_SCANCODE_INSERT, 0},
                  {"Home", SDL_SCANCODE_HOME, 0},
                  {"End", SDL_SCANCODE_END, 0},
                  {"Page Up", SDL_SCANCODE_PAGEUP, 0},
                  {"Page Down", SDL_SCANCODE_PAGEDOWN, 0},
                  {"Left Shift", SDL_SCANCODE_LSHIFT, 0},
                  {"Right Shift", SDL_SCANCODE_RSHIFT, 0},
                  {"Left Ctrl", SDL_SCANCODE_LCTRL, 0},
                  {"Right Ctrl", SDL_SCANCODE_RCTRL, 0},
                  {"Left Alt", SDL_SCANCODE_LALT, 0},
                  {"Right Alt", SDL_SCANCODE_RALT, 0},
                  {"Comma", SDL_SCANCODE_COMMA, ','},
                  {"Period", SDL_SCANCODE_PERIOD, '.'},
                  {"Slash", SDL_SCANCODE_SLASH, '/'},
                  {"Semicolon", SDL_SCANCODE_SEMICOLON, ';'},
                  {"Apostrophe", SDL_SCANCODE_APOSTROPHE, '\''},
                  {"Left Bracket", SDL_SCANCODE_LEFTBRACKET, '['},
                  {"Right Bracket", SDL_SCANCODE_RIGHTBRACKET, ']'},
                  {"Minus", SDL_SCANCODE_MINUS, '-'},
                  {"Equals", SDL_SCANCODE_EQUALS, '='},
                  {"Backslash", SDL_SCANCODE_BACKSLASH, '\\'},
                  {"Grave", SDL_SCANCODE_GRAVE, '`'},
                  {"Keypad 1", SDL_SCANCODE_KP_1, 0},
                  {"Keypad 2", SDL_SCANCODE_KP_2, 0},
                  {"Keypad 3", SDL_SCANCODE_KP_3, 0},
                  {"Keypad 4", SDL_SCANCODE_KP_4, 0},
                  {"Keypad 5", SDL_SCANCODE_KP_5, 0},
                  {"Keypad 6", SDL_SCANCODE_KP_6, 0},
                  {"Keypad 7", SDL_SCANCODE_KP_7, 0},
                  {"Keypad 8", SDL_SCANCODE_KP_8, 0},
                  {"Keypad 9", SDL_SCANCODE_KP_9, 0},
                  {"Keypad 0", SDL_SCANCODE_KP_0, 0},
                  {"Keypad Enter", SDL_SCANCODE_KP_ENTER, 0},
                  {"Keypad Plus", SDL_SCANCODE_KP_PLUS, 0},
                  {"Keypad Minus", SDL_SCANCODE_KP_MINUS, 0},
                  {"F1", SDL_SCANCODE_F1, 0},
                  {"F2", SDL_SCANCODE_F2, 0},
                  {"F3", SDL_SCANCODE_F3, 0},
                  {"F4", SDL_SCANCODE_F4, 0},
                  {"F5", SDL_SCANCODE_F5, 0},
                  {"F6", SDL_SCANCODE_F6, 0},
                  {"F7", SDL_SCANCODE_F7, 0},
                  {"F8", SDL_SCANCODE_F8, 0},
                  {"F9", SDL_SCANCODE_F9, 0},
                  {"F10", SDL_SCANCODE_F10, 0},
                  {"F12", SDL_SCANCODE_F12, 0}};

static_assert(SDL_NUM_SCANCODES <= KEYBOARD_CODES, "every scancode has a code below KEYBOARD_CODES");

}  // namespace

const std::vector<std::string>& KeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& entry : kNamedKeys) {
            all.emplace_back(entry.name);
        }
        return all;
    }();
    return names;
}

bool IsKeyName(std::string_view name) {
    return KeyCode(name) >= 0;
}

int KeyCode(std::string_view name) {
    for (const auto& entry : kNamedKeys) {
        if (name == entry.name) {
            return static_cast<int>(entry.scancode);
        }
    }
    return -1;
}

std::string KeyNameOf(int code) {
    for (const auto& entry : kNamedKeys) {
        if (code == static_cast<int>(entry.scancode)) {
            return entry.name;
        }
    }
    return {};
}

bool IsModifierKey(int code) {
    switch (code) {
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return true;
        default:
            return false;
    }
}

Modifiers ModifiersHeld(const KeyboardState& held) {
    Modifiers modifiers;
    modifiers.ctrl = held.Has(SDL_SCANCODE_LCTRL) || held.Has(SDL_SCANCODE_RCTRL);
    modifiers.shift = held.Has(SDL_SCANCODE_LSHIFT) || held.Has(SDL_SCANCODE_RSHIFT);
    modifiers.alt = held.Has(SDL_SCANCODE_LALT) || held.Has(SDL_SCANCODE_RALT);
    return modifiers;
}

char UsKeyCharacter(int code) {
    for (const auto& entry : kNamedKeys) {
        if (code == static_cast<int>(entry.scancode)) {
            return entry.usCharacter;
        }
    }
    return 0;
}

}  // namespace platform
