// Booking clears in the profile and showing them.
#include "progress/progress.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "game/asset_directory.h"
#include "game/setup.h"
#include "platform/translate.h"
#include "ui/pass_time.h"

namespace {

void Warn(const std::string& what) {
    std::fprintf(stderr, "driftle: warning: %s\n", what.c_str());
}

// The script's first lines; the level and the file's own name go at the end of the second as the run
// is kept.
std::string ReplayHeader(const std::string& packPath, bool own, const std::string& code = "") {
    return std::string("# ") + GAME_TITLE +
           ": the best run of a level. Play it back with\n# driftle-replay " +
           (!code.empty() ? "--code " + code + " "
            : own         ? ""
                          : "--maps " + packPath + " ") +
           "\n";
}

}  // namespace

MedalTargets LevelTargets(const PackEntry& pack, int index) {
    const auto at = static_cast<std::size_t>(index);
    return index >= 0 && at < pack.levelTargets.size() ? pack.levelTargets[at] : MedalTargets{};
}

Medal ShownMedal(const LevelRecord& record, const MedalTargets& targets) {
    if (!record.cleared || !targets.Any()) {
        return Medal::None;
    }
    return std::max(record.bestMedal, Medal::Bronze);
}

std::string LevelState(const std::optional<LevelRecord>& record, const MedalTargets& targets, bool open) {
    if (record && record->cleared) {
        const Medal medal = ShownMedal(*record, targets);
        const auto mark = [](bool assisted) { return assisted ? ASSISTED_MARK : ""; };
        return (medal == Medal::None ? std::string("cleared")
                                     : MedalName(medal) + std::string(mark(record->medalAssisted))) +
               "   best " + PassesAsTime(record->bestPasses) + mark(record->passesAssisted) +
               "   fewest fans " + std::to_string(record->fewestFans) + mark(record->fansAssisted) + "   " +
               std::to_string(record->bestPoints) + " points" + mark(record->pointsAssisted);
    }
    return open ? GoldAsks(targets) : "locked";
}

// A level cleared under either set opens the next: the player's way through a pack is theirs
// whichever rules they chose, and a change of rules must not lock what they had reached.
bool LevelOpen(const Profile& profile, const std::string& key, int index, bool allOpen) {
    auto cleared = [&](int level) {
        for (const RuleSet rules : {RuleSet::Rules1030, RuleSet::Mended}) {
            if (const auto record = profile.Find(key, level, rules); record && record->cleared) {
                return true;
            }
        }
        return false;
    };
    return allOpen || index == 0 || cleared(index) || cleared(index - 1);
}

// The system's own word for it, which every failed write ends with; else the kind of trouble.
std::string PlainReason(const std::string& error) {
    if (error.find("held by another game") != std::string::npos) {
        return "another game is saving";
    }
    if (error.find("is not a regular file") != std::string::npos) {
        return "something else stands where the profile goes";
    }
    // "... (No space left on device)", or "...: File too large" from a write that failed midway.
    const std::size_t open = error.rfind('(');
    const std::size_t colon = error.rfind(": ");
    std::string word;
    if (!error.empty() && error.back() == ')' && open != std::string::npos) {
        word = error.substr(open + 1, error.size() - open - 2);
    } else if (colon != std::string::npos) {
        word = error.substr(colon + 2);
    }
    if (word.empty() || word.size() > 40) {
        return "it could not be written";
    }
    if (word == "Not a directory") {
        return "a file stands where a folder goes";
    }
    if (word == "File exists") {
        return "something is in the way";
    }
    if (word[0] >= 'A' && word[0] <= 'Z' && (word.size() < 2 || word[1] > 'Z')) {
        word[0] = static_cast<char>(word[0] - 'A' + 'a');
    }
    return word;
}

