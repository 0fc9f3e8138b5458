// The player's profile on disk: FOLDER/profile.ini, written whole by the game and read with libinih:
//
//   ; Driftle's progress: written by the game, read back at start.
//   [driftle]
//   version = 1
//
//   [pack 0123456789abcdef]
//   name = more
//   level1 = cleared passes=723 fans=2 points=2682
//   mended-level1 = cleared passes=690 fans=1 points=2710
//
// One [pack KEY] for each pack played (KEY is PackKey of its bytes), with the name it was last played
// under and one line for each level cleared, level1 to level1000, always with all three figures:
// levelN for a clear under the 1030 rules, mended-levelN under the mended ones. The
// name writes \\ for a backslash and \xHH for a byte its line could not hold as it is (a control
// character, a ;, a space at either end), and is cut to fit one line. Anything else makes the file
// damaged: another version, a figure that is not a whole number of 0 or more, a level past 1000, a
// section of no kind above (or twice), a key twice, a line cut short, a line that is neither a
// section, a key = value nor a comment. Keys the game does not know in those two sections are passed
// over, as a later game may add some; they are not written back.
//
// Each level's best run: FOLDER/runs/KEY/level-N.txt, the replay script, and its ghost beside it in
// level-N.ghost, one "x y" line per update; under the mended rules level-N-mended.txt and
// level-N-mended.ghost.
#include "progress/profile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/files.h"
#include "platform/folders.h"
#include "progress/ghost.h"
#include "progress/profile_text.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDamagedSuffix = ".damaged";
constexpr unsigned kFolderMode = 0755;

std::string GhostPath(const std::string& scriptPath) {
    return scriptPath.substr(0, scriptPath.size() - std::string_view(".txt").size()) + ".ghost";
}

// What the profile file on disk is.
enum class OnDisk { Nothing, Sound, Unreadable, Damaged };

OnDisk ReadProfileFile(const std::string& path, std::map<std::string, PackRecord>& packs, std::string& why) {
    std::string bytes;
    bool cut = false;
    platform::FileStamp stamp;
    if (!platform::ReadRegularFile(path, PROFILE_FILE_LIMIT, bytes, why, cut, &stamp)) {
        return stamp.exists ? OnDisk::Unreadable : OnDisk::Nothing;
    }
    if (cut) {
        why = "it is larger than " + std::to_string(PROFILE_FILE_LIMIT >> 20) + " MiB";
        return OnDisk::Damaged;
    }
    return ReadProfileText(bytes, packs, why) ? OnDisk::Sound : OnDisk::Damaged;
}

// The better of two records of one level, figure by figure. A level not cleared has no figures;
// no clear takes no time, so passes 0 is none, while 0 fans is a clear without any.
LevelRecord Merged(const LevelRecord& a, const LevelRecord& b) {
    if (!a.cleared || !b.cleared) {
        return a.cleared ? a : (b.cleared ? b : LevelRecord{});
    }
    LevelRecord best;
    best.cleared = true;
    best.bestPasses = a.bestPasses == 0 || b.bestPasses == 0 ? std::max(a.bestPasses, b.bestPasses)
                                                             : std::min(a.bestPasses, b.bestPasses);
    best.fewestFans = std::min(a.fewestFans, b.fewestFans);
    best.bestPoints = std::max(a.bestPoints, b.bestPoints);
    return best;
}

void MergeLevels(std::vector<LevelRecord>& mine, const std::vector<LevelRecord>& theirs) {
    if (mine.size() < theirs.size()) {
        mine.resize(theirs.size());
    }
    for (std::size_t index = 0; index < theirs.size(); ++index) {
        mine[index] = Merged(mine[index], theirs[index]);
    }
}

void MergeInto(PackRecord& mine, const PackRecord& theirs) {
    if (mine.name.empty()) {
        mine.name = theirs.name;
    }
    MergeLevels(mine.levels, theirs.levels);
    MergeLevels(mine.mendedLevels, theirs.mendedLevels);
}

