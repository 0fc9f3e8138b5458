// The game's program: reads its options, finds its assets, then runs the game in a real window.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/check_levels.h"
#include "app/editor_command.h"
#include "app/kept_files.h"
#include "app/options.h"
#include "app/run_files.h"
#include "app/run_game.h"
#include "game/asset_directory.h"
#include "level/map_file.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "progress/profile.h"
#include "replay/watch_screen.h"
#include "settings/settings_file.h"

namespace {

constexpr const char* kUsage =
    "usage: driftle [--maps FILE] [--level N] [--fullscreen] [--integer-scale] [--record FILE]\n"
    "               [--trace FILE] [--renderer software|accelerated] [--assets DIR] [--stats]\n"
    "               [--mute] [--music-volume N] [--effects-volume N] [--profile DIR] [--all-levels]\n"
    "               [--rules 1030|mended] [--speed PERCENT]\n"
    "               [--help | -h] [--version]\n"
    "       driftle --code CODE [the options above but --maps and --level]\n"
    "       driftle --watch FILE [--maps FILE] [--level N] [--trace FILE] [window and sound options]\n"
    "       driftle --check FILE\n"
    "       driftle --edit FILE [--level N]\n"
    "  --maps FILE       play the levels of FILE instead of the game's own, all of them in order\n"
    "  --level N         start at level N (from 1) of the levels played\n"
    "  --code CODE       play the one level of a level code (C in the editor copies one)\n"
    "  --fullscreen      start in fullscreen (F11 or Alt+Enter toggles it)\n"
    "  --integer-scale   scale the picture by whole multiples only where one fits, every pixel sharp\n"
    "  --record FILE     write what you play as a replay script (driftle-replay plays it back)\n"
    "  --trace FILE      write the state of the game after every pass, as driftle-replay does\n"
    "  --watch FILE      watch a recorded run (--maps and --level as it was recorded with):\n"
    "                    Space pauses, Right or . steps a pass, 1 2 3 4 (or - +) play it at\n"
    "                    1/2, 1, 2 or 4 times, R starts it again, Escape leaves\n"
    "  --renderer KIND   draw with the GPU (accelerated) or with SDL's software renderer\n"
    "  --assets DIR      read the images, sounds and the game's own levels from DIR\n"
    "  --stats           at the end, say on standard error how the passes and frames went\n"
    "  --mute            start with the sound off (M turns it off and on while playing)\n"
    "  --music-volume N  the music's volume, 0 to 100 (70 unless given)\n"
    "  --effects-volume N  the sound effects' volume, 0 to 100 (100 unless given)\n"
    "  --profile DIR     keep progress, bests and best runs in DIR (else $XDG_DATA_HOME/driftle)\n"
    "  --all-levels      open every level in the level select (L in the main menu)\n"
    "  --rules SET       the rules played (and written in a recording): mended unless given,\n"
    "                    where a click places a fan only in play, the menus take the mouse, a\n"
    "                    restart or a new level lets go of a fan waiting for its aim, and the\n"
    "                    pause menu's third button leads to the main menu; or 1030, those every\n"
    "                    older run was made under\n"
    "  --speed PERCENT   play slower, an assist: 50, 60, 70, 80, 90 or 100 percent of the game's\n"
    "                    speed (100 unless the settings say otherwise); the countdown counts the\n"
    "                    game's own seconds, and a best made slower is kept as assisted\n"
    "  --check FILE      say what would make a level of FILE unplayable, and end (status 1 if any)\n"
    "  --help, -h        show this and end\n"
    "  --version         show the game's version and end\n"
    "  --edit FILE       edit the levels of FILE (--level N: from level N; --edit --help for more)\n";

// What the command line asks for; no option changes the rules of the game.
enum class Outcome { Play, Done, Bad, Check };

// A misused option also shows how to use them; a file that cannot be read only says why.
Outcome Bad(const std::string& what, bool usage = true) {
    std::fprintf(stderr, "driftle: %s\n%s", what.c_str(), usage ? kUsage : "");
    return Outcome::Bad;
}

struct Options {
    SharedOptions shared;
    WindowOptions window;
    std::string record;
    std::string trace;
    std::string check;
    std::string watch;
    bool stats = false;
    bool allLevels = false;
    std::optional<int> speed;  // --speed PERCENT, over the settings' for this run
};

// A speed the game offers, from its percent; none for anything else.
std::optional<int> SpeedNamed(const std::string& value) {
    int percent = 0;
    const char* last = value.data() + value.size();
    const auto [end, status] = std::from_chars(value.data(), last, percent);
    if (value.empty() || status != std::errc() || end != last || !platform::IsSpeed(percent)) {
        return std::nullopt;
    }
    return percent;
}

Outcome ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        std::string error;
        if (TakeSharedOption(argc, argv, i,
                             OPTION_ASSETS | OPTION_MAPS | OPTION_LEVEL | OPTION_RENDERER | OPTION_SOUND |
                                 OPTION_PROFILE | OPTION_RULES | OPTION_CODE,
                             options.shared, error)) {
            if (!error.empty()) {
                // A code that cannot be played is said as the checker says a level file's problems.
                return Bad(error, word != "--code");
            }
            if (word == "--maps") {
                // A level file of the player's own that cannot be read is a bad argument, not a
                // broken game.
                std::string text;
                if (!ReadMapFile(options.shared.maps, text, error)) {
                    return Bad(options.shared.maps + " " + error, false);
                }
            }
        } else if (word == "--help" || word == "-h") {
            std::fputs(kUsage, stdout);
            return Outcome::Done;
        } else if (word == "--version") {
            std::printf("%s\n", GAME_TITLE);
            return Outcome::Done;
        } else if (word == "--fullscreen") {
            options.window.fullscreen = true;
        } else if (word == "--integer-scale") {
            options.window.integerScale = true;
        } else if (word == "--stats") {
            options.stats = true;
        } else if (word == "--all-levels") {
            options.allLevels = true;
        } else if (word == "--speed" && hasValue) {
            options.speed = SpeedNamed(argv[++i]);
            if (!options.speed) {
                return Bad(std::string("--speed takes 50, 60, 70, 80, 90 or 100, not \"") + argv[i] + "\"");
            }
        } else if ((word == "--record" || word == "--trace" || word == "--check" || word == "--watch") &&
                   hasValue) {
            (word == "--record"  ? options.record
             : word == "--trace" ? options.trace
             : word == "--watch" ? options.watch
                                 : options.check) = argv[++i];
            if (word == "--check") {
                return Outcome::Check;
            }
        } else {
            return Bad(word == "--check" || word == "--record" || word == "--trace" || word == "--watch" ||
                               word == "--speed"
                           ? word + " needs a value"
                           : "unknown option " + word);
        }
    }
    if (!options.watch.empty() && !options.record.empty()) {
        return Bad("--watch plays a recording: it cannot make one (--record)");
    }
    return Outcome::Play;
}

