// The player's progress as the game is played: the profile read at start, every level cleared booked
// with its bests and its best run, and what the game shows of them (the strip's names and bests, the
// banner of a level cleared, the ghost of the best run). Drawn and kept only: no rule reads it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/game.h"
#include "progress/pack_catalog.h"
#include "progress/profile.h"
#include "progress/run_capture.h"

// How long the banner of a level cleared stays: three seconds.
inline constexpr int BANNER_PASSES = 3 * PASSES_PER_SECOND;

// Whether the player may choose level index of a pack: the first always, every other once the one
// before it (or it itself) was cleared, under either rule set; every level when all are open.
bool LevelOpen(const Profile& profile, const std::string& key, int index, bool allOpen);

// The medal targets pack's names file sets level index; none past its lines.
MedalTargets LevelTargets(const PackEntry& pack, int index);
// The medal shown for a level's record: the best kept, and at least bronze for a clear of a level
// with targets (a clear kept before its pack set any); none for a level without targets.
Medal ShownMedal(const LevelRecord& record, const MedalTargets& targets);
// What the level select says of a level beside its name: its medal (else "cleared") and bests once
// cleared, else what gold asks while it is open, else that it is locked.
std::string LevelState(const std::optional<LevelRecord>& record, const MedalTargets& targets, bool open);

class Progress {
public:
    Profile profile;
    bool allLevelsOpen = false;  // --all-levels
    std::string mapsFile;        // --maps, listed in the level select
    PackEntry pack;              // the pack the game plays
    // The one level played instead of a pack (--code): its code, for the best run's replay line,
    // and its name; an empty code: a pack is played.
    struct OneLevel {
        std::string code;
        std::string name;
    };
    OneLevel oneLevel;
    RunCapture capture;
    // The rules of the next game started, by the main menu's Start or the level select, whose bests
    // the level select shows; asked as each new game starts, never in a level under way (the
    // player's choice in the settings). None: the game's own, as it plays now.
    std::function<RuleSet()> nextRules;

    // Reads the profile (a damaged one is a warning and a fresh start) and tells the game the names
    // and bests of the pack it plays.
    void Start(Game& game);
    // After every pass of the game, with what it did: books a level it cleared, and keeps the game's
    // picture of it. A game waiting in its main menu, with no level loaded, takes the next rules.
    void AfterPass(Game& game, const platform::PassInput& input, const PassEvents& events);
    // The game plays pack from now on, from level first, as a new game by the next rules. False,
    // with why in error, when it cannot.
    bool UsePack(Game& game, const PackEntry& chosen, int first, std::string& error);
    // The game's picture of the pack: its name, its levels' names and bests under its rules.
    void Show(Game& game) const;
    // The rules the next game started plays by.
    RuleSet NextRules(const Game& game) const { return nextRules ? nextRules() : game.Rules(); }
    // Why the player's progress is not being kept, as one short line for the level select: from the
    // start when the profile cannot be written over, else from a clear whose save failed (or whose
    // best run was not kept) until one goes through. Empty while all is kept.
    const std::string& NotKept() const { return notKept_; }

private:
    void Book(Game& game, const LevelResult& result);
    // The game's ghost: the best run kept of the level it plays.
    void RaceBestRun(Game& game) const;
    // For how many more passes of play the banner of the last level cleared shows.
    int bannerPasses_ = 0;
    // An assist was on at some pass since the level played last started: its clear is assisted.
    bool assisted_ = false;
    std::string notKept_;
};

// A save's trouble in a few plain words for the banner and the level select ("no space left on
// device", "another game is saving"); standard error has the whole of it.
std::string PlainReason(const std::string& error);
