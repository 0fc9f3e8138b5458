// The three set-up routines: the window, the renderer and the keyboard.
#pragma once

// Opens the window; width and height are the client area's. False when no window can be shown.
bool CreateGameWindow(const char* title, int x, int y, int width, int height);

// Makes the renderer: the accelerated one (unless rendererChoice says software), else the software
// one, else a message. False when there is none.
bool InitializeDevice();

// Opens the keyboard. When that fails the game plays on with no key down.
void InitializeInput();
