// The six keys the game reads, by the names replay scripts give them, each with the keyboard key that
// stands for it until the player binds others (by its name in platform/key_names.h).
#pragma once

#include "platform/core.h"

struct GameKey {
    const char* name;
    Key code;
    const char* keyboardKey;
};
inline constexpr GameKey GAME_KEYS[] = {{"A", KEY_A, "A"},
                                        {"D", KEY_D, "D"},
                                        {"W", KEY_W, "W"},
                                        {"S", KEY_S, "S"},
                                        {"ENTER", KEY_ENTER, "Enter"},
                                        {"ESCAPE", KEY_ESCAPE, "Escape"}};

// The keyboard key that stands for key until the player binds others.
inline const char* StartingKeyboardKey(Key key) {
    for (const GameKey& gameKey : GAME_KEYS) {
        if (gameKey.code == key) {
            return gameKey.keyboardKey;
        }
    }
    return "";
}
