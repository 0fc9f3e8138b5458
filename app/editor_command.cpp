// The level editor's command line.
#include "app/editor_command.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/kept_files.h"
#include "app/options.h"
#include "editor/editor_screen.h"
#include "game/asset_directory.h"
#include "game/game_sounds.h"
#include "game/screens.h"
#include "game/setup.h"
#include "platform/translate.h"
#include "progress/profile.h"
#include "settings/settings_file.h"

namespace {

constexpr const char* kEditorUsage = platform::TrLater(
    "usage: driftle --edit FILE [--level N] [--renderer software|accelerated] [--assets DIR]\n"
    "                           [--mute] [--music-volume N] [--effects-volume N] [--language CODE]\n"
    "  --edit FILE   edit the levels of FILE (a file that does not exist yet is a new one)\n"
    "  --level N     start at level N, from 1 (default 1); one past the last adds a new level\n"
    "In the editor: the left button paints, the right one paints air; 1 wall, 2 or Z passable wall,\n"
    "3 air, 4 or X start, 5 or Y flag (or click the palette below the level, or turn the wheel);\n"
    "N adds a level; PgUp/PgDn change level; Alt+PgUp/Alt+PgDn move the level; Ctrl+Delete deletes it;\n"
    "Ctrl+Z undoes, Ctrl+Y or Ctrl+Shift+Z redoes (the last 1000 edits, even past a save); T test-plays\n"
    "(Escape returns); F2 or Ctrl+S saves (pressed again to save over a file changed on disk or\n"
    "read-only); R reads a file changed on disk again, keeping the edits; Escape or closing the window\n"
    "quits (twice with unsaved changes). The bar shows what the level needs and the checker's problems.\n"
    "Enter names the level (Enter keeps the name typed, Escape leaves it); Ctrl+C copies its level\n"
    "code, Ctrl+V adds the level of a code pasted; the names file moves with the levels and is saved.\n"
    "The test play is heard as the game is: M turns its sound off and on.\n");

int Bad(const std::string& what) {
    std::fprintf(stderr, "driftle: %s\n%s", what.c_str(), platform::Tr(kEditorUsage));
    return 2;
}

}  // namespace

bool WantsEditor(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // Matches the word at any position after the program's name, even where it stands as
        // another option's value.
        if (std::string(argv[i]) == "--edit") {
            return true;
        }
    }
    return false;
}

int RunEditorCommand(int argc, char** argv) {
    std::string path;
    SharedOptions shared;
    // Anywhere, even where a value would go: "driftle --edit --help" asks how to use the editor.
    for (int i = 1; i < argc; ++i) {
        if (const std::string word = argv[i]; word == "--help" || word == "-h") {
            std::fputs(platform::Tr(kEditorUsage), stdout);
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        std::string error;
        if (TakeSharedOption(argc, argv, i,
                             OPTION_ASSETS | OPTION_LEVEL | OPTION_RENDERER | OPTION_SOUND | OPTION_LANGUAGE,
                             shared, error)) {
            if (!error.empty()) {
                return Bad(error);
            }
        } else if (word == "--edit" && i + 1 < argc) {
            path = argv[++i];
        } else {
            return Bad(word == "--edit" ? platform::Fill(platform::Tr("{1} needs a value"), {word})
                                        : platform::Fill(platform::Tr("unknown option {1}"), {word}));
        }
    }
    if (path.empty()) {
        return Bad(platform::Tr("--edit FILE is needed"));
    }
    // A save must not write over what the game keeps: the packs are the editor's, not the rest.
    const std::string assets = shared.assets.empty() ? FindAssetDirectory() : shared.assets;
    KeptPlaces kept;
    kept.profileFolders = {DefaultDataFolder()};
    kept.settingsFile = DefaultSettingsPath();
    kept.assetFolder = assets;
    kept.editsPacks = true;
    std::vector<NamedFile> named{{"--edit", path, true}};
    for (NamedFile& file : KeptFiles(kept)) {
        named.push_back(std::move(file));
    }
    if (const std::string same = SameFileProblem(named); !same.empty()) {
        std::fprintf(stderr, "driftle: %s\n", same.c_str());
        return 2;
    }
    // The file and the level first: a bad one is said on the command line, before any window.
    auto screen = std::make_unique<EditorScreen>();
    EditorScreen& editor = *screen;
    std::string error;
    if (!editor.Model().Open(path, shared.level, error)) {
        std::fprintf(stderr, "driftle: %s\n", error.c_str());
        return 2;
    }
    if (!UseAssetDirectory(assets)) {
        return 1;
    }
    const std::string slash = path.substr(path.rfind('/') + 1);
    WindowOptions window;
    window.renderer = shared.renderer;
    if (!OpenGameWindow(std::string(GAME_TITLE) + " editor: " + slash, window)) {
        return 1;
    }
    editor.LoadResources();
    // Heard in the test play; without a device, one warning and a silent one.
    platform::OpenSound(GameSoundFiles());
    editor.SetSound(shared.sound);
    const int status = RunEditor(std::move(screen), WindowInput);
    platform::CloseSound();
    CloseGameWindow();
    return status;
}

int RunEditor(std::unique_ptr<EditorScreen> screen, const InputSource& source) {
    ScreenStack screens;
    screens.Push(std::move(screen));
    // On a touch screen each finger put down is a click, one a pass, as the mouse SDL makes of it
    // would have been; dragged, it paints as that mouse does.
    std::deque<platform::Click> taps;
    auto tapped = [&source, &taps](std::int64_t pass) {
        std::optional<platform::PassInput> input = source(pass);
        if (input) {
            for (const platform::Touch& touch : input->touchesBegun) {
                taps.push_back(platform::Click{touch.x, touch.y});
            }
            if (!taps.empty() && !input->click) {
                input->click = taps.front();
                taps.pop_front();
            }
        }
        return input;
    };
    RunScreens(screens, tapped);
    const int signal = platform::TerminateSignal();
    return signal != 0 ? 128 + signal : 0;
}
