// The game's program: reads its options, finds its assets, then runs the game in a real window.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/asset_directory.h"
#include "app/check_levels.h"
#include "app/editor_command.h"
#include "app/globals.h"
#include "app/main_loop.h"
#include "level/map_file.h"

namespace {

constexpr const char* kUsage =
    "usage: driftle [--maps FILE] [--fullscreen] [--integer-scale] [--record FILE] [--trace FILE]\n"
    "               [--renderer software|accelerated] [--help] [--version]\n"
    "       driftle --check FILE\n"
    "       driftle --edit FILE [--level N]\n"
    "  --maps FILE       play the levels of FILE instead of the game's own, all of them in order\n"
    "  --fullscreen      start in fullscreen (F11 or Alt+Enter toggles it)\n"
    "  --integer-scale   scale the picture by whole multiples only, every pixel sharp\n"
    "  --record FILE     write what you play as a replay script (driftle-replay plays it back)\n"
    "  --trace FILE      write the state of the game after every pass, as driftle-replay does\n"
    "  --renderer KIND   draw with the GPU (accelerated) or with SDL's software renderer\n"
    "  --check FILE      say what would make a level of FILE unplayable, and end (status 1 if any)\n"
    "  --help            show this and end\n"
    "  --version         show the game's version and end\n"
    "  --edit FILE       edit the levels of FILE (--level N: from level N; --edit --help for more)\n";

// What the command line asks for; no option changes the rules of the game.
enum class Outcome { Play, Done, Bad, Check };

// A misused option also shows how to use them; a file that cannot be read only says why.
Outcome Bad(const std::string& what, bool usage = true) {
    std::fprintf(stderr, "driftle: %s\n%s", what.c_str(), usage ? kUsage : "");
    return Outcome::Bad;
}

// Files the run writes besides playing.
struct RunFiles {
    std::string record;
    std::string trace;
    bool ownMaps = false;  // --maps was given: a replay of the recording needs it too
};

Outcome ReadOptions(int argc, char** argv, RunFiles& files) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--help") {
            std::fputs(kUsage, stdout);
            return Outcome::Done;
        }
        if (word == "--version") {
            std::printf("%s\n", GAME_TITLE);
            return Outcome::Done;
        }
        if (word == "--fullscreen") {
            startFullscreen = true;
        } else if (word == "--integer-scale") {
            integerScale = true;
        } else if ((word == "--record" || word == "--trace") && hasValue) {
            (word == "--record" ? files.record : files.trace) = argv[++i];
        } else if (word == "--check" && hasValue) {
            mapsPath = argv[++i];
            return Outcome::Check;
        } else if (word == "--renderer" && hasValue) {
            const std::string kind = argv[++i];
            if (kind != "software" && kind != "accelerated") {
                return Bad("--renderer takes software or accelerated, not \"" + kind + "\"");
            }
            rendererChoice = kind == "software" ? RendererChoice::Software : RendererChoice::Accelerated;
        } else if (word == "--maps" && hasValue) {
            // A level file of the player's own that cannot be read is a bad argument, not a broken game.
            mapsPath = argv[++i];
            files.ownMaps = true;
            std::string text;
            std::string error;
            if (!ReadMapFile(mapsPath, text, error)) {
                return Bad(mapsPath + " " + error, false);
            }
        } else {
            return Bad(word == "--renderer" || word == "--maps" || word == "--check" || word == "--record" ||
                               word == "--trace"
                           ? word + " needs a value"
                           : "unknown option " + word);
        }
    }
    return Outcome::Play;
}

}  // namespace

int main(int argc, char** argv) {
    // The level editor reads options of its own.
    if (WantsEditor(argc, argv)) {
        return RunEditorCommand(argc, argv);
    }
    RunFiles files;
    switch (ReadOptions(argc, argv, files)) {
        case Outcome::Done:
            return 0;
        case Outcome::Bad:
            return 2;
        case Outcome::Check:
            return CheckLevelFile(mapsPath, stdout);
        case Outcome::Play:
            break;
    }
    if (!UseAssetDirectory(FindAssetDirectory())) {
        return 1;
    }
    // Both files are opened before any window: one that cannot be written is a bad argument.
    std::string error;
    Recorder recorder;
    if (!files.record.empty()) {
        const std::string header = std::string("# ") + GAME_TITLE +
                                   ": a recorded run. Play it back with\n# driftle-replay " +
                                   (files.ownMaps ? "--maps " + mapsPath + " " : "") + files.record + "\n";
        if (!recorder.Open(files.record, header, error)) {
            Bad("cannot write the recording to " + files.record + ": " + error, false);
            return 2;
        }
        // The countdown then reads the replay's clock, so the recording plays back pass for pass.
        platform::UsePassClock();
        pauseOnFocusLoss = false;
    }
    PassWriter trace;
    if (!files.trace.empty() && !trace.Open(files.trace, error)) {
        Bad("cannot write the trace to " + files.trace + ": " + error, false);
        return 2;
    }
    return RunGame(recorder.out.IsOpen() ? &recorder : nullptr, trace.IsOpen() ? &trace : nullptr);
}
