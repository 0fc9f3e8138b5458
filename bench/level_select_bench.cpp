// Opening the level select with many large packs in the player's folder of packs: the game run
// headless to its main menu, L pressed, then the list left open for a while. Each pass's wall time
// is taken between the ends of passes; the longest pass, the pass that opened the list and the
// whole run are printed.
//
//   driftle-bench-packs [--packs N] [--megabytes M] [--wide] [--passes P]
//
// The packs are N files of about M MiB each (500 of 4 by default). Their levels are the game's own
// in turn, lines of sixteen cells, unless --wide: then each line is a thousand cells, so a pack holds
// far fewer levels than the game plays and the whole file must be looked through to count them.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "game/asset_directory.h"
#include "level/map_limits.h"
#include "platform/headless/headless.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// About megabytes MiB of levels: the game's own in turn, each line widened to width cells.
std::string LargePack(const std::string& maps, std::size_t megabytes, std::size_t width) {
    std::vector<std::string> lines;
    std::istringstream in(maps);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            line.resize(width, line.back());
            lines.push_back(line);
        }
    }
    const std::size_t size = megabytes << 20;
    std::string pack;
    pack.reserve(size + width + 1);
    for (std::size_t i = 0; pack.size() + width + 1 <= size; i = (i + 1) % lines.size()) {
        pack += lines[i];
        pack += '\n';
    }
    return pack;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t packs = 500;
    std::size_t megabytes = 4;
    std::size_t width = GRID_COLUMNS;
    std::int64_t passes = 600;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool valued = i + 1 < argc;
        if (word == "--packs" && valued) {
            packs = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
        } else if (word == "--megabytes" && valued) {
            megabytes = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
        } else if (word == "--passes" && valued) {
            passes = std::max(30, std::atoi(argv[++i]));
        } else if (word == "--wide") {
            width = 1000;
        } else {
            std::fprintf(stderr, "usage: %s [--packs N] [--megabytes M] [--wide] [--passes P]\n", argv[0]);
            return 2;
        }
    }
    const std::string assets =
        FindAssetDirectory().empty() ? std::string(DRIFTLE_BENCH_ASSETS) : FindAssetDirectory();
    if (!UseAssetDirectory(assets)) {
        return 1;
    }
    const fs::path scratch = fs::temp_directory_path() / ("driftle-bench-packs-" + std::to_string(getpid()));
    fs::create_directories(scratch / "packs");
    const std::string pack = LargePack(ReadAll(fs::path(assets) / "maps.txt"), megabytes, width);
    for (std::size_t i = 0; i < packs; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "pack-%04zu.txt", i);
        std::ofstream(scratch / "packs" / name, std::ios::binary) << pack;
    }

    // L in the main menu at pass 10; the list is left open to the end.
    constexpr std::int64_t kOpenedAt = 10;
    auto source = [passes](std::int64_t pass) -> std::optional<platform::PassInput> {
        if (pass >= passes) {
            return std::nullopt;
        }
        headless::SetPass(pass);
        headless::SetKey("L", pass == kOpenedAt);
        return platform::BeginPass();
    };
    std::vector<double> took;
    Clock::time_point last = Clock::now();
    Game game;
    game.mapsPath = DefaultMapsPath();
    Progress progress;
    progress.profile.folder = scratch.string();
    RunOutputs outputs;
    outputs.program = "driftle-bench-packs";
    outputs.progress = &progress;
    outputs.afterPass = [&](std::int64_t /*pass*/, const platform::PassInput& /*input*/) {
        const Clock::time_point now = Clock::now();
        took.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    };
    const Clock::time_point start = Clock::now();
    last = start;
    const int status = RunGame(game, WindowOptions{}, source, outputs);
    const double whole = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    fs::remove_all(scratch);
    if (status != 0 || took.size() <= static_cast<std::size_t>(kOpenedAt) + 1) {
        std::fprintf(stderr, "driftle-bench-packs: the run failed\n");
        return 1;
    }

    const auto longest = std::max_element(took.begin() + kOpenedAt, took.end());
    const auto longestAfter = std::max_element(took.begin() + kOpenedAt + 1, took.end());
    double after = 0;
    for (auto it = took.begin() + kOpenedAt + 1; it != took.end(); ++it) {
        after += *it;
    }
    std::printf("the level select opened over %zu packs of %zu MiB (%s lines), %zu passes\n", packs,
                megabytes, width == GRID_COLUMNS ? "16-cell" : "1000-cell", took.size());
    std::printf("  the pass of L:      %9.2f ms\n", took[kOpenedAt]);
    std::printf("  the longest pass:   %9.2f ms (pass %td)\n", *longest, longest - took.begin());
    std::printf("  the longest after:  %9.2f ms (pass %td)\n", *longestAfter, longestAfter - took.begin());
    std::printf("  the passes after L: %9.2f ms in all\n", after);
    std::printf("  the whole run:      %9.2f ms\n", whole);
    return 0;
}
