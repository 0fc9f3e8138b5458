// The game's entry point, its window procedure and the main loop, split so the replay program can
// run the very same passes one at a time.
#pragma once

#include <string>

#include "platform/win32.h"

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Window, devices, keyboard and assets. False when no device could be made: then nothing may run.
bool StartUp(HINSTANCE instance);
// One pass of the main loop: one message, the load step, update, render, the level-finished step.
void RunPass();
// Releases the device and destroys the window.
void ShutDown();

// The game's window, once StartUp has made it.
HWND GameWindow();

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

// Uses directory for every asset (and its "maps.txt" unless mapsPath is already set). False, with a
// message on standard error, when the directory does not exist.
bool UseAssetDirectory(const std::string& directory);
