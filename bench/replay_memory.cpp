// What the replay program holds on long runs, whole processes each: ten minutes of play with --audio,
// a script of a gigabyte (by default) cut by --max-passes, and a script that never ends, fed through
// a pipe and cut the same way. What a run holds must not grow with the run or the script: each
// peak stays under 100 MB. Wall times are shown too: the large file is read whole once, to be checked
// before the run.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/whole_run.h"
#include "replay/replay_script.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMostMegabytes = 100;
constexpr int kCutPasses = 600;
// Enough events a pass that a gigabyte of them stays within a day of passes.
constexpr std::int64_t kEventsAPass = 32;

// The lines of a script from event number first on: D held and let go, again and again.
std::string Lines(std::int64_t first, std::int64_t count) {
    std::string lines;
    for (std::int64_t event = first; event < first + count; ++event) {
        lines += std::to_string(event / kEventsAPass) + (event % 2 == 0 ? " down D\n" : " up D\n");
    }
    return lines;
}

// A script of at least bytes bytes. False when it could not be written.
bool WriteLargeScript(const fs::path& path, std::uint64_t bytes) {
    std::ofstream out(path, std::ios::binary);
    std::uint64_t written = 0;
    std::int64_t event = 0;
    constexpr std::int64_t kEventsAWrite = 1 << 16;
    while (out && written < bytes) {
        const std::string lines = Lines(event, kEventsAWrite);
        out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
        written += lines.size();
        event += kEventsAWrite;
    }
    return out && event / kEventsAPass <= replay::MAX_SCRIPT_FRAME;
}

// Runs the program with a script that never ends on its standard input, written until it goes.
bench::Run RunFedForEver(const std::vector<std::string>& args) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return {};
    }
    std::thread writer([out = ends[1]] {
        for (std::int64_t event = 0;; event += 4096) {
            const std::string lines = Lines(event, 4096);
            std::size_t done = 0;
            while (done < lines.size()) {
                const ssize_t wrote = ::write(out, lines.data() + done, lines.size() - done);
                if (wrote <= 0) {
                    ::close(out);
                    return;  // the reader has gone
                }
                done += static_cast<std::size_t>(wrote);
            }
        }
    });
    const bench::Run run = bench::RunWhole(args, ends[0], [&ends] { ::close(ends[0]); });
    writer.join();
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t scriptMib = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1024;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::signal(SIGPIPE, SIG_IGN);  // the endless script's writer is told the reader went by EPIPE
    const fs::path scratch =
        fs::temp_directory_path() / ("driftle-bench-replay-memory-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    std::ofstream(scratch / "ten_minutes.txt") << 10 * 60 * 60 - 1 << " end\n";
    if (!WriteLargeScript(scratch / "large.txt", scriptMib << 20)) {
        std::fprintf(stderr, "driftle-bench-replay-memory: cannot write the large script in %s\n",
                     scratch.c_str());
        fs::remove_all(scratch);
        return 1;
    }
    const std::vector<std::string> common{DRIFTLE_REPLAY_BIN, "--assets", DRIFTLE_BENCH_ASSETS};
    const std::string cut = std::to_string(kCutPasses);
    const std::string large = std::to_string(scriptMib) + " MiB script, " + cut + " passes";
    const struct {
        std::string name;
        std::vector<std::string> extra;
        bool fed;
    } cases[] = {
        {"10 minutes with --audio",
         {"--audio", (scratch / "run.wav").string(), (scratch / "ten_minutes.txt").string()},
         false},
        {"a " + large, {"--max-passes", cut, (scratch / "large.txt").string()}, false},
        {"an endless piped script, " + cut + " passes", {"--max-passes", cut, "-"}, true},
    };
    std::printf(
        "driftle-replay on long runs, one whole process (%d rounds): median wall, largest peak memory\n",
        rounds);
    bool within = true;
    for (const auto& c : cases) {
        std::vector<std::string> args = common;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        std::vector<double> wall;
        double peak = 0;
        for (int round = 0; round < rounds; ++round) {
            const bench::Run run = c.fed ? RunFedForEver(args) : bench::RunWhole(args);
            if (!run.ok) {
                std::fprintf(stderr, "driftle-bench-replay-memory: %s: the run failed (status %d)\n",
                             c.name.c_str(), run.status);
                fs::remove_all(scratch);
                return 1;
            }
            wall.push_back(run.wallMs);
            peak = std::max(peak, run.peakMib);
        }
        const double megabytes = peak * 1.048576;
        within = within && megabytes < kMostMegabytes;
        std::printf("  %-40s wall %8.1f ms  peak memory %6.1f MiB (%5.1f MB)%s\n", c.name.c_str(),
                    Median(wall), peak, megabytes, megabytes < kMostMegabytes ? "" : "  OVER 100 MB");
    }
    std::error_code ignored;
    const auto wav = fs::file_size(scratch / "run.wav", ignored);
    std::printf("  (the 10 minutes' WAV file: %.1f MB)\n", static_cast<double>(wav) / 1e6);
    fs::remove_all(scratch);
    return within ? 0 : 1;
}
