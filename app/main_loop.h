// The game's main loop and its window procedure, split so the replay program can run the very
// same passes one at a time.
#pragma once

#include <optional>

#include "app/recorder.h"
#include "platform/platform.h"

// What the window tells the game: a click places or aims a fan, a close request ends the loop, and
// losing the front pauses play.
void WindowProc(const platform::WindowEvent& event);

// The map file, window, renderer, keyboard and assets. False when the map file cannot be read or no
// renderer could be made: then nothing may run.
bool StartUp();
// One pass of the main loop: one window event, the load step, update, render, the level-finished step.
// The event it handled, if any.
std::optional<platform::WindowEvent> RunPass();
// Frees the renderer, then the window.
void ShutDown();

// The whole run: start-up, passes until the loop ends, shut-down. The exit status: 1 also when the
// recording or the trace could not be written to the end. recorder and trace, when given and
// open, get each pass as it ends.
int RunGame(Recorder* recorder = nullptr, PassWriter* trace = nullptr);
