// The cost of one headless pass of play (update and software render) and of one physics step.
#include <benchmark/benchmark.h>

#include "app/globals.h"
#include "app/main_loop.h"
#include "app/asset_directory.h"
#include "platform/headless.h"

namespace {

bool Started() {
    static const bool started =
        UseAssetDirectory(FindAssetDirectory().empty() ? std::string(DRIFTLE_BENCH_ASSETS)
                                                                 : FindAssetDirectory()) &&
        StartUp();
    return started;
}

void PrepareLevel() {
    RunPass();
    gameState = STATE_PLAYING;
    std::vector<Fan>& fans = levels[currentLevel].placedFans;
    if (fans.empty()) {
        aimingFan = false;
        PlaceFan(fans, aimingFan, 300, 600);
        AimFan(fans, aimingFan, 300, 500);
    }
}

void PlayingPass(benchmark::State& state) {
    if (!Started()) {
        state.SkipWithError("no game");
        return;
    }
    PrepareLevel();
    std::int64_t pass = 0;
    for (auto _ : state) {
        headless::SetKey(KEY_D, (pass / 120) % 2 == 0);
        headless::SetKey(KEY_A, (pass / 120) % 2 == 1);
        headless::SetPass(pass++);
        RunPass();
        gameTimer.Reset(300);
    }
}
BENCHMARK(PlayingPass);

void PhysicsStep(benchmark::State& state) {
    if (!Started()) {
        state.SkipWithError("no game");
        return;
    }
    PrepareLevel();
    Level& level = levels[currentLevel];
    KeyboardState held{};
    held[KEY_D] = 0x80;
    for (auto _ : state) {
        level.Update(held);
        if (level.player.position.x > 900) {
            level.player.SetPosition(level.playerStart);
        }
    }
}
BENCHMARK(PhysicsStep);

}  // namespace

BENCHMARK_MAIN();