void Progress::Start(Game& game) {
    std::string warning;
    profile.Load(warning);
    if (!warning.empty()) {
        Warn(warning);
    }
    notKept_ =
        profile.cannotSave.empty() ? "" : "Progress is not being kept: " + PlainReason(profile.cannotSave);
    std::string error;
    const bool own = !game.MapsText() && game.mapsPath == DefaultMapsPath();
    if (game.MapsText()) {
        pack = PackEntry{};
        pack.key = PackKey(*game.MapsText());
        pack.levels = game.LevelCount();
        if (!oneLevel.name.empty()) {
            pack.levelNames = {oneLevel.name};
        }
    } else if (!DescribePack(game.mapsPath, own ? OWN_PACK_NAME : "", pack, error)) {
        pack = PackEntry{};  // start-up has said what is wrong with it
        pack.levels = game.LevelCount();
    }
    capture.header = ReplayHeader(oneLevel.code.empty() ? game.mapsPath : "", own, oneLevel.code);
    Show(game);
}

void Progress::Show(Game& game) const {
    std::vector<LevelInfo> levels(static_cast<std::size_t>(game.LevelCount()));
    for (int i = 0; i < game.LevelCount(); ++i) {
        LevelInfo& level = levels[static_cast<std::size_t>(i)];
        if (static_cast<std::size_t>(i) < pack.levelNames.size()) {
            level.name = pack.levelNames[static_cast<std::size_t>(i)];
        }
        level.targets = LevelTargets(pack, i);
        if (const auto record = profile.Find(pack.key, i, game.Rules()); record && record->cleared) {
            level.bestPasses = record->bestPasses;
            level.fewestFans = record->fewestFans;
            level.bestMedal = ShownMedal(*record, level.targets);
            level.bestPassesAssisted = record->passesAssisted;
            level.fewestFansAssisted = record->fansAssisted;
        }
    }
    game.ShowPack(TitleAndAuthor(pack), std::move(levels));
}

bool Progress::UsePack(Game& game, const PackEntry& chosen, int first, std::string& error) {
    if (!game.UsePack(chosen.path, static_cast<std::int16_t>(first), error)) {
        return false;
    }
    game.UseRules(NextRules(game));
    pack = chosen;
    oneLevel = {};
    const bool own = chosen.path == DefaultMapsPath();
    capture = RunCapture{};
    capture.header = ReplayHeader(chosen.path, own);
    Show(game);
    return true;
}

void Progress::AfterPass(Game& game, const platform::PassInput& input, const PassEvents& events) {
    capture.AfterPass(game, input, events);
    // Before a game starts, no level is under way to change the rules of.
    if (game.State() == STATE_MAIN_MENU && !game.LevelLoaded() && NextRules(game) != game.Rules()) {
        game.UseRules(NextRules(game));
        Show(game);
    }
    assisted_ = assisted_ || game.Info().Assisted();
    if (events.cleared) {
        Book(game, *events.cleared);
    }
    // The banner counts down in play; the last level's stays on the end screen, below its table,
    // and goes with it.
    const bool shown = bannerPasses_ > 0;
    if (game.State() == STATE_PLAYING && bannerPasses_ > 0) {
        --bannerPasses_;
    } else if (game.State() == STATE_MAIN_MENU) {
        bannerPasses_ = 0;
    }
    if (shown && bannerPasses_ == 0) {
        game.ShowBanner({});
    }
    // Each start of a level races the best run kept of it; after a clear, the level the game moved
    // on to races its own at once.
    if (events.levelLoaded || events.restarted || events.cleared) {
        RaceBestRun(game);
        assisted_ = game.Info().Assisted();
    }
}

void Progress::RaceBestRun(Game& game) const {
    const auto run = profile.FindBestRun(pack.key, game.LevelIndex(), game.Rules());
    game.SetGhost(run ? run->ghost : std::vector<Vector2>{});
}

