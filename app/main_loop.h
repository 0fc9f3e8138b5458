// The game's main loop and its window procedure, split so the replay program can run the very
// same passes one at a time.
#pragma once

#include "platform/platform.h"

// What the window tells the game: a click places or aims a fan, a close request ends the loop, and
// losing the front pauses play.
void WindowProc(const platform::WindowEvent& event);

// The map file, window, renderer, keyboard and assets. False when the map file cannot be read or no
// renderer could be made: then nothing may run.
bool StartUp();
// One pass of the main loop: one window event, the load step, update, render, the level-finished step.
void RunPass();
// Frees the renderer, then the window.
void ShutDown();

// The whole run: start-up, passes until the loop ends, shut-down. The exit status.
int RunGame();
