// The window the game and the editor open, and the three set-up routines: the window, the renderer
// and the keyboard.
#pragma once

#include <optional>
#include <string>

#include "platform/window_place.h"

// The title carries the version the build is made with.
inline constexpr const char* GAME_TITLE = "Driftle " DRIFTLE_VERSION;
inline constexpr int WINDOW_X = 100;
inline constexpr int WINDOW_Y = 0;
// The game's picture: every frame is drawn at this size, and scaled to fit a window of another.
inline constexpr int PICTURE_WIDTH = 1024;
inline constexpr int PICTURE_HEIGHT = 875;

// Which renderer to ask for: by default the GPU's, unless it is a software rasteriser or falls
// behind, else SDL's own software renderer; or the one the player names, kept whatever it does.
enum class RendererChoice { Automatic, Accelerated, Software };

// How the window opens, from the command line.
struct WindowOptions {
    RendererChoice renderer = RendererChoice::Automatic;
    bool fullscreen = false;    // --fullscreen: desktop fullscreen from the start
    bool integerScale = false;  // --integer-scale: the picture only at whole multiples of its size
    // Where the window was left as the game last ended (the settings keep it); none: at its first.
    std::optional<platform::WindowPlace> place;
};

// Opens the window; width and height are the client area's. False when no window can be shown.
bool CreateGameWindow(const std::string& title, int x, int y, int width, int height,
                      const WindowOptions& options);

// Makes the renderer: the accelerated one (unless the options say software), else the software
// one, else a message. False when there is none.
bool InitializeDevice(const WindowOptions& options);

// Opens the keyboard. When that fails the game plays on with no key down.
void InitializeInput();

// All three, with the game's title and picture size. False when no window or no renderer could be
// made: then nothing may run.
bool OpenGameWindow(const std::string& title, const WindowOptions& options);
// Frees the renderer, then the window.
void CloseGameWindow();
