// The replay program: the real game on the headless backend, driven by a script, writing a trace of
// every pass and screenshots of chosen passes.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/asset_directory.h"
#include "app/check_levels.h"
#include "app/globals.h"
#include "app/main_loop.h"
#include "app/trace.h"
#include "level/map_file.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "tools/replay/script.h"

namespace {

constexpr const char* kUsage =
    "usage: driftle-replay [--assets DIR] [--maps FILE] [--level N] [--trace FILE] "
    "[--screenshot FRAME=FILE.png]... SCRIPT\n"
    "       driftle-replay --check FILE";

struct Options {
    std::string assets;
    std::string maps;
    std::string trace;
    std::map<std::int64_t, std::string> screenshots;
    std::string script;
    long level = 1;  // the level of the map file a game starts with, from 1
    std::string check;
};

int BadUsage(const std::string& what) {
    std::fprintf(stderr, "driftle-replay: %s\n%s\n", what.c_str(), kUsage);
    return 2;
}

// Returns 0 when the options are good, else the exit status.
int ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (word == "--assets" || word == "--maps" || word == "--trace") {
            std::string& into = word == "--assets" ? options.assets
                                : word == "--maps" ? options.maps
                                                   : options.trace;
            if (!value(into)) {
                return BadUsage(word + " needs a value");
            }
        } else if (word == "--level" || word == "--check") {
            std::string argument;
            if (!value(argument)) {
                return BadUsage(word + " needs a value");
            }
            if (word == "--check") {
                options.check = argument;
                continue;
            }
            char* end = nullptr;
            errno = 0;
            options.level = std::strtol(argument.c_str(), &end, 10);
            if (argument.empty() || *end != '\0' || errno != 0 || options.level < 1 ||
                options.level > MAX_LEVELS) {
                return BadUsage("--level takes a level number from 1, not \"" + argument + "\"");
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
    if (options.script.empty()) {
        return BadUsage("no script given");
    }
    return 0;
}

// Scripts of a few hours of play are a few MB.
constexpr std::size_t kScriptLimit = 64u << 20;

int TraceLost(const std::string& path) {
    std::fprintf(stderr, "driftle-replay: cannot write the trace to %s: %s\n",
                 path == "-" ? "standard output" : path.c_str(),
                 errno != 0 ? std::strerror(errno) : "write failed");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int status = ParseOptions(argc, argv, options); status != 0) {
        return status;
    }
    if (!options.check.empty()) {
        return CheckLevelFile(options.check, stdout);
    }
    std::string text;
    std::string error;
    if (!platform::ReadRegularFile(options.script, kScriptLimit + 1, text, error) ||
        text.size() > kScriptLimit) {
        std::fprintf(stderr, "driftle-replay: %s:0: %s\n", options.script.c_str(),
                     error.empty() ? "is larger than any script should be" : error.c_str());
        return 2;
    }
    std::istringstream scriptText(text);
    const auto script = replay::ParseScript(scriptText, options.script, error);
    if (!script) {
        std::fprintf(stderr, "driftle-replay: %s\n", error.c_str());
        return 2;
    }

    if (!options.maps.empty()) {
        mapsPath = options.maps;
    }
    if (!UseAssetDirectory(options.assets.empty() ? FindAssetDirectory() : options.assets)) {
        return 1;
    }
    if (options.level > 1) {
        // Checked against the file only now that the asset directory names the default one.
        std::string maps;
        std::string unread;  // a file that cannot be read is for start-up to say
        const bool read = ReadMapFile(mapsPath, maps, unread);
        const int playable = std::min(CountLevels(maps), MAX_LEVELS);
        if (read && options.level > playable) {
            return BadUsage("--level " + std::to_string(options.level) + ": " + mapsPath + " has only " +
                            std::to_string(playable) + " levels");
        }
        firstLevel = static_cast<std::int16_t>(options.level - 1);
    }
    std::ofstream traceFile;
    std::ostream* trace = nullptr;
    if (options.trace == "-") {
        trace = &std::cout;
    } else if (!options.trace.empty()) {
        traceFile.open(options.trace);
        trace = &traceFile;
    }
    if (trace != nullptr) {
        *trace << TRACE_HEADER;
        if (!*trace) {
            return TraceLost(options.trace);
        }
    }

    headless::SetPass(0);
    if (!StartUp()) {
        return 1;
    }
    int status = 0;
    std::size_t next = 0;
    for (std::int64_t frame = 0; frame <= script->lastFrame && running; ++frame) {
        headless::SetPass(frame);
        for (; next < script->events.size() && script->events[next].frame == frame; ++next) {
            const replay::Event& event = script->events[next];
            switch (event.kind) {
                case replay::Event::Kind::KeyDown:
                    headless::SetKey(event.key, true);
                    break;
                case replay::Event::Kind::KeyUp:
                    headless::SetKey(event.key, false);
                    break;
                case replay::Event::Kind::Click:
                    headless::PostClick(event.x, event.y);
                    break;
                case replay::Event::Kind::End:
                    break;
            }
        }
        headless::SetPictureCapture(options.screenshots.count(frame) != 0);
        RunPass();
        if (trace != nullptr) {
            *trace << TraceRow(frame);
            if (!*trace) {
                return TraceLost(options.trace);
            }
        }
        if (const auto shot = options.screenshots.find(frame); shot != options.screenshots.end()) {
            if (!headless::SavePicturePng(headless::PresentedPicture(), shot->second, error)) {
                std::fprintf(stderr, "driftle-replay: cannot save the screenshot %s: %s\n",
                             shot->second.c_str(), error.c_str());
                status = 1;
            }
            options.screenshots.erase(shot);
        }
    }
    ShutDown();
    for (const auto& [frame, file] : options.screenshots) {
        std::fprintf(stderr, "driftle-replay: no screenshot %s: pass %lld was never run\n", file.c_str(),
                     static_cast<long long>(frame));
        status = 1;
    }
    // What is still buffered is written now: a full disk shows here at the latest.
    if (trace != nullptr && !trace->flush()) {
        return TraceLost(options.trace);
    }
    if (traceFile.is_open()) {
        traceFile.close();
        if (traceFile.fail()) {
            return TraceLost(options.trace);
        }
    }
    return status;
}
