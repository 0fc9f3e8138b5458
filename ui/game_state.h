// The game's state: what a pass updates and draws. A menu button's action is one of these.
#pragma once

#include <cstdint>

// The numbers are the trace's; there is no 3.
enum class GameState : std::uint32_t {
    MainMenu = 0,
    Playing = 1,
    Paused = 2,
    Restart = 4,
    EndScreen = 5,
    Quit = 6,
};

inline constexpr GameState STATE_MAIN_MENU = GameState::MainMenu;
inline constexpr GameState STATE_PLAYING = GameState::Playing;
inline constexpr GameState STATE_PAUSED = GameState::Paused;
// Lasts one pass: the next update restarts the level and plays on.
inline constexpr GameState STATE_RESTART = GameState::Restart;
inline constexpr GameState STATE_END_SCREEN = GameState::EndScreen;
// The next update ends the game.
inline constexpr GameState STATE_QUIT = GameState::Quit;