// The ghost first, then the script: the old script goes before either, so that whatever fails, or
// wherever the game is stopped, no script stands beside another run's ghost.
bool WriteBestRun(const std::string& scriptPath, const BestRun& run, std::string& error) {
    std::string ghostText;
    if (!GhostText(run.ghost, ghostText, error)) {
        return false;
    }
    if (run.ghost.empty() || run.script.size() > BEST_RUN_FILE_LIMIT ||
        ghostText.size() > BEST_RUN_FILE_LIMIT) {
        error = run.ghost.empty() ? "it has no updates"
                                  : "it is larger than " + std::to_string(BEST_RUN_FILE_LIMIT >> 20) + " MiB";
        return false;
    }
    const std::string ghostPath = GhostPath(scriptPath);
    if (!platform::MakeFolders(fs::path(scriptPath).parent_path().string(), kFolderMode, error)) {
        return false;
    }
    platform::RemoveStaleTemporaries(scriptPath);
    platform::RemoveStaleTemporaries(ghostPath);
    std::error_code removal;
    fs::remove(scriptPath, removal);
    if (removal) {
        error = scriptPath + " cannot be removed (" + removal.message() + ")";
        return false;
    }
    const auto write = [&error](const std::string& path, const std::string& bytes) {
        if (!platform::WriteFileAtomically(path, bytes, error)) {
            error = path + ": " + error;
            return false;
        }
        return true;
    };
    return write(ghostPath, ghostText) && write(scriptPath, run.script);
}

}  // namespace

std::string PackKey(std::string_view packBytes) {
    char key[17];
    std::snprintf(key, sizeof key, "%016llx",
                  static_cast<unsigned long long>(platform::ContentHash(packBytes)));
    return key;
}

// A relative $XDG_DATA_HOME counts for nothing, as the base directory rules say; nor does a relative
// $HOME, which would move with the working folder.
std::string DefaultDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return (fs::path(data) / "driftle").string();
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return (fs::path(home) / ".local" / "share" / "driftle").string();
    }
    return {};
}

std::string Profile::Path() const {
    return folder.empty() ? std::string() : (fs::path(folder) / "profile.ini").string();
}

void Profile::Load(std::string& warning) {
    warning.clear();
    packs.clear();
    cannotSave.clear();
    if (folder.empty()) {
        return;
    }
    const std::string path = Path();
    platform::RemoveStaleTemporaries(path);  // left by a game killed while it saved
    std::map<std::string, PackRecord> read;
    std::string why;
    switch (ReadProfileFile(path, read, why)) {
        case OnDisk::Nothing:
            return;
        case OnDisk::Sound:
            packs = std::move(read);
            return;
        case OnDisk::Unreadable:
            cannotSave = path + " " + why;
            warning = cannotSave + "; the game starts afresh, and saves nothing over it";
            return;
        case OnDisk::Damaged:
            break;
    }
    std::string where;
    std::string moveWhy;
    if (platform::MoveAside(path, kDamagedSuffix, where, moveWhy)) {
        warning =
            path + " is damaged (" + why + "); it was moved to " + where + ", and the game starts afresh";
        return;
    }
    cannotSave = path + " is damaged (" + why + ") and " + moveWhy;
    warning = cannotSave + "; the game starts afresh, and saves nothing over it";
}