void Progress::Book(Game& game, const LevelResult& result) {
    const std::size_t index = static_cast<std::size_t>(result.level);
    const LevelInfo before = index < game.Info().levels.size() ? game.Info().levels[index] : LevelInfo{};
    const std::int64_t bestBefore = before.bestPasses;
    LevelClear clear;
    clear.passes = result.passes;
    clear.fans = result.fans;
    clear.points = result.points;
    const MedalTargets targets = LevelTargets(pack, result.level);
    clear.medal = MedalOf(targets, result.passes, result.fans);
    clear.assisted = assisted_;
    std::optional<BestRun> run = std::move(capture.cleared);
    if (run) {
        // The level goes in the line that says how to play it back.
        const std::string mark = "# driftle-replay ";
        const std::size_t at = run->script.find(mark);
        if (at != std::string::npos) {
            const std::size_t end = run->script.find('\n', at);
            run->script.insert(end, "--level " + std::to_string(result.level + 1) + " " +
                                        profile.BestRunPath(pack.key, result.level, game.Rules()));
        }
    }
    std::string error;
    // One lock over both, so that the best run kept and the record saved are this game's or another's,
    // never one of each. When it cannot be had, Save says so below.
    const ProfileLock lock(profile, error);
    const NewBests bests = profile.RecordClear(pack.key, pack.name, result.level, game.Rules(), clear,
                                               run ? &*run : nullptr, error);
    const std::string runError = error;
    if (!error.empty()) {
        Warn(error);
    }
    const bool saved = profile.Save(error);
    if (!saved) {
        Warn(error);
    }
    // What the player is told is what the files on disk now hold.
    const bool kept =
        profile.folder.empty() || (saved && profile.Find(pack.key, result.level, game.Rules()).has_value());
    bool runKept = true;
    if (kept && run && (bests.firstClear || bests.time) && !profile.folder.empty()) {
        const auto found = profile.FindBestRun(pack.key, result.level, game.Rules());
        runKept = found && found->script == run->script;
    }
    std::string banner = LevelName(game.Info(), result.level) + " cleared in " + PassesAsTime(result.passes) +
                         (clear.assisted ? ASSISTED_MARK : "") + "  \u00b7  " +
                         std::to_string(result.points) + " points";
    if (!kept) {
        const std::string reason = saved ? std::string("this pack cannot be kept") : PlainReason(error);
        banner += "\nNot saved: " + reason;
        notKept_ =
            (profile.cannotSave.empty() ? "The last clear was not saved: " : "Progress is not being kept: ") +
            reason;
    } else if (!runKept) {
        const std::string reason = PlainReason(runError);
        banner += "\nBest run not kept: " + reason;
        notKept_ = "The last best run was not kept: " + reason;
    } else {
        notKept_.clear();
        if (bests.firstClear) {
            banner += "\nFirst clear!";
        } else if (bests.time || bests.fans || bests.points) {
            banner += "\nNew best";
            banner += bests.time ? " time" : "";
            banner += bests.fans ? (bests.time ? ", fewest fans" : " fewest fans") : "";
            banner += bests.points ? (bests.time || bests.fans ? ", points" : " points") : "";
            banner += "!";
        }
        if (clear.assisted && (bests.firstClear || bests.time || bests.fans || bests.points)) {
            banner += std::string("  \u00b7  ") + ASSISTED_MARK + platform::Tr(" made with an assist");
        }
        // The time still to beat, as the strip showed it before this clear.
        if (!bests.firstClear && !bests.time && bestBefore > 0) {
            banner += (bests.fans || bests.points ? "  \u00b7  Best time: " : "\nBest: ") +
                      PassesAsTime(bestBefore) + (before.bestPassesAssisted ? ASSISTED_MARK : "");
        }
    }
    // What this clear earned, and what would earn more, on a line of its own.
    if (const std::string medal = MedalVerdict(targets, result.passes, result.fans); !medal.empty()) {
        banner += "\n" + medal;
    }
    bannerPasses_ = BANNER_PASSES;
    game.ShowBanner(std::move(banner));
    Show(game);
}