// The recording to watch, read a piece at a time as driftle-replay reads it; none, after saying why.
std::optional<replay::Script> ReadWatchedScript(const std::string& path) {
    std::string error;
    replay::ScriptReader reader(path);
    if (!platform::ReadRegularFileInPieces(
            path, [&reader](std::string_view piece) { return reader.Take(piece); }, error)) {
        std::fprintf(stderr, "driftle: %s:0: %s\n", path.c_str(), error.c_str());
        return std::nullopt;
    }
    std::optional<replay::Script> script = reader.Finish();
    if (!script) {
        std::fprintf(stderr, "driftle: %s\n", reader.Error().c_str());
    }
    return script;
}

// The game's speed and what it showed of it: every pass updates, and only frames that could be
// shown in time are drawn.
void PrintStats(const platform::PassStats& stats) {
    std::fprintf(stderr,
                 "driftle: %lld passes in %.3f s, %.2f per second; %ld frames drawn, %ld skipped; "
                 "pass interval ms: p50 %.2f, p99 %.2f, max %.2f\n",
                 static_cast<long long>(stats.passes), stats.seconds,
                 stats.seconds > 0 ? static_cast<double>(stats.passes - 1) / stats.seconds : 0.0,
                 stats.framesDrawn, stats.framesSkipped, stats.p50, stats.p99, stats.max);
    // Which renderer drew at the end, and why that one.
    const platform::RendererInUse renderer = platform::Renderer();
    if (renderer.kind != platform::RendererKind::Automatic) {
        const bool accelerated = renderer.kind == platform::RendererKind::Accelerated;
        std::fprintf(stderr, "driftle: renderer: %s%s%s (%s)\n", accelerated ? "accelerated" : "software",
                     accelerated ? ", " : "", accelerated ? renderer.device.c_str() : "",
                     renderer.why.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Built first, as the game's clock starts: the end screen's timer counts from here.
    Game game;
    // The level editor reads options of its own.
    if (WantsEditor(argc, argv)) {
        return RunEditorCommand(argc, argv);
    }
    Options options;
    switch (ReadOptions(argc, argv, options)) {
        case Outcome::Done:
            return 0;
        case Outcome::Bad:
            return 2;
        case Outcome::Check:
            return CheckLevelFile(options.check, stdout);
        case Outcome::Play:
            break;
    }
    options.window.renderer = options.shared.renderer;
    // The player's settings, with what the command line gave standing over them for this run only.
    SettingsSession settings;
    settings.file.path = DefaultSettingsPath();
    if (std::string warning; settings.file.Load(warning), !warning.empty()) {
        std::fprintf(stderr, "driftle: warning: %s\n", warning.c_str());
    }
    settings.live = WithCommandLine(settings.file.saved, options.shared, options.window);
    options.window.fullscreen = settings.live.fullscreen;
    options.window.integerScale = settings.live.integerScale;
    options.window.renderer = settings.live.renderer;
    options.window.place = settings.live.window;
    options.shared.sound = settings.live.sound;
    game.ShowGhost(settings.live.ghostShown);
    if (options.speed) {
        settings.live.speed = *options.speed;
    }
    // The assists change how the game is shown and paced, never what it plays.
    platform::SetSpeed(settings.live.speed);
    game.ShowAssists(settings.live.speed, settings.live.passableShown);
    // The first game plays by the rules the settings choose (or --rules), a recording's among them.
    game.UseRules(settings.live.rules);
    // The keys and buttons the player chose: the game, its screens and a watched run's steering read
    // them, and the settings screen changes them.
    Bindings bindings(KeyBindingsOf(settings.live), PadButtonsOf(settings.live));
    const std::string assets = options.shared.assets.empty() ? FindAssetDirectory() : options.shared.assets;
    if (!UseAssetDirectory(assets)) {
        return 1;
    }
    game.mapsPath = options.shared.code           ? ""
                    : options.shared.maps.empty() ? DefaultMapsPath()
                                                  : options.shared.maps;
    if (const std::string problem = ChooseLevels(game, options.shared); !problem.empty()) {
        Bad(problem);
        return 2;
    }
    const std::string profileFolder =
        options.shared.profile.empty() ? DefaultDataFolder() : options.shared.profile;
    // Nothing is opened for writing while an output names a file the run reads or writes already,
    // or one the game keeps.
    std::vector<NamedFile> named{{"--watch", options.watch, false},
                                 {"--maps", game.mapsPath, false},
                                 {"--record", options.record, true},
                                 {"--trace", options.trace, true}};
    KeptPlaces kept;
    // The player's own profile is kept even while this run keeps its progress in another.
    kept.profileFolders = {profileFolder, DefaultDataFolder()};
    kept.settingsFile = settings.file.path;
    kept.pack = game.mapsPath;
    kept.assetFolder = assets;
    for (NamedFile& file : KeptFiles(kept)) {
        named.push_back(std::move(file));
    }
    if (const std::string same = SameFileProblem(named); !same.empty()) {
        Bad(same, false);
        return 2;
    }
    // Both files are opened before any window: one that cannot be written is a bad argument.
    std::string error;
    Recorder recorder;
    if (!options.record.empty()) {
        const std::string header =
            std::string("# ") + GAME_TITLE + ": a recorded run. Play it back with\n# driftle-replay " +
            (options.shared.maps.empty() ? "" : "--maps " + game.mapsPath + " ") +
            (options.shared.code ? "--code " + options.shared.codeText + " " : "") +
            (game.firstLevel > 0 ? "--level " + std::to_string(game.firstLevel + 1) + " " : "") +
            options.record + "\n";
        if (!recorder.Open(options.record, game.Rules(), header, error)) {
            Bad("cannot write the recording to " + options.record + ": " + error, false);
            return 2;
        }
        // The opening lines are flushed at once: a file that takes none of them (a full disk) is said
        // now, as a failure at any later write is said at the end, and nothing is played in vain.
        if (!FileComplete("driftle", &recorder.out, "recording")) {
            return 1;
        }
        // The countdown then reads the replay's clock, so the recording plays back pass for pass.
        platform::UsePassClock();
        game.pauseOnFocusLoss = false;
    }
    // A recording that cannot be watched is a bad argument: said before the trace is opened.
    std::optional<replay::Script> watched;
    if (!options.watch.empty() && !(watched = ReadWatchedScript(options.watch))) {
        return 2;
    }
    PassWriter trace;
    if (!options.trace.empty() && !trace.Open(options.trace, error)) {
        Bad("cannot write the trace to " + options.trace + ": " + error, false);
        return 2;
    }
    if (watched) {
        // A watched run plays by the rules its script names, whatever the settings say; --rules
        // stands over both.
        watched->rules = options.shared.rules.value_or(watched->rules);
        WatchedRun run = WatchedRunOf(PlayedPack(game.mapsPath), game.firstLevel);
        if (options.shared.code) {
            run = WatchedRun{};
            run.levelText = LevelTextOf(*options.shared.code);
            run.levelNames = {options.shared.code->name};
        }
        const int status = RunWatch(*watched, run, options.window, &options.shared.sound,
                                    trace.IsOpen() ? &trace : nullptr, WindowInput, bindings);
        if (options.stats) {
            PrintStats(platform::Stats());
        }
        return status;
    }
    RunOutputs outputs;
    // Asked for, the recording stays the run's even when a write fails: the failure is said at the end.
    outputs.recorder = options.record.empty() ? nullptr : &recorder;
    outputs.trace = trace.IsOpen() ? &trace : nullptr;
    outputs.sound = &options.shared.sound;
    Progress progress;
    progress.profile.folder = profileFolder;
    progress.allLevelsOpen = options.allLevels;
    progress.mapsFile = options.shared.maps;
    if (options.shared.code) {
        progress.oneLevel = {options.shared.codeText, options.shared.code->name};
    }
    // Each new game plays by the rules the settings choose as it starts.
    progress.nextRules = [&settings] { return settings.live.rules; };
    outputs.progress = &progress;
    outputs.settings = &settings;
    outputs.bindings = &bindings;
    const int status = RunGame(game, options.window, WindowInput, outputs);
    if (options.stats) {
        PrintStats(platform::Stats());
    }
    return status;
}
