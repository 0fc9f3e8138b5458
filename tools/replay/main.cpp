// The replay program: the real game on the headless backend, driven by a script, writing a trace of
// every pass, screenshots of chosen passes and, when asked, the whole run's sound.
#include <charconv>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/check_levels.h"
#include "app/kept_files.h"
#include "app/options.h"
#include "app/run_files.h"
#include "app/run_game.h"
#include "game/asset_directory.h"
#include "game/game_keys.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "progress/profile.h"
#include "replay/replay_script.h"
#include "replay/script_feed.h"
#include "settings/settings_file.h"

namespace {

constexpr const char* kUsage =
    "usage: driftle-replay [--assets DIR] [--maps FILE] [--level N] [--code CODE] [--trace FILE] "
    "[--max-passes N] "
    "[--screenshot FRAME=FILE.png]... [--profile DIR] [--rules 1030|mended] [--audio FILE.wav [--mute] "
    "[--music-volume N] "
    "[--effects-volume N]] "
    "SCRIPT\n"
    "       driftle-replay --check FILE\n"
    "       driftle-replay --level-code FILE [--level N]\n"
    "       driftle-replay --help | -h | --version";

// What each option does, for --help.
constexpr const char* kOptions =
    "Plays SCRIPT, a recording of driftle --record or a script of its own, with the game's rules and\n"
    "no window, as fast as it can; - reads it from standard input, as the passes need it.\n"
    "  --assets DIR            read the images, sounds and the game's own levels from DIR\n"
    "  --maps FILE             play the levels of FILE instead of the game's own\n"
    "  --level N               start at level N\n"
    "  --code CODE             play the one level of a level code instead (not with --maps)\n"
    "  --trace FILE            write the state of the game after every pass (- for standard output)\n"
    "  --max-passes N          end the run after N passes\n"
    "  --screenshot F=FILE.png save the picture of pass F (may be given again)\n"
    "  --profile DIR           keep the levels cleared, bests and best runs in DIR (none unless given)\n"
    "  --rules 1030|mended     play by these rules, whatever the script's \"rules\" line says (a\n"
    "                          script without one plays 1030, the rules of every older run; mended:\n"
    "                          a click places a fan only in play, the menus take the mouse, a restart\n"
    "                          or a new level lets go of a fan waiting for its aim, and the pause\n"
    "                          menu's third button leads to the main menu)\n"
    "  --audio FILE.wav        write the run's sound, mixed sample for sample\n"
    "  --mute, --music-volume N, --effects-volume N\n"
    "                          what --audio hears (volumes 0 to 100)\n"
    "  --check FILE            say what would make a level of FILE unplayable, and end (status 1 if any)\n"
    "  --level-code FILE       print the level code of level N (--level, 1 unless given) of FILE, with\n"
    "                          its name, and end (status 1 if the level cannot be played)\n"
    "  --help, -h              show this and end\n"
    "  --version               show the program's version and end\n";

struct Options {
    SharedOptions shared;
    std::string trace;
    std::string audio;
    std::map<std::int64_t, std::string> screenshots;
    std::string script;
    std::string check;
    std::string levelCode;  // --level-code FILE
    // Passes count from 0, so a script whose last event is at MAX_SCRIPT_FRAME needs one more pass
    // than that number. The default therefore cuts no valid script short.
    std::int64_t maxPasses = replay::MAX_SCRIPT_FRAME + 1;
    bool done = false;  // --help or --version said what was asked: nothing runs
};

// Returns the status 2 itself, so that a caller can report a mistake and leave in one statement.
// Status 1 is kept for trouble with the files and the run.
int BadUsage(const std::string& what) {
    std::fprintf(stderr, "driftle-replay: %s\n%s\n", what.c_str(), kUsage);
    return 2;
}

// Returns 0 when the options are good, else the exit status.
int ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        std::string error;
        if (TakeSharedOption(argc, argv, i,
                             OPTION_ASSETS | OPTION_MAPS | OPTION_LEVEL | OPTION_SOUND | OPTION_PROFILE |
                                 OPTION_RULES | OPTION_CODE,
                             options.shared, error)) {
            if (!error.empty()) {
                return BadUsage(error);
            }
            continue;
        }
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (word == "--help" || word == "-h") {
            std::printf("%s\n%s", kUsage, kOptions);
            options.done = true;
            return 0;
        }
        if (word == "--version") {
            std::printf("driftle-replay %s\n", DRIFTLE_VERSION);
            options.done = true;
            return 0;
        }
        if (word == "--max-passes") {
            std::string argument;
            if (!value(argument)) {
                return BadUsage("--max-passes needs a value");
            }
            const char* last = argument.data() + argument.size();
            const auto [end, status] = std::from_chars(argument.data(), last, options.maxPasses);
            if (argument.empty() || status != std::errc() || end != last || options.maxPasses < 1 ||
                options.maxPasses > replay::MAX_SCRIPT_FRAME + 1) {
                return BadUsage("--max-passes takes a number of passes from 1 to " +
                                std::to_string(replay::MAX_SCRIPT_FRAME + 1) + ", not \"" + argument + "\"");
            }
        } else if (word == "--trace" || word == "--check" || word == "--audio" || word == "--level-code") {
            if (!value(word == "--trace"        ? options.trace
                       : word == "--audio"      ? options.audio
                       : word == "--level-code" ? options.levelCode
                                                : options.check)) {
                return BadUsage(word + " needs a value");
            }
        } else if (word == "--screenshot") {
            std::string argument;
            if (!value(argument)) {
                return BadUsage("--screenshot needs FRAME=FILE.png");
            }
            const auto equals = argument.find('=');
            std::int64_t frame = -1;
            try {
                std::size_t used = 0;
                frame = equals == std::string::npos ? -1 : std::stoll(argument.substr(0, equals), &used);
                if (used != equals) {
                    frame = -1;
                }
            } catch (const std::exception&) {
                frame = -1;
            }
            if (frame < 0 || equals + 1 >= argument.size()) {
                return BadUsage("--screenshot needs FRAME=FILE.png, not \"" + argument + "\"");
            }
            options.screenshots[frame] = argument.substr(equals + 1);
        } else if (!word.empty() && word[0] == '-' && word != "-") {
            return BadUsage("unknown option " + word);
        } else if (options.script.empty()) {
            options.script = word;
        } else {
            return BadUsage("only one script may be given");
        }
    }
    if (!options.check.empty()) {
        return options.script.empty() ? 0 : BadUsage("--check takes no script");
    }
    if (!options.levelCode.empty()) {
        return options.script.empty() ? 0 : BadUsage("--level-code takes no script");
    }
    if (options.script.empty()) {
        return BadUsage("no script given");
    }
    return 0;
}

