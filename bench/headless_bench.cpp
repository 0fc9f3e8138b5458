// The cost of one headless pass (update and software render, picture capture off) in a level with
// 2, 100 and 1000 aimed fans and in the main menu, of one physics step, and of mixing one pass of
// sound as driftle-replay --audio does: the music and a loop, with no effect or the most at once.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/asset_directory.h"
#include "app/game_screen.h"
#include "platform/headless.h"
#include "platform/sound_mix.h"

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

void MixPass(benchmark::State& state) {
    platform::SoundMix mix;
    // A minute of music, a second of loop and of each effect, none of them silent.
    auto sound = [](std::size_t seconds) {
        platform::Samples samples(seconds * platform::SOUND_RATE * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
        }
        return samples;
    };
    mix.bank = {sound(60), sound(1), sound(1)};
    platform::PassSound pass;
    pass.music = 0;
    pass.loops = {platform::SoundCue{1, 80}};
    platform::Samples out;
    for (auto _ : state) {
        pass.effects.assign(mix.effects.size() < static_cast<std::size_t>(state.range(0)) ? 1 : 0,
                            platform::SoundCue{2, 90});
        mix.Pass(pass, true, out);
        if (out.size() > (1u << 22)) {
            out.clear();
        }
    }
}
BENCHMARK(MixPass)->Arg(0)->Arg(static_cast<int>(platform::MAX_EFFECTS))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
