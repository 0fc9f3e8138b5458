// The level editor's command line: driftle --edit FILE [--level N] [--renderer KIND].
#pragma once

// Whether the command line asks for the editor (it holds --edit).
bool WantsEditor(int argc, char** argv);

// Reads the editor's options, opens the file's level and runs the editor in the game's window. The
// exit status: 0 when the window was closed, 2 for a bad option, a file that cannot be read or a
// level it does not have, 1 when no window or renderer can be made.
int RunEditorCommand(int argc, char** argv);
