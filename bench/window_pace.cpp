// Runs the game's own loop in a real window for a few seconds and reports passes per second: the
// pacing must hold it at 60 whatever the display does.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/globals.h"
#include "app/main_loop.h"
#include "app/asset_directory.h"

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    const std::string found = FindAssetDirectory();
    if (!UseAssetDirectory(found.empty() ? DRIFTLE_BENCH_ASSETS : found) ||
        !StartUp()) {
        return 1;
    }
    gameState = STATE_PLAYING;
    for (int i = 0; i < 30 && running; ++i) {  // settle: first level loaded, pacing locked
        RunPass();
    }
    const auto start = std::chrono::steady_clock::now();
    long passes = 0;
    double elapsed = 0;
    while (running && elapsed < seconds) {
        RunPass();
        ++passes;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("%ld passes in %.3f s: %.2f passes per second\n", passes, elapsed, passes / elapsed);
    ShutDown();
    return 0;
}
