// The keyboard's keys by our own names, and the player's bindings of them to the game's keys.
#include "platform/key_bindings.h"

#include <SDL.h>

#include <algorithm>

namespace platform {
namespace {

// By place: SDL's scancodes. F11 is the fullscreen key and is not offered.
constexpr struct {
    // Compared letter for letter, case included, and the first match wins, so each name may stand
    // in the table once only.
    const char* name;
    // Used as a plain int index into a keyboard state. A scancode listed twice would make
    // KeyNameOf give the earlier name for both.
    SDL_Scancode scancode;
} kNamedKeys[] = {{"A", SDL_SCANCODE_A},
                  {"B", SDL_SCANCODE_B},
                  {"C", SDL_SCANCODE_C},
                  {"D", SDL_SCANCODE_D},
                  {"E", SDL_SCANCODE_E},
                  {"F", SDL_SCANCODE_F},
                  {"G", SDL_SCANCODE_G},
                  {"H", SDL_SCANCODE_H},
                  {"I", SDL_SCANCODE_I},
                  {"J", SDL_SCANCODE_J},
                  {"K", SDL_SCANCODE_K},
                  {"L", SDL_SCANCODE_L},
                  {"M", SDL_SCANCODE_M},
                  {"N", SDL_SCANCODE_N},
                  {"O", SDL_SCANCODE_O},
                  {"P", SDL_SCANCODE_P},
                  {"Q", SDL_SCANCODE_Q},
                  {"R", SDL_SCANCODE_R},
                  {"S", SDL_SCANCODE_S},
                  {"T", SDL_SCANCODE_T},
                  {"U", SDL_SCANCODE_U},
                  {"V", SDL_SCANCODE_V},
                  {"W", SDL_SCANCODE_W},
                  {"X", SDL_SCANCODE_X},
                  {"Y", SDL_SCANCODE_Y},
                  {"Z", SDL_SCANCODE_Z},
                  {"1", SDL_SCANCODE_1},
                  {"2", SDL_SCANCODE_2},
                  {"3", SDL_SCANCODE_3},
                  {"4", SDL_SCANCODE_4},
                  {"5", SDL_SCANCODE_5},
                  {"6", SDL_SCANCODE_6},
                  {"7", SDL_SCANCODE_7},
                  {"8", SDL_SCANCODE_8},
                  {"9", SDL_SCANCODE_9},
                  {"0", SDL_SCANCODE_0},
                  {"Up", SDL_SCANCODE_UP},
                  {"Down", SDL_SCANCODE_DOWN},
                  {"Left", SDL_SCANCODE_LEFT},
                  {"Right", SDL_SCANCODE_RIGHT},
                  {"Space", SDL_SCANCODE_SPACE},
                  {"Enter", SDL_SCANCODE_RETURN},
                  {"Escape", SDL_SCANCODE_ESCAPE},
                  {"Tab", SDL_SCANCODE_TAB},
                  {"Backspace", SDL_SCANCODE_BACKSPACE},
                  {"Delete", SDL_SCANCODE_DELETE},
                  {"Insert", SDL_SCANCODE_INSERT},
                  {"Home", SDL_SCANCODE_HOME},
                  {"End", SDL_SCANCODE_END},
                  {"Page Up", SDL_SCANCODE_PAGEUP},
                  {"Page Down", SDL_SCANCODE_PAGEDOWN},
                  {"Left Shift", SDL_SCANCODE_LSHIFT},
                  {"Right Shift", SDL_SCANCODE_RSHIFT},
                  {"Left Ctrl", SDL_SCANCODE_LCTRL},
                  {"Right Ctrl", SDL_SCANCODE_RCTRL},
                  {"Left Alt", SDL_SCANCODE_LALT},
                  {"Right Alt", SDL_SCANCODE_RALT},
                  {"Comma", SDL_SCANCODE_COMMA},
                  {"Period", SDL_SCANCODE_PERIOD},
                  {"Slash", SDL_SCANCODE_SLASH},
                  {"Semicolon", SDL_SCANCODE_SEMICOLON},
                  {"Apostrophe", SDL_SCANCODE_APOSTROPHE},
                  {"Left Bracket", SDL_SCANCODE_LEFTBRACKET},
                  {"Right Bracket", SDL_SCANCODE_RIGHTBRACKET},
                  {"Minus", SDL_SCANCODE_MINUS},
                  {"Equals", SDL_SCANCODE_EQUALS},
                  {"Backslash", SDL_SCANCODE_BACKSLASH},
                  {"Grave", SDL_SCANCODE_GRAVE},
                  {"Keypad 1", SDL_SCANCODE_KP_1},
                  {"Keypad 2", SDL_SCANCODE_KP_2},
                  {"Keypad 3", SDL_SCANCODE_KP_3},
                  {"Keypad 4", SDL_SCANCODE_KP_4},
                  {"Keypad 5", SDL_SCANCODE_KP_5},
                  {"Keypad 6", SDL_SCANCODE_KP_6},
                  {"Keypad 7", SDL_SCANCODE_KP_7},
                  {"Keypad 8", SDL_SCANCODE_KP_8},
                  {"Keypad 9", SDL_SCANCODE_KP_9},
                  {"Keypad 0", SDL_SCANCODE_KP_0},
                  {"Keypad Enter", SDL_SCANCODE_KP_ENTER},
                  {"Keypad Plus", SDL_SCANCODE_KP_PLUS},
                  {"Keypad Minus", SDL_SCANCODE_KP_MINUS},
                  {"F1", SDL_SCANCODE_F1},
                  {"F2", SDL_SCANCODE_F2},
                  {"F3", SDL_SCANCODE_F3},
                  {"F4", SDL_SCANCODE_F4},
                  {"F5", SDL_SCANCODE_F5},
                  {"F6", SDL_SCANCODE_F6},
                  {"F7", SDL_SCANCODE_F7},
                  {"F8", SDL_SCANCODE_F8},
                  {"F9", SDL_SCANCODE_F9},
                  {"F10", SDL_SCANCODE_F10},
                  {"F12", SDL_SCANCODE_F12}};

// A state array of KEYBOARD_CODES entries thus has room for whatever code the table yields. An SDL
// with more scancodes stops the build here.
static_assert(SDL_NUM_SCANCODES <= KEYBOARD_CODES, "every scancode has a code below KEYBOARD_CODES");

// The one map in force, built from the starting bindings at the first call, so code that runs
// during static initialisation can use it too. The reference is writable: SetKeyBindings assigns
// through it.
KeyMap& Current() {
    static KeyMap map = MapKeys(StartingKeyBindings());
    return map;
}

}  // namespace

const std::vector<std::string>& KeyNames() {
    // Filled once, in the table's order, and kept for the program's life, so callers may hold on
    // to the reference.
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

// A search from the top of the table: "A" gives 4, while "a", "F11" and an empty name fall through
// to -1.
int KeyCode(std::string_view name) {
    for (const auto& entry : kNamedKeys) {
        if (name == entry.name) {
            return static_cast<int>(entry.scancode);
        }
    }
    return -1;
}

// Walks the same table as KeyCode, so the two agree: 4 gives "A". The code of F11, or -1, gives an
// empty string.
std::string KeyNameOf(int code) {
    for (const auto& entry : kNamedKeys) {
        if (code == static_cast<int>(entry.scancode)) {
            return entry.name;
        }
    }
    return {};
}

KeyBindings StartingKeyBindings() {
    return {{KEY_A, {"A"}}, {KEY_D, {"D"}},         {KEY_W, {"W"}},
            {KEY_S, {"S"}}, {KEY_ENTER, {"Enter"}}, {KEY_ESCAPE, {"Escape"}}};
}

// Flattens the bindings in their order. With KEY_A on "A", "Left", "A" and KEY_D on "A", the map
// is (4, KEY_A), (80, KEY_A), (4, KEY_D). Empty bindings give an empty map, through which no key
// is ever held.
KeyMap MapKeys(const KeyBindings& bindings) {
    KeyMap map;
    for (const KeyBinding& binding : bindings) {
        for (const std::string& name : binding.names) {
            const int code = KeyCode(name);
            // The whole pair is looked for, not the code alone: a name repeated for one game key
            // is dropped, but one keyboard key may still serve two game keys.
            if (code >= 0 && std::find(map.begin(), map.end(), std::pair{code, binding.key}) == map.end()) {
                map.emplace_back(code, binding.key);
            }
        }
    }
    return map;
}

// Goes through the map, not the state, and only ever sets keys. With KEY_A on codes 4 and 80,
// state[80] alone holds it; the zero at 4 takes nothing back.
KeySet BoundKeysHeld(std::span<const std::uint8_t> state, const KeyMap& map) {
    KeySet held;
    for (const auto& [code, key] : map) {
        // The size test must come first, as it guards the read. The cast turns a negative code
        // into a huge index, which fails the test too.
        if (static_cast<std::size_t>(code) < state.size() && state[static_cast<std::size_t>(code)] != 0) {
            held.Set(key);
        }
    }
    return held;
}

// Replaces the whole map, merging nothing: a game key missing from bindings has no keyboard key
// afterwards, not its starting one.
void SetKeyBindings(const KeyBindings& bindings) {
    Current() = MapKeys(bindings);
}

// This is the live map, not a copy: a reference kept across SetKeyBindings shows the new bindings,
// but iterators into it do not survive the change.
const KeyMap& CurrentKeyMap() {
    return Current();
}

}  // namespace platform
