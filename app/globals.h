// The game's long-lived objects, all defined in globals.cpp in the order they are built.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "level/level.h"
#include "platform/d3dx9.h"
#include "platform/dinput.h"
#include "platform/keyboard_state.h"
#include "ui/countdown_timer.h"
#include "ui/menu.h"
#include "ui/score.h"
#include "ui/text_label.h"

extern std::vector<Level> levels;
extern CountdownTimer gameTimer;
extern Score score;
extern Button startButton;
extern Button exitButton;
extern Button resumeButton;
extern Button restartButton;
extern Button pauseExitButton;
extern Menu mainMenu;
extern Menu pauseMenu;
extern CountdownTimer endScreenTimer;
extern TextLabel endMessage;

extern bool running;
extern bool levelLoaded;
extern GameState gameState;
extern std::int16_t currentLevel;
extern bool aimingFan;
extern KeyboardState keys;
extern KeyboardState previousKeys;
extern RECT endMessageRect;
extern std::array<IDirect3DTexture9*, 4> levelTextures;
extern IDirect3D9* direct3D;
extern IDirect3DDevice9* device;
extern IDirectInput8A* directInput;
extern IDirectInputDevice8A* keyboard;

// Where the levels are read from: "maps.txt" in the asset directory unless the replay program
// names another file.
extern std::string mapsPath;

inline constexpr int LEVEL_COUNT = 3;
inline constexpr int END_SCREEN_SECONDS = 10;
inline constexpr const char* END_MESSAGE =
    "I hope you enjoyed our demo!  There will be alot more to come shortly.\n -The Driftle team";
