// The keyboard's keys by our own names, and which of them stand for each key the game reads: the
// player's bindings. The window reads the keyboard through them; the headless backend has no
// keyboard of its own (its scripts set the game's keys), so it ignores them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core.h"

namespace platform {

// Every key a binding may name, by its place on the keyboard whatever the layout's letters: "A" to
// "Z", "0" to "9", "Up", "Space", "Enter", "Left Shift", "Keypad 4", "Comma" and so on.
const std::vector<std::string>& KeyNames();
bool IsKeyName(std::string_view name);
// The key's code in a keyboard state (the platform's own numbering, below KEYBOARD_CODES); -1 for a
// name that is none. KeyNameOf is the other way round: empty for a code without a name.
inline constexpr int KEYBOARD_CODES = 512;
int KeyCode(std::string_view name);
std::string KeyNameOf(int code);

// The keyboard keys that stand for one key of the game: it is held while any of them is.
struct KeyBinding {
    Key key = KEY_A;
    std::vector<std::string> names;
    bool operator==(const KeyBinding&) const = default;
};
using KeyBindings = std::vector<KeyBinding>;

// What the window reads until told otherwise: A, D, W, S, Enter and Escape, each for itself.
KeyBindings StartingKeyBindings();

// Bindings as codes: each code of a keyboard state with the game key it stands for (a code may stand
// for more than one). Names that are no key are left out.
using KeyMap = std::vector<std::pair<int, Key>>;
KeyMap MapKeys(const KeyBindings& bindings);
// The game's keys a keyboard state holds through map: state[code] is nonzero for a key held, and
// codes past its end are up.
KeySet BoundKeysHeld(std::span<const std::uint8_t> state, const KeyMap& map);

// From now on the window reads the game's keys through bindings (the game's other keys, M, F11, the
// level select's and the editor's, stay where they are). A recording still writes the game's key,
// whatever key of the keyboard stood for it, so it replays the same anywhere.
void SetKeyBindings(const KeyBindings& bindings);
const KeyMap& CurrentKeyMap();

}  // namespace platform
