// The level editor's command line: driftle --edit FILE [--level N] [--renderer KIND].
#pragma once

#include <memory>

#include "editor/editor_screen.h"
#include "game/screens.h"

// Whether the command line asks for the editor (it holds --edit).
bool WantsEditor(int argc, char** argv);

// Reads the editor's options, opens the file's level and runs the editor in the game's window. The
// exit status: that of RunEditor, 2 for a bad option, a file that cannot be read or a level it does
// not have, 1 when no window or renderer can be made.
int RunEditorCommand(int argc, char** argv);

// Runs the editor's screen (its file open) on the passes of source until it ends. The exit status:
// 0 when it was closed; 128 plus the signal's number when a signal (SIGTERM, SIGINT, SIGHUP) ended
// it, as a shell reports a program a signal killed, so that whoever sent it learns it took, though
// the editor ended by itself with its edits kept.
int RunEditor(std::unique_ptr<EditorScreen> screen, const InputSource& source);
