// The game's long-lived objects, all defined in globals.cpp in the order they are built.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level.h"
#include "platform/core.h"
#include "platform/platform.h"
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
extern Rect endMessageRect;
extern std::array<platform::Image, 4> levelTextures;

// Where the levels are read from: "maps.txt" in the asset directory unless the replay program
// names another file.
extern std::string mapsPath;

// Which renderer the game asks for (the command line's --renderer): by default the GPU's, unless
// it is a software rasteriser, else SDL's own software renderer.
enum class RendererChoice { Automatic, Accelerated, Software };
extern RendererChoice rendererChoice;

// The number of levels of the map file, counted at start-up, and the one a game starts with
// (0 but for the replay program's --level).
extern int levelCount;
// The command line's --fullscreen: the window opens in desktop fullscreen.
extern bool startFullscreen;
// The command line's --integer-scale: the picture only at whole multiples of its size.
extern bool integerScale;
// Whether losing the front pauses play (not while a run is recorded).
extern bool pauseOnFocusLoss;
extern std::int16_t firstLevel;

// The title carries the version the build is made with.
inline constexpr const char* GAME_TITLE = "Driftle " DRIFTLE_VERSION;
inline constexpr int WINDOW_X = 100;
inline constexpr int WINDOW_Y = 0;
inline constexpr int WINDOW_WIDTH = 1024;
inline constexpr int WINDOW_HEIGHT = 875;

inline constexpr int END_SCREEN_SECONDS = 10;
inline constexpr const char* END_MESSAGE =
    "I hope you enjoyed our demo!  There will be alot more to come shortly.\n -The Driftle team";
