// What booking a clear costs the game in a large profile: 200 packs of 50 levels, each cleared with
// its best run sealed. Each booking is the game's own (Progress::Book): the folder's lock held over
// RecordClear and the Save after it. "a new best time" keeps a best run too, and so saves twice; "no
// new best" beats nothing, and saves once. "another game saved between" has the file written anew
// by another profile before each booking, which this one must read and merge.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "progress/profile.h"
#include "progress/profile_text.h"

namespace {

namespace fs = std::filesystem;

constexpr RuleSet kRules = RuleSet::Rules1030;

std::string KeyOf(int pack) {
    return PackKey("pack " + std::to_string(pack));
}

// A folder of its own holding a profile of packs × levels, every level cleared and sealed.
fs::path MadeProfile(int packs, int levels) {
    const char* tmp = std::getenv("TMPDIR");
    const fs::path folder =
        fs::path(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") /
        ("driftle-booking-bench-" + std::to_string(::getpid()) + "-" + std::to_string(packs));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::map<std::string, PackRecord> records;
    RunSeals seals;
    for (int pack = 0; pack < packs; ++pack) {
        PackRecord& record = records[KeyOf(pack)];
        record.name = "pack number " + std::to_string(pack);
        for (int level = 0; level < levels; ++level) {
            record.levels.push_back(LevelRecord{true, 1000000 + level * 37, level % 7, 2000 + level});
            seals[LevelSlot{KeyOf(pack), kRules, level}] =
                RunSeal{platform::ContentHash(std::to_string(pack * levels + level)),
                        platform::ContentHash("ghost " + std::to_string(pack * levels + level))};
        }
    }
    std::string text;
    std::string error;
    if (!ProfileText(records, seals, text, error) ||
        !platform::WriteFileAtomically((folder / "profile.ini").string(), text, error)) {
        std::fprintf(stderr, "cannot make the profile: %s\n", error.c_str());
        std::exit(1);
    }
    return folder;
}

enum class Booking { NewBestTime, NoNewBest, AnotherGameBetween };

void BookAClear(benchmark::State& state, Booking booking) {
    const int packs = static_cast<int>(state.range(0));
    const int levels = static_cast<int>(state.range(1));
    const fs::path folder = MadeProfile(packs, levels);
    Profile profile;
    profile.folder = folder.string();
    std::string warning;
    profile.Load(warning);
    Profile other;
    other.folder = folder.string();
    other.Load(warning);
    const std::string key = KeyOf(packs / 2);
    std::int64_t passes = 900000;
    int otherLevel = 0;
    for (auto _ : state) {
        if (booking == Booking::AnotherGameBetween) {
            state.PauseTiming();
            std::string error;
            other.packs[KeyOf(0)].levels[static_cast<std::size_t>(otherLevel++ % levels)].bestPoints += 1;
            if (!other.Save(error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            state.ResumeTiming();
        }
        const bool faster = booking == Booking::NewBestTime;
        const LevelClear clear{faster ? --passes : 5000000, 9, 1};
        const BestRun run{"# a best run\n" + std::to_string(clear.passes) + " end\n", {{1, 2}, {3, 4}}};
        std::string error;
        const ProfileLock lock(profile, error);
        const NewBests bests = profile.RecordClear(key, "pack", 3, kRules, clear, &run, error);
        if (!error.empty() || !profile.Save(error) || bests.time != faster) {
            state.SkipWithError(("the booking failed: " + error).c_str());
            break;
        }
    }
    state.counters["profile KiB"] = static_cast<double>(fs::file_size(folder / "profile.ini")) / 1024.0;
    fs::remove_all(folder);
}

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"packs", "levels"})->Args({1, 50})->Args({50, 50})->Args({200, 50});
    bench->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK_CAPTURE(BookAClear, a_new_best_time, Booking::NewBestTime)->Apply(Sizes);
BENCHMARK_CAPTURE(BookAClear, no_new_best, Booking::NoNewBest)->Apply(Sizes);
BENCHMARK_CAPTURE(BookAClear, another_game_saved_between, Booking::AnotherGameBetween)->Apply(Sizes);

BENCHMARK_MAIN();
