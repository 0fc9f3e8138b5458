// The six keys the game reads, by the names replay scripts give them.
#pragma once

#include "platform/core.h"

struct GameKey {
    const char* name;
    Key code;
};
inline constexpr GameKey GAME_KEYS[] = {{"A", KEY_A}, {"D", KEY_D},         {"W", KEY_W},
                                        {"S", KEY_S}, {"ENTER", KEY_ENTER}, {"ESCAPE", KEY_ESCAPE}};