bool Profile::Save(std::string& error) {
    error.clear();
    if (folder.empty()) {
        return true;
    }
    if (!cannotSave.empty()) {
        error = "progress not saved, so as not to write over what could not be read: " + cannotSave;
        return false;
    }
    std::unique_ptr<platform::FileLock> lock;
    if (!LockForOneStep(lock, error)) {
        error = "progress not saved: " + error;
        return false;
    }
    const std::string path = Path();
    std::map<std::string, PackRecord> disk;
    std::string why;
    std::string note;
    switch (ReadProfileFile(path, disk, why)) {
        case OnDisk::Nothing:
            break;
        case OnDisk::Sound:
            for (const auto& [key, pack] : disk) {
                MergeInto(packs[key], pack);
            }
            break;
        case OnDisk::Unreadable:
            error = "progress not saved: " + path + " " + why + ", and is not written over";
            return false;
        case OnDisk::Damaged: {
            std::string where;
            std::string moveWhy;
            if (!platform::MoveAside(path, kDamagedSuffix, where, moveWhy)) {
                error = "progress not saved: " + path + " is damaged (" + why + ") and " + moveWhy;
                return false;
            }
            note = path + " was found damaged (" + why + ") and was moved to " + where;
            break;
        }
    }
    std::string text;
    if (!ProfileText(packs, text, error)) {
        error = "progress not saved: " + error;
        return false;
    }
    if (text.size() > PROFILE_FILE_LIMIT) {
        error = "progress not saved: it would be larger than " + std::to_string(PROFILE_FILE_LIMIT >> 20) +
                " MiB, which the game does not read back";
        return false;
    }
    if (!platform::MakeFolders(folder, kFolderMode, error) ||
        !platform::WriteFileAtomically(path, text, error)) {
        error = "progress not saved: " + path + ": " + error;
        return false;
    }
    error = note;
    return true;
}

std::optional<LevelRecord> Profile::Find(const std::string& key, int index, RuleSet rules) const {
    const auto found = packs.find(key);
    if (found == packs.end()) {
        return std::nullopt;
    }
    const std::vector<LevelRecord>& levels = found->second.LevelsUnder(rules);
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size() ||
        !levels[static_cast<std::size_t>(index)].cleared) {
        return std::nullopt;
    }
    return levels[static_cast<std::size_t>(index)];
}

NewBests Profile::RecordClear(const std::string& key, const std::string& name, int index, RuleSet rules,
                              const LevelClear& clear, const BestRun* run, std::string& error) {
    error.clear();
    if (!IsPackKey(key) || index < 0 || index >= MAX_PROFILE_LEVELS) {
        error = "level " + std::to_string(index + 1) + " of pack \"" + key +
                "\" is not kept: a profile keeps levels 1 to " + std::to_string(MAX_PROFILE_LEVELS) +
                " of packs known by PackKey";
        return {};
    }
    if (clear.passes < 1 || clear.fans < 0 || clear.points < 0) {
        error = "a clear in " + std::to_string(clear.passes) + " updates with " + std::to_string(clear.fans) +
                " fans and " + std::to_string(clear.points) + " points is not one the game makes";
        return {};
    }
    const auto slot = static_cast<std::size_t>(index);
    PackRecord& pack = packs[key];
    std::vector<LevelRecord>& levels = pack.LevelsUnder(rules);
    if (levels.size() <= slot) {
        levels.resize(slot + 1);
    }
    // What another game saved meanwhile counts: its best run is on disk too, and not to be written
    // over by a slower one. Without the lock, what is on disk may change under us: nothing is
    // written then.
    std::unique_ptr<platform::FileLock> lock;
    std::string lockError;
    const bool mayWrite = !folder.empty() && cannotSave.empty() && LockForOneStep(lock, lockError);
    std::map<std::string, PackRecord> disk;
    std::string ignored;
    if (mayWrite && ReadProfileFile(Path(), disk, ignored) == OnDisk::Sound) {
        if (const auto theirs = disk.find(key);
            theirs != disk.end() && slot < theirs->second.LevelsUnder(rules).size()) {
            levels[slot] = Merged(levels[slot], theirs->second.LevelsUnder(rules)[slot]);
        }
    }
    if (!name.empty()) {
        pack.name = KeptPackName(name);
    }
    LevelRecord& level = levels[slot];
    NewBests bests;
    if (!level.cleared) {
        level = LevelRecord{true, clear.passes, clear.fans, clear.points};
        bests.firstClear = true;
    } else {
        bests.time = level.bestPasses == 0 || clear.passes < level.bestPasses;
        bests.fans = clear.fans < level.fewestFans;
        bests.points = clear.points > level.bestPoints;
        level.bestPasses = bests.time ? clear.passes : level.bestPasses;
        level.fewestFans = bests.fans ? clear.fans : level.fewestFans;
        level.bestPoints = bests.points ? clear.points : level.bestPoints;
    }
    if ((bests.firstClear || bests.time) && mayWrite && run == nullptr) {
        // A faster clear with no run to keep (it began with a fan already down): the slower run
        // kept is not the best one any more.
        const std::string scriptPath = BestRunPath(key, index, rules);
        std::remove(scriptPath.c_str());
        std::remove(GhostPath(scriptPath).c_str());
    }
    if (run != nullptr && (bests.firstClear || bests.time) && !folder.empty()) {
        const std::string scriptPath = BestRunPath(key, index, rules);
        if (!cannotSave.empty()) {
            error = "the best run was not kept, as progress is not saved: " + cannotSave;
        } else if (!mayWrite) {
            error = "the best run was not kept: " + lockError;
        } else if (std::string why; !WriteBestRun(scriptPath, *run, why)) {
            error = "the best run was not kept: " + why;
        }
    }
    return bests;
}

