// Start-up to the first frame, and the memory it takes: the replay program run for one pass, again
// and again, with the game's own levels and with a pack of a thousand. Each run is a whole process,
// as a player starting the game gets it: its wall time, its CPU (user and system) and its peak
// memory, the median and the best of the rounds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/whole_run.h"
#include "level/map_limits.h"

namespace {

namespace fs = std::filesystem;
using bench::Run;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Best(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// MAX_LEVELS levels, the game's own taken in turn.
std::string ThousandLevels(const std::string& maps) {
    std::vector<std::string> lines;
    std::istringstream in(maps);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    const std::size_t levels = lines.size() / GRID_ROWS;
    std::string pack;
    for (int level = 0; level < MAX_LEVELS; ++level) {
        const std::size_t first = (static_cast<std::size_t>(level) % levels) * GRID_ROWS;
        for (std::size_t row = 0; row < GRID_ROWS; ++row) {
            pack += lines[first + row] + "\n";
        }
    }
    return pack;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const fs::path scratch =
        fs::temp_directory_path() / ("driftle-bench-startup-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    WriteAll(scratch / "first-frame.txt", "0 end\n");
    WriteAll(scratch / "thousand.txt", ThousandLevels(ReadAll(fs::path(DRIFTLE_BENCH_ASSETS) / "maps.txt")));

    const std::vector<std::string> common{DRIFTLE_REPLAY_BIN, "--assets", DRIFTLE_BENCH_ASSETS};
    const struct {
        const char* name;
        std::vector<std::string> extra;
    } cases[] = {
        {"the game's 3 levels", {}},
        {"a pack of 1,000 levels", {"--maps", (scratch / "thousand.txt").string()}},
    };
    std::vector<std::vector<Run>> runs(std::size(cases));
    // Interleaved, so that a machine busy for a while weighs on every case alike.
    for (int round = 0; round <= rounds; ++round) {
        for (std::size_t c = 0; c < std::size(cases); ++c) {
            std::vector<std::string> args = common;
            args.insert(args.end(), cases[c].extra.begin(), cases[c].extra.end());
            args.push_back((scratch / "first-frame.txt").string());
            const Run run = bench::RunWhole(args);
            if (!run.ok) {
                std::fprintf(stderr, "driftle-bench-startup: %s: the run failed\n", cases[c].name);
                fs::remove_all(scratch);
                return 1;
            }
            if (round > 0) {  // the first round only warms the caches
                runs[c].push_back(run);
            }
        }
    }
    fs::remove_all(scratch);

    std::printf("start-up to the first frame, one whole process (%d rounds): median (best)\n", rounds);
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        std::vector<double> wall;
        std::vector<double> cpu;
        std::vector<double> peak;
        for (const Run& run : runs[c]) {
            wall.push_back(run.wallMs);
            cpu.push_back(run.cpuMs);
            peak.push_back(run.peakMib);
        }
        std::printf("  %-24s wall %6.1f ms (%6.1f)  cpu %6.1f ms (%6.1f)  peak memory %5.1f MiB (%5.1f)\n",
                    cases[c].name, Median(wall), Best(wall), Median(cpu), Best(cpu), Median(peak),
                    Best(peak));
    }
    return 0;
}
