// Booking clears in the profile and showing them.
#include "progress/progress.h"

#include <cstdio>

#include "game/asset_directory.h"
#include "game/setup.h"
#include "ui/pass_time.h"

namespace {

void Warn(const std::string& what) {
    std::fprintf(stderr, "driftle: warning: %s\n", what.c_str());
}

// The script's first lines; the level and the file's own name go at the end of the second as the run
// is kept.
std::string ReplayHeader(const std::string& packPath, bool own) {
    return std::string("# ") + GAME_TITLE +
           ": the best run of a level. Play it back with\n# driftle-replay " +
           (own ? "" : "--maps " + packPath + " ") + "\n";
}

}  // namespace

bool LevelOpen(const Profile& profile, const std::string& key, int index, bool allOpen) {
    auto cleared = [&](int level) {
        const auto record = profile.Find(key, level);
        return record && record->cleared;
    };
    return allOpen || index == 0 || cleared(index) || cleared(index - 1);
}

void Progress::Start(Game& game) {
    std::string warning;
    profile.Load(warning);
    if (!warning.empty()) {
        Warn(warning);
    }
    std::string error;
    const bool own = !game.mapsText && game.mapsPath == DefaultMapsPath();
    if (game.mapsText) {
        pack = PackEntry{};
        pack.key = PackKey(*game.mapsText);
        pack.levels = game.levelCount;
    } else if (!DescribePack(game.mapsPath, own ? OWN_PACK_NAME : "", pack, error)) {
        pack = PackEntry{};  // start-up has said what is wrong with it
        pack.levels = game.levelCount;
    }
    capture.header = ReplayHeader(game.mapsPath, own);
    Show(game);
}

void Progress::Show(Game& game) const {
    game.info.packName = pack.name;
    game.info.levels.assign(static_cast<std::size_t>(game.levelCount), LevelInfo{});
    for (int i = 0; i < game.levelCount; ++i) {
        LevelInfo& level = game.info.levels[static_cast<std::size_t>(i)];
        if (static_cast<std::size_t>(i) < pack.levelNames.size()) {
            level.name = pack.levelNames[static_cast<std::size_t>(i)];
        }
        if (const auto record = profile.Find(pack.key, i); record && record->cleared) {
            level.bestPasses = record->bestPasses;
            level.fewestFans = record->fewestFans;
        }
    }
}

bool Progress::UsePack(Game& game, const PackEntry& chosen, int first, std::string& error) {
    if (!game.UsePack(chosen.path, static_cast<std::int16_t>(first), error)) {
        return false;
    }
    pack = chosen;
    const bool own = chosen.path == DefaultMapsPath();
    capture = RunCapture{};
    capture.header = ReplayHeader(chosen.path, own);
    booked_ = 0;
    ghostLevel_ = -1;
    Show(game);
    return true;
}

void Progress::AfterPass(Game& game, const platform::PassInput& input) {
    capture.AfterPass(game, input);
    if (game.results.size() < booked_) {
        booked_ = game.results.size();  // a new game
    }
    if (game.results.size() > booked_) {
        booked_ = game.results.size();
        Book(game, game.results.back());
    }
    // The banner counts down in play; the end screen's table tells of the last level instead.
    if (game.gameState == STATE_PLAYING && game.info.bannerPasses > 0) {
        --game.info.bannerPasses;
    } else if (game.gameState == STATE_END_SCREEN || game.gameState == STATE_MAIN_MENU) {
        game.info.bannerPasses = 0;
    }
    // Each start of a level races the best run kept of it.
    if (game.currentLevel != ghostLevel_ || game.levelAttempt != ghostAttempt_) {
        ghostLevel_ = game.currentLevel;
        ghostAttempt_ = game.levelAttempt;
        const auto run = profile.FindBestRun(pack.key, game.currentLevel);
        game.info.ghost = run ? run->ghost : std::vector<Vector2>{};
    }
}

void Progress::Book(Game& game, const LevelResult& result) {
    LevelClear clear;
    clear.passes = result.passes;
    clear.fans = result.fans;
    clear.points = result.points;
    std::optional<BestRun> run = std::move(capture.cleared);
    if (run) {
        // The level goes in the line that says how to play it back.
        const std::string mark = "# driftle-replay ";
        const std::size_t at = run->script.find(mark);
        if (at != std::string::npos) {
            const std::size_t end = run->script.find('\n', at);
            run->script.insert(end, "--level " + std::to_string(result.level + 1) + " " +
                                        profile.BestRunPath(pack.key, result.level));
        }
    }
    std::string error;
    const NewBests bests =
        profile.RecordClear(pack.key, pack.name, result.level, clear, run ? &*run : nullptr, error);
    if (!error.empty()) {
        Warn(error);
    }
    if (!profile.Save(error)) {
        Warn(error);
    }
    std::string banner = LevelName(game.info, result.level) + " cleared in " + PassesAsTime(result.passes) +
                         "  \u00b7  " + std::to_string(result.points) + " points";
    if (bests.firstClear) {
        banner += "\nFirst clear!";
    } else if (bests.time || bests.fans || bests.points) {
        banner += "\nNew best";
        banner += bests.time ? " time" : "";
        banner += bests.fans ? (bests.time ? ", fewest fans" : " fewest fans") : "";
        banner += bests.points ? (bests.time || bests.fans ? ", points" : " points") : "";
        banner += "!";
    }
    game.info.banner = banner;
    game.info.bannerPasses = BANNER_PASSES;
    ghostLevel_ = -1;  // a new best run races from the next start
    Show(game);
}
