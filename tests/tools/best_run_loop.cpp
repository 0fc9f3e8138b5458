// For the best-run kill test: books ever faster clears of one level into the profile in FOLDER, each
// with a best run whose ghost is as long as its time and whose script ends at it, saving after each,
// until it is killed. With --check it loads the profile, says whether the record and the run it races
// agree, saves it again and looks once more: the run then stands in its place.
#include <cstdio>
#include <cstring>
#include <string>

#include "progress/profile.h"

namespace {

const std::string kPack = PackKey("the pack of the best-run kill test");

BestRun RunOf(std::int64_t passes) {
    BestRun run;
    run.script = "rules 1030\n# a run of " + std::to_string(passes) + " updates\n0 down D\n" +
                 std::to_string(passes) + " end\n";
    for (std::int64_t update = 0; update < passes; ++update) {
        run.ghost.push_back({static_cast<float>(update) * 0.37f, static_cast<float>(passes) * 0.11f});
    }
    return run;
}

// What is wrong with the record and its run; empty when they agree.
std::string Check(const Profile& profile) {
    const auto record = profile.Find(kPack, 0, RuleSet::Rules1030);
    if (!record) {
        return "the record is gone";
    }
    const auto run = profile.FindBestRun(kPack, 0, RuleSet::Rules1030);
    if (!run) {
        return "the record of " + std::to_string(record->bestPasses) + " updates has no run";
    }
    if (static_cast<std::int64_t>(run->ghost.size()) != record->bestPasses ||
        run->script.find("\n" + std::to_string(record->bestPasses) + " end\n") == std::string::npos) {
        return "the record of " + std::to_string(record->bestPasses) + " updates races a run of " +
               std::to_string(run->ghost.size());
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: best_run_loop [--check] FOLDER\n");
        return 2;
    }
    Profile profile;
    profile.folder = argv[argc - 1];
    std::string error;
    profile.Load(error);
    if (!error.empty()) {
        std::fprintf(stderr, "best_run_loop: %s\n", error.c_str());
        return 1;
    }
    if (check) {
        std::string wrong = Check(profile);
        if (wrong.empty() && !profile.Save(error)) {
            wrong = error;
        }
        if (wrong.empty() && (wrong = Check(profile)).empty() &&
            profile.FindBestRun(kPack, 0, RuleSet::Rules1030)->path !=
                profile.BestRunPath(kPack, 0, RuleSet::Rules1030)) {
            wrong = "after a save the run still waits beside its place";
        }
        if (!wrong.empty()) {
            std::fprintf(stderr, "best_run_loop: %s\n", wrong.c_str());
            return 1;
        }
        return 0;
    }
    const auto start = profile.Find(kPack, 0, RuleSet::Rules1030);
    for (std::int64_t passes = start ? start->bestPasses - 1 : 100000; passes > 0; --passes) {
        const BestRun run = RunOf(passes);
        profile.RecordClear(kPack, "kill test", 0, RuleSet::Rules1030, {passes, 0, 0}, &run, error);
        if (!error.empty() || !profile.Save(error)) {
            std::fprintf(stderr, "best_run_loop: %s\n", error.c_str());
            return 1;
        }
        if (!start && passes == 100000) {
            std::fputs("saving\n", stdout);  // the first save is done: the test may start killing
            std::fflush(stdout);
        }
    }
    return 0;
}