// Reads the whole script once, keeping nothing of it, and goes back to its start: 0 when it is good,
// else the exit status, said why.
int CheckScript(platform::PieceReader& file, const std::string& name) {
    std::string error;
    replay::ScriptReader checker(name, replay::ScriptReader::Keep::Nothing);
    for (;;) {
        std::string_view piece;
        if (!file.Read(piece, error)) {
            std::fprintf(stderr, "driftle-replay: %s:0: %s\n", name.c_str(), error.c_str());
            return 2;
        }
        if (piece.empty() || !checker.Take(piece)) {
            break;
        }
    }
    if (!checker.Finish()) {
        std::fprintf(stderr, "driftle-replay: %s\n", checker.Error().c_str());
        return 2;
    }
    if (!file.Rewind(error)) {
        std::fprintf(stderr, "driftle-replay: %s:0: %s\n", name.c_str(), error.c_str());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int status = ParseOptions(argc, argv, options); status != 0 || options.done) {
        return status;
    }
    if (!options.check.empty()) {
        return CheckLevelFile(options.check, stdout);
    }
    if (!options.levelCode.empty()) {
        return PrintLevelCode(options.levelCode, options.shared.level, stdout);
    }
    // A sound outgrowing what a file may hold here (ulimit -f) is then a write that fails, said and
    // cleaned up, not a signal that kills the run and leaves its temporary file behind.
    std::signal(SIGXFSZ, SIG_IGN);
    // The script is read as the passes need it, a piece at a time: what a run holds of it is a piece,
    // a line and an event, whatever its length.
    std::string error;
    const bool fromInput = options.script == "-";
    const std::string scriptName = fromInput ? "standard input" : options.script;
    platform::PieceReader scriptFile;
    if (fromInput) {
        scriptFile.OpenStandardInput();
    } else if (!scriptFile.Open(options.script, error)) {
        std::fprintf(stderr, "driftle-replay: %s:0: %s\n", scriptName.c_str(), error.c_str());
        return 2;
    }
    // A script that can be read twice is checked whole first, holding a line at a time: a bad line
    // anywhere in it stops the run before its first pass. One from a pipe is checked as it is played.
    if (scriptFile.Rewinds()) {
        if (const int status = CheckScript(scriptFile, scriptName); status != 0) {
            return status;
        }
    }
    replay::ScriptFeed script(scriptName, [&scriptFile](std::string_view& piece, std::string& why) {
        return scriptFile.Read(piece, why);
    });
    const RuleSet rules = script.Rules();
    if (script.Refused()) {
        std::fprintf(stderr, "driftle-replay: %s\n", script.Error().c_str());
        return 2;
    }

    Game game;
    game.UseRules(options.shared.rules.value_or(rules));
    const std::string assets = options.shared.assets.empty() ? FindAssetDirectory() : options.shared.assets;
    if (!UseAssetDirectory(assets)) {
        return 1;
    }
    game.mapsPath = options.shared.code           ? ""
                    : options.shared.maps.empty() ? DefaultMapsPath()
                                                  : options.shared.maps;
    if (const std::string problem = ChooseLevels(game, options.shared); !problem.empty()) {
        return BadUsage(problem);
    }
    // A file on standard input is the file it is: no output may be it either.
    std::vector<NamedFile> named{{"the script", fromInput ? "/dev/stdin" : options.script, false},
                                 {"--maps", game.mapsPath, false},
                                 {"--trace", options.trace, true},
                                 {"--audio", options.audio, true}};
    for (const auto& [frame, file] : options.screenshots) {
        named.push_back({"--screenshot " + std::to_string(frame), file, true});
    }
    // The replay keeps nothing of the player's unless given --profile, but its outputs still keep
    // off the player's own profile and settings as off the profile it is given.
    KeptPlaces kept;
    kept.profileFolders = {options.shared.profile, DefaultDataFolder()};
    kept.settingsFile = DefaultSettingsPath();
    kept.pack = game.mapsPath;
    kept.assetFolder = assets;
    for (NamedFile& file : KeptFiles(kept)) {
        named.push_back(std::move(file));
    }
    if (const std::string same = SameFileProblem(named); !same.empty()) {
        std::fprintf(stderr, "driftle-replay: %s\n", same.c_str());
        return 2;
    }
    // The sound goes to its file as the run goes, and takes the file's place whole at the end: a place
    // it cannot go (a device, a folder that is not there) is said before the run, not after. What a
    // run killed before its end left beside the file goes first.
    if (!options.audio.empty()) {
        const bool regular = platform::SavesARegularFile(options.audio, error);
        if (regular) {
            platform::RemoveStaleTemporaries(options.audio);
        }
        if (!regular || !headless::RecordSoundTo(options.audio, error)) {
            std::fprintf(stderr, "driftle-replay: cannot write the sound to %s: %s\n", options.audio.c_str(),
                         error.c_str());
            return 1;
        }
    }
    PassWriter trace;
    if (!options.trace.empty() && !trace.Open(options.trace, error)) {
        std::fprintf(stderr, "driftle-replay: cannot write the trace to %s: %s\n", options.trace.c_str(),
                     error.c_str());
        headless::RecordSound(false);
        return 1;
    }

    int status = 0;
    // The script's events of each pass go into the headless backend as a keyboard and a mouse would
    // give them, and the game takes the pass's input from there as it does from the window: the
    // keys held on the keys the game reads without the player's bindings, the clicks one a pass.
    auto apply = [](const replay::Event& event) {
        if (event.kind == replay::Event::Kind::KeyDown || event.kind == replay::Event::Kind::KeyUp) {
            headless::HoldKey(StartingKeyboardKey(event.key), event.kind == replay::Event::Kind::KeyDown);
        } else if (event.kind == replay::Event::Kind::Click) {
            headless::PostClick(event.x, event.y);
        }
    };
    auto source = [&script, &apply, &options](std::int64_t frame) -> std::optional<platform::PassInput> {
        // Past --max-passes nothing more of the script is read.
        if (frame >= options.maxPasses || !script.Pass(frame, apply)) {
            return std::nullopt;
        }
        headless::SetPass(frame);
        headless::SetPictureCapture(options.screenshots.count(frame) != 0);
        return platform::BeginPass();
    };
    RunOutputs outputs;
    outputs.program = "driftle-replay";
    outputs.trace = trace.IsOpen() ? &trace : nullptr;
    outputs.afterPass = [&options, &status, &error](std::int64_t frame, const platform::PassInput&) {
        const auto shot = options.screenshots.find(frame);
        if (shot == options.screenshots.end()) {
            return;
        }
        if (!headless::SavePicturePng(headless::PresentedPicture(), shot->second, error)) {
            std::fprintf(stderr, "driftle-replay: cannot save the screenshot %s: %s\n", shot->second.c_str(),
                         error.c_str());
            status = 1;
        }
        options.screenshots.erase(shot);
    };
    // Silent unless asked: then every pass's sound is mixed, starting at its own first sample.
    if (!options.audio.empty()) {
        outputs.sound = &options.shared.sound;
    }
    // Without a profile nothing is kept: the strip still names the levels, and bests are the run's own.
    Progress progress;
    progress.profile.folder = options.shared.profile;
    if (options.shared.code) {
        progress.oneLevel = {options.shared.codeText, options.shared.code->name};
    }
    outputs.progress = &progress;
    headless::SetPass(0);
    if (RunGame(game, WindowOptions{}, source, outputs) != 0) {
        headless::RecordSound(false);
        return 1;
    }
    // A bad line met on the way (in a script from a pipe, or a file changed since it was checked)
    // ends the run where it stands: a bad script, whatever ran of it.
    if (script.Refused()) {
        std::fprintf(stderr, "driftle-replay: %s\n", script.Error().c_str());
        headless::RecordSound(false);
        return 2;
    }
    if (!options.audio.empty() && !headless::FinishRecordedSound(error)) {
        std::fprintf(stderr, "driftle-replay: cannot write the sound to %s: %s\n", options.audio.c_str(),
                     error.c_str());
        status = 1;
    }
    for (const auto& [frame, file] : options.screenshots) {
        std::fprintf(stderr, "driftle-replay: no screenshot %s: pass %lld was never run\n", file.c_str(),
                     static_cast<long long>(frame));
        status = 1;
    }
    return status;
}
