// The game's state codes; a menu button's action is one of them.
#pragma once

#include <cstdint>

using GameState = std::uint32_t;

inline constexpr GameState STATE_MAIN_MENU = 0;
inline constexpr GameState STATE_PLAYING = 1;
inline constexpr GameState STATE_PAUSED = 2;
inline constexpr GameState STATE_RESTART = 4;
inline constexpr GameState STATE_END_SCREEN = 5;
inline constexpr GameState STATE_QUIT = 6;
