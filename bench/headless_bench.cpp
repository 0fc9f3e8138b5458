// The cost of one headless pass (update and software render, picture capture off) in a level with
// 2, 100 and 1000 aimed fans and in the main menu, and of one physics step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/asset_directory.h"
#include "app/game_screen.h"
#include "platform/headless.h"

namespace {

// The game the benchmark plays, made once.
Game& TheGame() {
    static Game game;
    return game;
}

bool Started() {
    static const bool started =
        UseAssetDirectory(FindAssetDirectory().empty() ? std::string(DRIFTLE_BENCH_ASSETS)
                                                       : FindAssetDirectory()) &&
        StartUp(TheGame(), WindowOptions{});
    if (started) {
        headless::SetPictureCapture(false);  // the game's cost, not the copy a test reads back
    }
    return started;
}

// The first level in play with count fans, spread over the grid and aimed every way.
void PrepareLevel(int count) {
    TheGame().ResetGame();
    TheGame().Pass(platform::BeginPass());
    TheGame().gameState = STATE_PLAYING;
    std::vector<Fan>& fans = TheGame().levels[TheGame().currentLevel].placedFans;
    TheGame().aimingFan = false;
    for (int i = 0; i < count; ++i) {
        const int x = (i * 37) % 960 + 32;
        const int y = (i * 53) % 704 + 32;
        const double angle = (i * 13 % 360) * 3.14159265358979 / 180.0;
        PlaceFan(fans, TheGame().aimingFan, x, y);
        AimFan(fans, TheGame().aimingFan, x + static_cast<int>(std::lround(50 * std::cos(angle))),
               y + static_cast<int>(std::lround(50 * std::sin(angle))));
    }
}

void PlayingPass(benchmark::State& state) {
    if (!Started()) {
        state.SkipWithError("no game");
        return;
    }
    PrepareLevel(static_cast<int>(state.range(0)));
    std::int64_t pass = 0;
    for (auto _ : state) {
        headless::SetKey(KEY_D, (pass / 120) % 2 == 0);
        headless::SetKey(KEY_A, (pass / 120) % 2 == 1);
        headless::SetPass(pass++);
        TheGame().Pass(platform::BeginPass());
        TheGame().gameTimer.Reset(300);
    }
    headless::SetKey(KEY_D, false);
    headless::SetKey(KEY_A, false);
}
BENCHMARK(PlayingPass)->Arg(2)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void MainMenuPass(benchmark::State& state) {
    if (!Started()) {
        state.SkipWithError("no game");
        return;
    }
    TheGame().ResetGame();
    std::int64_t pass = 0;
    for (auto _ : state) {
        headless::SetPass(pass++);
        TheGame().Pass(platform::BeginPass());
    }
}
BENCHMARK(MainMenuPass)->Unit(benchmark::kMicrosecond);

void PhysicsStep(benchmark::State& state) {
    if (!Started()) {
        state.SkipWithError("no game");
        return;
    }
    PrepareLevel(1);
    Level& level = TheGame().levels[TheGame().currentLevel];
    KeySet held;
    held.Set(KEY_D);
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