std::optional<BestRun> Profile::FindBestRun(const std::string& key, int index, RuleSet rules) const {
    const std::string scriptPath = BestRunPath(key, index, rules);
    if (scriptPath.empty()) {
        return std::nullopt;
    }
    BestRun run;
    std::string ghostText;
    std::string why;
    bool cut = false;
    if (!platform::ReadRegularFile(scriptPath, BEST_RUN_FILE_LIMIT, run.script, why, cut) || cut ||
        !platform::ReadRegularFile(GhostPath(scriptPath), BEST_RUN_FILE_LIMIT, ghostText, why, cut) || cut ||
        !ReadGhostText(ghostText, run.ghost)) {
        return std::nullopt;
    }
    return run;
}

std::string Profile::BestRunPath(const std::string& key, int index, RuleSet rules) const {
    if (folder.empty() || !IsPackKey(key) || index < 0 || index >= MAX_PROFILE_LEVELS) {
        return {};
    }
    const char* set = rules == RuleSet::Mended ? "-mended" : "";
    return (fs::path(folder) / "runs" / key / ("level-" + std::to_string(index + 1) + set + ".txt")).string();
}

std::string Profile::LockPath() const {
    return folder.empty() ? std::string() : Path() + ".lock";
}

// Waiting for ever could freeze the game behind one stuck elsewhere; writing without the lock could
// lose what the other game is keeping. So after lockWait nothing is written, and the player is told.
bool Profile::LockForOneStep(std::unique_ptr<platform::FileLock>& lock, std::string& error) {
    if (locked_) {
        return true;
    }
    if (!lockError_.empty()) {
        error = lockError_;
        return false;
    }
    if (!platform::MakeFolders(folder, kFolderMode, error)) {
        error = folder + ": " + error;
        return false;
    }
    lock = std::make_unique<platform::FileLock>(LockPath(), lockWait);
    if (!lock->Held()) {
        error = LockPath() + " " + lock->Error() + " (waited " + std::to_string(lockWait.count()) +
                " ms); nothing was written, so as not to lose what another game keeps";
        lock.reset();
        return false;
    }
    return true;
}

ProfileLock::ProfileLock(Profile& profile, std::string& error) : profile_(profile) {
    error.clear();
    if (profile_.folder.empty() || profile_.locked_ || !profile_.lockError_.empty()) {
        return;
    }
    if (profile_.LockForOneStep(lock_, error)) {
        profile_.locked_ = lock_ != nullptr;
    } else {
        profile_.lockError_ = error;
        failed_ = true;
    }
}

ProfileLock::~ProfileLock() {
    if (lock_ != nullptr) {
        profile_.locked_ = false;
    } else if (failed_) {
        profile_.lockError_.clear();
    }
}
