// The player's progress, kept between games: per level pack (known by a hash of its bytes, so an
// edited pack is a new pack) and per level, whether it was cleared, its bests, and the best run as a
// replay script with the character's place after each of its updates (the ghost).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "game/rule_set.h"
#include "level/medal.h"
#include "platform/core.h"
#include "platform/file_identity.h"

namespace platform {
class FileLock;
}

// The levels a pack's record holds: level 1 to this.
inline constexpr int MAX_PROFILE_LEVELS = 1000;
// The most a profile file, a best run's script or its ghost may be: a larger one is not read, nor
// written.
inline constexpr std::size_t PROFILE_FILE_LIMIT = 4u << 20;
inline constexpr std::size_t BEST_RUN_FILE_LIMIT = 4u << 20;
// How long a save waits for another game saving into the same folder: long enough for any save,
// short enough that a game stuck holding the lock does not freeze this one.
inline constexpr std::chrono::milliseconds PROFILE_LOCK_WAIT{5000};

// What the player did best in one level; a level never cleared has none of it.
struct LevelRecord {
    bool cleared = false;
    std::int64_t bestPasses = 0;  // the fewest updates from the level's start to its flag
    int fewestFans = 0;
    int bestPoints = 0;
    // The best medal a clear earned against the targets its pack set then; kept apart from the bests,
    // which may each come from another clear.
    Medal bestMedal = Medal::None;
    // Which figures were made with an assist on (a slower game, the walls one can pass shown).
    bool passesAssisted = false;
    bool fansAssisted = false;
    bool pointsAssisted = false;
    bool medalAssisted = false;
    bool operator==(const LevelRecord&) const = default;
};

// Each rule set has its own bests: a clear under one says nothing of how fast the other allows.
struct PackRecord {
    std::string name;  // what the pack was called when last played, for people reading the file
    std::vector<LevelRecord> levels;        // under 1030, by level index; past the end: never cleared
    std::vector<LevelRecord> mendedLevels;  // the same under the mended rules
    std::vector<LevelRecord>& LevelsUnder(RuleSet rules) {
        return rules == RuleSet::Mended ? mendedLevels : levels;
    }
    const std::vector<LevelRecord>& LevelsUnder(RuleSet rules) const {
        return rules == RuleSet::Mended ? mendedLevels : levels;
    }
    bool operator==(const PackRecord&) const = default;
};

// The best run of a level: a replay script that plays it from a fresh game started at that level,
// and where the character stood after each update of it.
struct BestRun {
    std::string script;
    std::vector<Vector2> ghost;
    std::string path = {};  // the script's file, as FindBestRun found it; not read by RecordClear
};

// Which best run a level's record vouches for: a hash of what its script plays (RunScriptHash) and
// the ContentHash of its ghost's bytes. Both 0: none.
struct RunSeal {
    std::uint64_t script = 0;
    std::uint64_t ghost = 0;
    bool None() const { return script == 0 && ghost == 0; }
    bool operator==(const RunSeal&) const = default;
};

// One level's place in a profile: its pack's key, the rule set, the level's index.
struct LevelSlot {
    std::string key;
    RuleSet rules = RuleSet::Rules1030;
    int index = 0;
    // Spelled out: the browser build's standard library has no three-way comparison of strings.
    bool operator<(const LevelSlot& other) const {
        return std::tie(key, rules, index) < std::tie(other.key, other.rules, other.index);
    }
    bool operator==(const LevelSlot&) const = default;
};
using RunSeals = std::map<LevelSlot, RunSeal>;

// The hash of a best run's script a seal holds: of its lines but the comments, which say where it is
// kept and how to play it back, not what it plays.
std::uint64_t RunScriptHash(std::string_view script);

// One clear of a level, as the game saw it.
struct LevelClear {
    std::int64_t passes = 0;
    int fans = 0;
    int points = 0;
    Medal medal = Medal::None;  // what it earned against its level's targets
    bool assisted = false;      // an assist was on at some pass of it
};

// Which of a clear's figures beat what was kept.
struct NewBests {
    bool firstClear = false;
    bool time = false;
    bool fans = false;
    bool points = false;
    bool operator==(const NewBests&) const = default;
};

// The key a pack is kept under: a hash of its bytes, as 16 hexadecimal digits.
std::string PackKey(std::string_view packBytes);

// $XDG_DATA_HOME/driftle, else ~/.local/share/driftle; empty when neither can be told.
std::string DefaultDataFolder();

class Profile {
public:
    friend class ProfileLock;

    // Where the profile lives; empty: nothing is read or written (a replay given no --profile).
    std::string folder;
    std::map<std::string, PackRecord> packs;  // by PackKey
    // The best run each cleared level's record vouches for. A level with none here was last saved by
    // a game from before runs were named: the run kept beside it is taken when its ghost is as long as
    // the record's best time.
    RunSeals seals;
    // Why the file in folder is not to be written over, when Load could not read it (or could not
    // move a damaged one aside): Save refuses with it, and best runs are not written. Empty otherwise.
    std::string cannotSave;
    // How long Save, RecordClear and a ProfileLock wait for the folder's lock.
    std::chrono::milliseconds lockWait = PROFILE_LOCK_WAIT;

