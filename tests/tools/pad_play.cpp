// For the pad-only and touch-only tests: plays the game on the headless backend from a plugged-in pad
// or a touch screen alone, fed pass by pass from PADFILE, and writes the recording the game makes of
// it and the trace of every pass, as driftle --record and driftle-replay --trace write them.
// PADFILE's lines, beside blank ones and comments, are "F button NAME down|up", "F stick left|right
// X Y" (each axis -32768 to 32767), "F touch ID X Y down|up" (a finger, by its number, put down or
// moved to game pixel X, Y, or lifted) and "F end"; NAME is south, east, west, north, start, back,
// up, down, left, right, left-shoulder or right-shoulder.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "game/asset_directory.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

const std::map<std::string, headless::PadControl> kButtons = {
    {"south", headless::PadControl::South},
    {"east", headless::PadControl::East},
    {"west", headless::PadControl::West},
    {"north", headless::PadControl::North},
    {"start", headless::PadControl::Start},
    {"back", headless::PadControl::Back},
    {"up", headless::PadControl::DpadUp},
    {"down", headless::PadControl::DpadDown},
    {"left", headless::PadControl::DpadLeft},
    {"right", headless::PadControl::DpadRight},
    {"left-shoulder", headless::PadControl::LeftShoulder},
    {"right-shoulder", headless::PadControl::RightShoulder},
};

struct PadLine {
    std::int64_t frame = 0;
    std::string what;  // button, stick, touch or end
    std::string name;
    std::int64_t finger = 0;
    bool down = false;
    int x = 0;
    int y = 0;
};

bool ReadPadFile(const std::string& path, std::vector<PadLine>& lines, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
        std::istringstream words(text);
        PadLine line;
        if (text.empty() || text[0] == '#') {
            continue;
        }
        words >> line.frame >> line.what;
        bool good = !words.fail();
        if (good && line.what == "button") {
            std::string state;
            words >> line.name >> state;
            line.down = state == "down";
            good = !words.fail() && kButtons.count(line.name) != 0 && (line.down || state == "up");
        } else if (good && line.what == "stick") {
            words >> line.name >> line.x >> line.y;
            good = !words.fail() && (line.name == "left" || line.name == "right");
        } else if (good && line.what == "touch") {
            std::string state;
            words >> line.finger >> line.x >> line.y >> state;
            line.down = state == "down";
            good = !words.fail() && (line.down || state == "up");
        } else {
            good = good && line.what == "end";
        }
        if (!good || (!lines.empty() && line.frame < lines.back().frame)) {
            error = path + ":" + std::to_string(number) + ": not a line of a pad feed";
            return false;
        }
        lines.push_back(line);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pad_play PADFILE RECORDING TRACE\n");
        return 2;
    }
    std::vector<PadLine> lines;
    std::string error;
    if (!ReadPadFile(argv[1], lines, error)) {
        std::fprintf(stderr, "pad_play: %s\n", error.c_str());
        return 2;
    }
    Game game;
    if (!UseAssetDirectory(DRIFTLE_ASSET_DIR)) {
        return 1;
    }
    game.mapsPath = DefaultMapsPath();
    Recorder recorder;
    PassWriter trace;
    if (!recorder.Open(argv[2], game.Rules(), "# played with a pad or on a touch screen alone\n", error) ||
        !trace.Open(argv[3], error)) {
        std::fprintf(stderr, "pad_play: %s\n", error.c_str());
        return 1;
    }
    platform::UsePassClock();
    game.pauseOnFocusLoss = false;
    std::size_t next = 0;
    bool plugged = false;
    auto source = [&](std::int64_t frame) -> std::optional<platform::PassInput> {
        if (!plugged) {
            plugged = headless::PlugInPad();
            if (!plugged) {
                std::fprintf(stderr, "pad_play: SDL has no virtual joysticks\n");
                return std::nullopt;
            }
        }
        for (; next < lines.size() && lines[next].frame <= frame; ++next) {
            const PadLine& line = lines[next];
            if (line.what == "end") {
                return std::nullopt;
            }
            if (line.what == "touch") {
                headless::Touch(line.finger, line.x, line.y, line.down);
            } else if (line.what == "button") {
                headless::SetPadControl(kButtons.at(line.name), line.down);
            } else if (line.name == "left") {
                headless::SetPadStick(line.x, line.y);
            } else {
                headless::SetPadAimStick(line.x, line.y);
            }
        }
        headless::SetPass(frame);
        return platform::BeginPass();
    };
    RunOutputs outputs;
    outputs.program = "pad_play";
    outputs.recorder = &recorder;
    outputs.trace = &trace;
    headless::SetPass(0);
    const int status = RunGame(game, WindowOptions{}, source, outputs);
    headless::UnplugPad();
    return plugged ? status : 1;
}
