// The keyboard's keys by our own names, and the codes a pass's input gives them by (PassInput): the
// platform's words for the keyboard. Which key does what is the game's to say.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core.h"

namespace platform {

// Every key a binding may name, by its place on the keyboard whatever the layout's letters: "A" to
// "Z", "0" to "9", "Up", "Space", "Enter", "Left Shift", "Keypad 4", "Comma" and so on.
const std::vector<std::string>& KeyNames();
bool IsKeyName(std::string_view name);
// The key's code (below KEYBOARD_CODES); -1 for a name that is none. KeyNameOf is the other way
// round: empty for a code without a name.
int KeyCode(std::string_view name);
std::string KeyNameOf(int code);
// Whether the key is one of the Ctrl, Shift and Alt keys, which only make a combination of another.
bool IsModifierKey(int code);

}  // namespace platform
