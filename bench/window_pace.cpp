// Runs the game's own loop in a real window and reports passes per second over the first second
// and the whole run, the spread of the pass interval, and the CPU time it took: the pacing must
// hold 60 from the start whatever the display does, without burning a core.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/asset_directory.h"
#include "app/game_screen.h"
#include "ui/counted.h"

namespace {

// The game the benchmark plays, made once.
Game& TheGame() {
    static Game game;
    return game;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    // "menu" measures the idle main menu; otherwise the first level is played. A third argument
    // asks for a renderer, as the game's --renderer does.
    const bool menu = argc > 2 && std::string(argv[2]) == "menu";
    const std::string renderer = argc > 3 ? argv[3] : "automatic";
    WindowOptions window;
    window.renderer = renderer == "software"      ? RendererChoice::Software
                      : renderer == "accelerated" ? RendererChoice::Accelerated
                                                  : RendererChoice::Automatic;
    const std::string found = FindAssetDirectory();
    if (!UseAssetDirectory(found.empty() ? DRIFTLE_BENCH_ASSETS : found) || !StartUp(TheGame(), window)) {
        return 1;
    }
    if (!menu) {
        TheGame().gameState = STATE_PLAYING;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const double cpuAtStart = CpuSeconds();
    std::vector<double> intervals;
    Clock::time_point last = start;
    long firstSecond = 0;
    double elapsed = 0;
    while (TheGame().running && elapsed < seconds) {
        TheGame().Pass(platform::BeginPass());
        const Clock::time_point now = Clock::now();
        intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        elapsed = std::chrono::duration<double>(now - start).count();
        // The 60th pass is due at 1 s exactly: half a pass of slack lets it count as in time.
        firstSecond += elapsed <= 1.0 + 0.5 / 60.0 ? 1 : 0;
    }
    const double cpu = CpuSeconds() - cpuAtStart;
    CloseGameWindow();
    if (intervals.size() < 2) {
        return 1;
    }
    intervals.erase(intervals.begin());  // the first pass also loads the level
    const std::string passes = Counted(static_cast<long long>(intervals.size()) + 1, "pass", "passes");
    std::printf("%s, %s renderer: %s in %.3f s: %.2f passes per second (%ld in the first second)\n",
                menu ? "main menu" : "level", renderer.c_str(), passes.c_str(), elapsed,
                static_cast<double>(intervals.size() + 1) / elapsed, firstSecond);
    std::printf("pass interval ms: p50 %.3f  p99 %.3f  max %.3f;  CPU %.0f %% of a core\n",
                Percentile(intervals, 0.50), Percentile(intervals, 0.99), Percentile(intervals, 1.0),
                100.0 * cpu / elapsed);
    return 0;
}
