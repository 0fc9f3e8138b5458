// The game's keyboard snapshot and the two questions asked of it.
#pragma once

#include <array>

#include "platform/dinput.h"

using KeyboardState = std::array<BYTE, 256>;

inline bool IsKeyDown(const KeyboardState& keys, BYTE code) {
    return (keys[code] & 0x80) != 0;
}

// Down now and up in the snapshot before: holding a key counts once.
inline bool IsKeyPressed(const KeyboardState& keys, const KeyboardState& previousKeys, BYTE code) {
    return IsKeyDown(keys, code) && !IsKeyDown(previousKeys, code);
}

// Acquires and reads the keyboard into keys. With no keyboard device (it could not be made) no key
// is down.
inline void ReadKeyboard(IDirectInputDevice8A* keyboard, KeyboardState& keys) {
    if (keyboard == nullptr) {
        keys.fill(0);
        return;
    }
    keyboard->Acquire();
    keyboard->GetDeviceState(static_cast<DWORD>(keys.size()), keys.data());
}
