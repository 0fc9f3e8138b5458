// The three set-up routines: the window, the graphics device and the keyboard.
#pragma once

#include "platform/win32.h"

// Registers the window class and opens the window; width and height are the client area's.
HWND CreateGameWindow(LPCSTR title, int x, int y, int width, int height);

// Makes the graphics device: the accelerated one, else the software one, else a message.
void InitializeDevice(HWND window);

// Makes the keyboard device. When that fails the game plays on with no key down.
void InitializeInput(HINSTANCE instance, HWND window);
