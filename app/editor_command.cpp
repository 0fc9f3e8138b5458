// The level editor's command line.
#include "app/editor_command.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/asset_directory.h"
#include "app/editor_screen.h"
#include "app/globals.h"
#include "app/setup.h"
#include "platform/platform.h"

namespace {

constexpr const char* kEditorUsage =
    "usage: driftle --edit FILE [--level N] [--renderer software|accelerated]\n"
    "  --edit FILE   edit the levels of FILE (a file that does not exist yet is a new one)\n"
    "  --level N     start at level N, from 1 (default 1); one past the last adds a new level\n"
    "In the editor: the mouse paints; 1 wall, 2 or Z passable wall, 3 air, 4 or X start, 5 or Y flag;\n"
    "N adds a level; "
    "PgUp/PgDn change level; T test-plays (Escape returns); F2 or Ctrl+S saves.\n";

int Bad(const std::string& what) {
    std::fprintf(stderr, "driftle: %s\n%s", what.c_str(), kEditorUsage);
    return 2;
}

}  // namespace

bool WantsEditor(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--edit") {
            return true;
        }
    }
    return false;
}

int RunEditorCommand(int argc, char** argv) {
    std::string path;
    long number = 1;
    // Anywhere, even where a value would go: "driftle --edit --help" asks how to use the editor.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            std::fputs(kEditorUsage, stdout);
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (i + 1 >= argc) {
            return Bad(word == "--edit" || word == "--level" || word == "--renderer"
                           ? word + " needs a value"
                           : "unknown option " + word);
        }
        const std::string value = argv[++i];
        if (word == "--edit") {
            path = value;
        } else if (word == "--level") {
            char* end = nullptr;
            errno = 0;
            number = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || errno != 0) {
                return Bad("--level takes a level number, not \"" + value + "\"");
            }
        } else if (word == "--renderer" && (value == "software" || value == "accelerated")) {
            rendererChoice = value == "software" ? RendererChoice::Software : RendererChoice::Accelerated;
        } else {
            return Bad(word == "--renderer"
                           ? "--renderer takes software or accelerated, not \"" + value + "\""
                           : "unknown option " + word);
        }
    }
    if (path.empty()) {
        return Bad("--edit FILE is needed");
    }
    // The file and the level first: a bad one is said on the command line, before any window.
    EditorScreen screen;
    std::string error;
    if (!screen.editor.Open(path, number, error)) {
        std::fprintf(stderr, "driftle: %s\n", error.c_str());
        return 2;
    }
    if (!UseAssetDirectory(FindAssetDirectory())) {
        return 1;
    }
    const std::string slash = path.substr(path.rfind('/') + 1);
    CreateGameWindow((std::string(GAME_TITLE) + " editor: " + slash).c_str(), WINDOW_X, WINDOW_Y,
                     WINDOW_WIDTH, WINDOW_HEIGHT);
    if (!InitializeDevice()) {
        return 1;
    }
    InitializeInput();
    const int status = RunEditor(screen);
    platform::DestroyRenderer();
    platform::CloseWindow();
    return status;
}