    // Reads folder's profile. No file is a fresh start. A file that cannot be read or is damaged is
    // a fresh start too, with why in warning: a damaged file is first moved aside (never over
    // another), and the runs folder with it under the same suffix, so the next save loses neither;
    // one that cannot be read is left as it is, and sets cannotSave (as does a runs folder that
    // cannot be moved aside).
    void Load(std::string& warning);
    // Writes the profile atomically, making its folder if need be, under the folder's lock
    // (profile.ini.lock): when another game holds it past lockWait, nothing is written. What another game
    // wrote there since is kept: the file is read again and the better of each figure saved (packs then holds
    // them too). A file found just as this game last read or wrote it (platform::HeldFile) holds nothing
    // new, and is not read again. False, with why in error, when it cannot be written or cannotSave is set.
    // True with a note in error when a damaged file found there was first moved aside. The file's rename is
    // the one step that makes this game's best runs the kept ones: each was written beside its place under a
    // name of its own hash (RecordClear), and takes its place only once the file naming it is in; a run the
    // file does not name is never raced. When nothing could be written, the runs booked since the last save
    // are taken away again, so the runs on disk are still the ones the file on disk names.
    bool Save(std::string& error);
    // The profile file: folder's profile.ini; empty with no folder.
    std::string Path() const;

    // The record of level index of pack key under rules; none when it was never cleared so.
    std::optional<LevelRecord> Find(const std::string& key, int index, RuleSet rules) const;
    // Books a clear of level index of pack key (called name) under rules, and says what it beat
    // among that set's bests: the level's
    // record as this profile holds it, and as the file holds it when another game saved a better one
    // meanwhile. A first clear beats nothing; later ones each figure on its own. A first clear or a
    // new best time also writes run beside its place (see Save), to be the level's best run once the
    // profile is saved. Does not save the profile itself, but takes in what another game saved in the
    // file, as Save would (packs then holds it). Why anything could not be booked or written is in
    // error: the best run is not kept when the folder's lock cannot be had.
    NewBests RecordClear(const std::string& key, const std::string& name, int index, RuleSet rules,
                         const LevelClear& clear, const BestRun* run, std::string& error);
    // The best run kept of level index of pack key under rules, the one its record vouches for;
    // none when there is none, the record vouches for another, or it cannot be read.
    std::optional<BestRun> FindBestRun(const std::string& key, int index, RuleSet rules) const;
    // Where the best run's script of level index of pack key under rules is (or would be) kept;
    // its ghost is beside it, ".ghost" for ".txt". Each set has its own, the 1030 one where runs
    // were kept before there was a choice. Empty with no folder, or for no pack key or level.
    std::string BestRunPath(const std::string& key, int index, RuleSet rules) const;
    // Where a run whose file holds bytes of this hash waits beside path (BestRunPath's, or its ghost's)
    // until the profile naming it is saved: "level-3.0123456789abcdef.txt" beside "level-3.txt".
    static std::string WaitingPath(const std::string& path, std::uint64_t hash);
    // The folder's lock file, held by whoever reads, merges and writes in it; empty with no folder.
    std::string LockPath() const;

private:
    // Takes the folder's lock for one step into lock, or leaves lock empty while a ProfileLock holds
    // it. False, with why in error, when it cannot be had.
    bool LockForOneStep(std::unique_ptr<platform::FileLock>& lock, std::string& error);

    // Save under the folder's lock, and what settles the runs booked after it.
    bool Commit(std::string& error);
    // After the file is in (named true) or could not be written: the runs booked since moved into
    // their places or taken away again.
    void SettleBookedRuns(bool saved, const RunSeals& onDisk);

    // The profile file as this game last read (and merged in whole) or wrote it, held open: while it
    // is found so, a save neither reads nor merges it again.
    platform::HeldFile kept_;
    // The size and hash of the text this game last wrote there, while kept_ holds that file.
    std::optional<std::pair<std::size_t, std::size_t>> keptText_;
    // Whether every run named is to be looked for where it may wait, not only those booked here: after
    // runs named by another game were taken in (or one could not be moved into its place).
    bool settleAll_ = false;
    bool locked_ = false;    // a ProfileLock holds the folder's lock
    std::string lockError_;  // why a ProfileLock alive could not take it
    // The levels whose seal RecordClear changed since the last save went through, with that seal.
    RunSeals booked_;
};

// The profile's folder locked while this lives, making its folder if need be: a RecordClear and the
// Save after it are then one step to any other game, so that no slower run it keeps meanwhile
// replaces this one's, nor the record naming a run stands beside another's. When the lock cannot be
// had, error says why, and RecordClear and Save under it keep nothing, without waiting again.
class ProfileLock {
public:
    ProfileLock(Profile& profile, std::string& error);
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock();

private:
    Profile& profile_;
    std::unique_ptr<platform::FileLock> lock_;
    bool failed_ = false;  // it could not take the lock, and told the profile why
};
