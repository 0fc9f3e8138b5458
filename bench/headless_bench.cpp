// The cost of one headless pass (update and software render, picture capture off) in a level with
// 0, 2, 100, 1,000 and 5,000 aimed fans and with 2,000 fans each at an angle of its own, in the
// main menu, of one physics step with 1 and 5,000 fans, and of mixing one pass of sound as
// driftle-replay --audio does (the music and a loop, with no effect, the limiter at rest, or the most
// at once, far past full scale and held down) and as the window's sound device pulls it; each sound
// case also as its cost per second of sound ("per_sound_second").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "game/asset_directory.h"
#include "game/game_screen.h"
#include "platform/common/sound_feed.h"
#include "platform/common/sound_mix.h"
#include "platform/headless/headless.h"
#include "tests/game_probe.h"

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

// How the fans of a case are aimed: at a few hundred angles, as fans spread over a level are, or
// each at its own.
enum class Angles { Spread, EachItsOwn };

// The first level in play with count fans, spread over the grid and aimed every way, as a player
// places them: a click to place, the next to aim, each in a pass of its own.
void PrepareLevel(int count, Angles angles) {
    TheGame().ResetGame();
    TheGame().Pass(platform::BeginPass());
    TheGame().StartPlaying();
    Level& level = GameProbe::CurrentLevel(TheGame());
    for (int i = 0; i < count; ++i) {
        const int x = (i * 37) % 960 + 32;
        const int y = (i * 53) % 704 + 32;
        // The golden angle apart, at lengths that differ: no two of 2,000 fans share an angle.
        const double angle =
            angles == Angles::Spread ? (i * 13 % 360) * 3.14159265358979 / 180.0 : i * 2.399963;
        const int length = angles == Angles::Spread ? 50 : 120 + (i * 7) % 80;
        headless::PostClick(x, y);
        TheGame().Pass(platform::BeginPass());
        headless::PostClick(std::max(0, x + static_cast<int>(std::lround(length * std::cos(angle)))),
                            std::max(0, y + static_cast<int>(std::lround(length * std::sin(angle)))));
        TheGame().Pass(platform::BeginPass());
        level.player.SetPosition(level.playerStart);
        GameProbe::Countdown(TheGame()).Reset(300);
    }
}

// Walks right and left, two seconds each way, and jumps every second; blown off the screen, the
// player starts again at the start, so that every pass draws it.
void PlayingPass(benchmark::State& state, Angles angles) {
    if (!Started()) {
        state.SkipWithError("no game");
        return;
    }
    PrepareLevel(static_cast<int>(state.range(0)), angles);
    Level& level = GameProbe::CurrentLevel(TheGame());
    std::int64_t pass = 0;
    std::int64_t restarts = 0;
    for (auto _ : state) {
        headless::SetKey("D", (pass / 120) % 2 == 0);
        headless::SetKey("A", (pass / 120) % 2 == 1);
        headless::SetKey("W", pass % 60 < 30);
        headless::SetPass(pass++);
        TheGame().Pass(platform::BeginPass());
        GameProbe::Countdown(TheGame()).Reset(300);
        const Vector2 at = level.player.position;
        if (at.x < 0 || at.x > 1024 || at.y < 0 || at.y > 768 - PLAYER_SIZE) {
            level.player.SetPosition(level.playerStart);
            level.player.SetVelocity(Vector2(PLAYER_WALK_SPEED, 0.0f));
            ++restarts;
        }
    }
    headless::ReleaseAllKeys();
    state.counters["restarts"] = static_cast<double>(restarts);
    state.counters["fans"] = static_cast<double>(level.placedFans.size());
}
BENCHMARK_CAPTURE(PlayingPass, spread, Angles::Spread)
    ->Arg(0)
    ->Arg(2)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlayingPass, each_its_own_angle, Angles::EachItsOwn)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);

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
    PrepareLevel(static_cast<int>(state.range(0)), Angles::Spread);
    Level& level = GameProbe::CurrentLevel(TheGame());
    KeySet held;
    held.Set(KEY_D);
    for (auto _ : state) {
        level.Update(held);
        const Vector2 at = level.player.position;
        if (at.x < 0 || at.x > 900 || at.y < 0 || at.y > 768 - PLAYER_SIZE) {
            level.player.SetPosition(level.playerStart);
            level.player.SetVelocity(Vector2(PLAYER_WALK_SPEED, 0.0f));
        }
    }
}
BENCHMARK(PhysicsStep)->Arg(1)->Arg(5000);

// A minute of music, a second of loop and of each effect, none of them silent.
std::vector<platform::Samples> MixBank() {
    auto sound = [](std::size_t seconds) {
        platform::Samples samples(seconds * platform::SOUND_RATE * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
        }
        return samples;
    };
    return {sound(60), sound(1), sound(1)};
}

platform::PassSound MixedPass() {
    platform::PassSound pass;
    pass.music = 0;
    pass.loops = {platform::SoundCue{1, 80}};
    return pass;
}

// What mixing a second of sound costs, as a counter beside the time of a pass.
void PerSoundSecond(benchmark::State& state, std::int64_t passes) {
    state.counters["per_sound_second"] =
        benchmark::Counter(static_cast<double>(passes) / PASSES_PER_SECOND,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void MixPass(benchmark::State& state) {
    platform::SoundMix mix;
    mix.bank = MixBank();
    platform::PassSound pass = MixedPass();
    platform::Samples out;
    std::int64_t passes = 0;
    for (auto _ : state) {
        pass.effects.assign(mix.effects.size() < static_cast<std::size_t>(state.range(0)) ? 1 : 0,
                            platform::SoundCue{2, 90});
        mix.Pass(pass, true, out);
        if (out.size() > (1u << 22)) {
            out.clear();
        }
        ++passes;
    }
    PerSoundSecond(state, passes);
}
BENCHMARK(MixPass)->Arg(0)->Arg(static_cast<int>(platform::MAX_EFFECTS))->Unit(benchmark::kMicrosecond);

// The limiter alone over a second of sums: quiet, at rest, or ten times full scale, held down.
void LimitSecond(benchmark::State& state) {
    std::vector<std::int32_t> sums(static_cast<std::size_t>(platform::SOUND_RATE) * 2);
    const std::int32_t loudness = state.range(0) > 0 ? 330000 : 10000;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        sums[i] = static_cast<std::int32_t>((i / 2 * 37) % 2000) * loudness / 1000 - loudness;
    }
    platform::Limiter limiter;
    platform::Samples out;
    for (auto _ : state) {
        out.clear();
        limiter.Apply(sums, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(LimitSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same passes through the sound device's feed: told each pass, pulled a pass of samples at a
// time, as the audio thread of the window and the browser takes them.
void DeviceFeedPass(benchmark::State& state) {
    platform::SoundFeed feed(MixBank());
    platform::PassSound pass = MixedPass();
    std::vector<unsigned char> stream(static_cast<std::size_t>(platform::SAMPLES_PER_PASS) * 4);
    std::int64_t passes = 0;
    for (auto _ : state) {
        // One more effect each pass, each a second long: from the eleventh on, the most play at once.
        pass.effects.assign(state.range(0) > 0 ? 1 : 0, platform::SoundCue{2, 90});
        feed.Play(pass, true);
        feed.Fill(stream.data(), stream.size());
        benchmark::DoNotOptimize(stream.data());
        ++passes;
    }
    PerSoundSecond(state, passes);
}
BENCHMARK(DeviceFeedPass)
    ->Arg(0)
    ->Arg(static_cast<int>(platform::MAX_EFFECTS))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
