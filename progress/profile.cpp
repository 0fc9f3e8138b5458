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
// A level's best medal, when a clear earned silver or gold against its pack's targets, on a line of
// its own after the level's, which an older game passes over:
//
//   medal-level1 = gold
//   medal-mended-level1 = silver
//
// A cleared level with no such line earned at most bronze.
//
// Each level's best run: FOLDER/runs/KEY/level-N.txt, the replay script, and its ghost beside it in
// level-N.ghost, one "x y" line per update; under the mended rules level-N-mended.txt and
// level-N-mended.ghost. The level's record names the run it belongs to on a line after its own:
//
//   run-level1 = script=0123456789abcdef ghost=fedcba9876543210
//   run-mended-level1 = script=... ghost=...
//
// (RunScriptHash of the script, ContentHash of the ghost). A new best run is first written beside its
// place under names of those hashes (level-1.0123456789abcdef.txt, level-1.fedcba9876543210.ghost),
// then profile.ini naming it is moved in, and only then does each take its place: whenever the game is
// stopped, the run the profile names is in one place or the other, and no other run is raced. A
// level with no run line was saved by a game from before runs were named (which passes over the line
// and leaves it out): its run is taken as it is, if its ghost is as long as the record's best time.
//
// A figure made with an assist on (a slower game, the walls one can pass shown) is named on a line
// of its own after those, which an older game passes over (its bests then look made without one):
//
//   assisted-level1 = passes fans
//   assisted-mended-level1 = points medal
#include "progress/profile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/file_identity.h"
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

// What the profile file on disk is; AsKept: as this game last read or wrote it, so not read again.
enum class OnDisk { Nothing, Sound, Unreadable, Damaged, AsKept };

OnDisk ReadProfileFile(const std::string& path, std::map<std::string, PackRecord>& packs, RunSeals& seals,
                       std::string& why, platform::FileStamp& stamp) {
    std::string bytes;
    bool cut = false;
    if (!platform::ReadRegularFile(path, PROFILE_FILE_LIMIT, bytes, why, cut, &stamp)) {
        return stamp.exists ? OnDisk::Unreadable : OnDisk::Nothing;
    }
    if (cut) {
        why = "it is larger than " + std::to_string(PROFILE_FILE_LIMIT >> 20) + " MiB";
        return OnDisk::Damaged;
    }
    return ReadProfileText(bytes, packs, seals, why) ? OnDisk::Sound : OnDisk::Damaged;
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
    best.bestMedal = std::max(a.bestMedal, b.bestMedal);
    // Each figure keeps the mark of the side that made it; made on both sides, it is plain when
    // either made it without an assist.
    const auto assisted = [](auto mine, bool mineAssisted, auto theirs, bool theirsAssisted, auto best) {
        return (mine != best || mineAssisted) && (theirs != best || theirsAssisted);
    };
    best.passesAssisted =
        assisted(a.bestPasses, a.passesAssisted, b.bestPasses, b.passesAssisted, best.bestPasses);
    best.fansAssisted = assisted(a.fewestFans, a.fansAssisted, b.fewestFans, b.fansAssisted, best.fewestFans);
    best.pointsAssisted =
        assisted(a.bestPoints, a.pointsAssisted, b.bestPoints, b.pointsAssisted, best.bestPoints);
    best.medalAssisted = best.bestMedal != Medal::None &&
                         assisted(a.bestMedal, a.medalAssisted, b.bestMedal, b.medalAssisted, best.bestMedal);
    return best;
}

// The seal of the best time's run goes with the time: theirs when the time is theirs (or both
// sides'), as their runs are the ones on disk.
void MergeLevel(const LevelSlot& slot, LevelRecord& mine, RunSeals& mySeals, const LevelRecord& theirs,
                const RunSeals& theirSeals) {
    const LevelRecord merged = Merged(mine, theirs);
    if (theirs.cleared && merged.bestPasses == theirs.bestPasses) {
        if (const auto seal = theirSeals.find(slot); seal != theirSeals.end()) {
            mySeals[slot] = seal->second;
        } else {
            mySeals.erase(slot);
        }
    }
    mine = merged;
}

void MergeLevels(const std::string& key, RuleSet rules, std::vector<LevelRecord>& mine, RunSeals& mySeals,
                 const std::vector<LevelRecord>& theirs, const RunSeals& theirSeals) {
    if (mine.size() < theirs.size()) {
        mine.resize(theirs.size());
    }
    for (std::size_t index = 0; index < theirs.size(); ++index) {
        MergeLevel(LevelSlot{key, rules, static_cast<int>(index)}, mine[index], mySeals, theirs[index],
                   theirSeals);
    }
}

void MergeInto(const std::string& key, PackRecord& mine, RunSeals& mySeals, const PackRecord& theirs,
               const RunSeals& theirSeals) {
    if (mine.name.empty()) {
        mine.name = theirs.name;
    }
    MergeLevels(key, RuleSet::Rules1030, mine.levels, mySeals, theirs.levels, theirSeals);
    MergeLevels(key, RuleSet::Mended, mine.mendedLevels, mySeals, theirs.mendedLevels, theirSeals);
}

// Writes run beside scriptPath under the names of its hashes, which seal then holds; its place is
// left as it is until the profile naming it is in. What was written is taken away again when the
// rest cannot be.
bool WriteWaitingRun(const std::string& scriptPath, const BestRun& run, RunSeal& seal, std::string& error) {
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
    if (!platform::MakeFolders(fs::path(scriptPath).parent_path().string(), kFolderMode, error)) {
        return false;
    }
    seal = RunSeal{RunScriptHash(run.script), platform::ContentHash(ghostText)};
    const std::string ghostPath = Profile::WaitingPath(GhostPath(scriptPath), seal.ghost);
    const std::string waitingScript = Profile::WaitingPath(scriptPath, seal.script);
    const auto write = [&error](const std::string& path, const std::string& bytes) {
        platform::RemoveStaleTemporaries(path);
        if (!platform::WriteFileAtomically(path, bytes, error)) {
            error = path + ": " + error;
            return false;
        }
        return true;
    };
    if (!write(ghostPath, ghostText)) {
        return false;
    }
    if (!write(waitingScript, run.script)) {
        std::remove(ghostPath.c_str());
        return false;
    }
    return true;
}

// The file at path when its bytes hash to hash (by hashOf); its own, else the one waiting beside it.
bool ReadSealed(const std::string& path, std::uint64_t hash, std::uint64_t (*hashOf)(std::string_view),
                std::string& bytes, std::string& found) {
    for (const std::string& candidate : {path, Profile::WaitingPath(path, hash)}) {
        std::string why;
        bool cut = false;
        if (platform::ReadRegularFile(candidate, BEST_RUN_FILE_LIMIT, bytes, why, cut) && !cut &&
            hashOf(bytes) == hash) {
            found = candidate;
            return true;
        }
    }
    return false;
}

std::uint64_t GhostHash(std::string_view bytes) {
    return platform::ContentHash(bytes);
}

}  // namespace

std::uint64_t RunScriptHash(std::string_view script) {
    std::string played;
    while (!script.empty()) {
        const std::size_t end = std::min(script.find('\n'), script.size() - 1);
        const std::string_view line = script.substr(0, end + 1);
        script.remove_prefix(end + 1);
        if (line[0] != '#') {
            played += line;
        }
    }
    return platform::ContentHash(played);
}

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
    seals.clear();
    booked_.clear();
    cannotSave.clear();
    kept_.LetGo();
    keptText_.reset();
    if (folder.empty()) {
        return;
    }
    const std::string path = Path();
    platform::RemoveStaleTemporaries(path);  // left by a game killed while it saved
    std::map<std::string, PackRecord> read;
    RunSeals readSeals;
    std::string why;
    platform::FileStamp stamp;
    switch (ReadProfileFile(path, read, readSeals, why, stamp)) {
        case OnDisk::Nothing:
        case OnDisk::AsKept:
            return;
        case OnDisk::Sound:
            packs = std::move(read);
            seals = std::move(readSeals);
            kept_.Hold(path, stamp);
            keptText_.reset();
            settleAll_ = true;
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
    if (!platform::MoveAside(path, kDamagedSuffix, where, moveWhy)) {
        cannotSave = path + " is damaged (" + why + ") and " + moveWhy;
        warning = cannotSave + "; the game starts afresh, and saves nothing over it";
        return;
    }
    warning = path + " is damaged (" + why + "); it was moved to " + where;
    // What it said of its runs cannot be read: they all go with it, under its suffix, so that
    // the fresh start neither races them nor writes over them.
    const std::string runs = (fs::path(folder) / "runs").string();
    std::error_code there;
    if (fs::symlink_status(runs, there).type() != fs::file_type::not_found) {
        std::string runsWhere;
        if (!platform::MoveAside(runs, where.substr(path.size()), runsWhere, moveWhy)) {
            cannotSave = path + " was damaged, and its best runs in " + runs + " " + moveWhy;
            warning += "; its best runs in " + runs + " " + moveWhy +
                       ", so the game starts afresh and saves nothing over them";
            return;
        }
        warning += ", its best runs to " + runsWhere;
    }
    warning += ", and the game starts afresh";
}

bool Profile::Save(std::string& error) {
    error.clear();
    if (folder.empty()) {
        return true;
    }
    if (!cannotSave.empty()) {
        error = "progress not saved, so as not to write over what could not be read: " + cannotSave;
        SettleBookedRuns(false, {});
        return false;
    }
    std::unique_ptr<platform::FileLock> lock;
    if (!LockForOneStep(lock, error)) {
        error = "progress not saved: " + error;
        SettleBookedRuns(false, {});
        return false;
    }
    return Commit(error);
}

// Under the folder's lock.
bool Profile::Commit(std::string& error) {
    const std::string path = Path();
    std::map<std::string, PackRecord> disk;
    RunSeals diskSeals;
    std::string why;
    std::string note;
    // The runs the file on disk names, which a failed save leaves in place. None when it was found as
    // kept: it names no run booked since, each being faster than the one it names.
    const auto fail = [this, &diskSeals](const std::string& what, std::string& error) {
        error = "progress not saved: " + what;
        SettleBookedRuns(false, diskSeals);
        return false;
    };
    // As this game last read or wrote it, the file holds nothing it has not taken in already: what it
    // held then is merged in, and this game's figures have only grown since.
    platform::FileStamp read;
    const OnDisk found =
        kept_.Unchanged(path) ? OnDisk::AsKept : ReadProfileFile(path, disk, diskSeals, why, read);
    switch (found) {
        case OnDisk::Nothing:
        case OnDisk::AsKept:
            break;
        case OnDisk::Sound:
            for (const auto& [key, pack] : disk) {
                MergeInto(key, packs[key], seals, pack, diskSeals);
            }
            kept_.Hold(path, read);
            keptText_.reset();
            settleAll_ = true;  // another game's runs, some perhaps still waiting to take their places
            break;
        case OnDisk::Unreadable:
            kept_.LetGo();
            keptText_.reset();
            return fail(path + " " + why + ", and is not written over", error);
        case OnDisk::Damaged: {
            kept_.LetGo();
            keptText_.reset();
            diskSeals.clear();
            std::string where;
            std::string moveWhy;
            if (!platform::MoveAside(path, kDamagedSuffix, where, moveWhy)) {
                return fail(path + " is damaged (" + why + ") and " + moveWhy, error);
            }
            note = path + " was found damaged (" + why + ") and was moved to " + where;
            break;
        }
    }
    std::string text;
    if (!ProfileText(packs, seals, text, error)) {
        return fail(error, error);
    }
    if (text.size() > PROFILE_FILE_LIMIT) {
        return fail("it would be larger than " + std::to_string(PROFILE_FILE_LIMIT >> 20) +
                        " MiB, which the game does not read back",
                    error);
    }
    // The file just as this game wrote it, and these the very bytes: writing them again changes nothing.
    const std::size_t textHash = std::hash<std::string>{}(text);
    if (found == OnDisk::AsKept && keptText_ == std::make_pair(text.size(), textHash)) {
        SettleBookedRuns(true, seals);
        error = note;
        return true;
    }
    // As WriteFileAtomically writes it, but for the hash of its bytes, which the file kept is not told by.
    platform::AtomicFileWriter file;
    platform::FileStamp written;
    if (!platform::MakeFolders(folder, kFolderMode, error) || !file.Open(path, error) ||
        !file.Append(text, error) || !file.Commit(error, &written)) {
        return fail(path + ": " + error, error);
    }
    kept_.Hold(path, written);
    keptText_ = std::make_pair(text.size(), textHash);
    SettleBookedRuns(true, seals);
    error = note;
    return true;
}

// Saved: a run booked and still named takes its place; a run booked and then beaten by another
// game's goes; a best time booked with no run takes the run it beat away. Then every run named
// that still waits (a game was stopped before it took its place) takes it: after a save that took
// in what another game named, every one; else the ones booked here, as all the others took theirs
// before. Not saved: the runs booked go again, unless the file on disk names them, and their levels
// have none; the runs they beat stay, still named by the file on disk, until a save goes through.
void Profile::SettleBookedRuns(bool saved, const RunSeals& onDisk) {
    std::vector<LevelSlot> settled;
    for (auto booked = booked_.begin(); booked != booked_.end();) {
        const auto& [slot, seal] = *booked;
        const std::string scriptPath = BestRunPath(slot.key, slot.index, slot.rules);
        const std::string ghostPath = GhostPath(scriptPath);
        const RunSeals& named = saved ? seals : onDisk;
        const auto kept = named.find(slot);
        const RunSeal keptSeal = kept == named.end() ? RunSeal{} : kept->second;
        if (!seal.None()) {
            if (keptSeal.script != seal.script) {
                std::remove(WaitingPath(scriptPath, seal.script).c_str());
            }
            if (keptSeal.ghost != seal.ghost) {
                std::remove(WaitingPath(ghostPath, seal.ghost).c_str());
            }
        }
        if (saved) {
            if (seal.None() && kept == seals.end()) {
                std::remove(scriptPath.c_str());
                std::remove(ghostPath.c_str());
            }
            settled.push_back(slot);
            booked = booked_.erase(booked);
        } else {
            if (const auto mine = seals.find(slot);
                !seal.None() && mine != seals.end() && mine->second == seal) {
                seals.erase(mine);
            }
            booked->second = RunSeal{};
            ++booked;
        }
    }
    if (!saved) {
        return;
    }
    // False when a run could not take its place: it is read where it waits, and tried again.
    const auto takePlace = [this](const LevelSlot& slot, const RunSeal& seal) {
        const std::string scriptPath = BestRunPath(slot.key, slot.index, slot.rules);
        bool moved = true;
        for (const auto& [path, hash] :
             {std::pair{scriptPath, seal.script}, std::pair{GhostPath(scriptPath), seal.ghost}}) {
            const std::string waiting = WaitingPath(path, hash);
            std::error_code failed;
            if (fs::is_regular_file(fs::symlink_status(waiting, failed))) {
                fs::rename(waiting, path, failed);
                moved = moved && !failed;
            }
        }
        return moved;
    };
    if (settleAll_) {
        bool all = true;
        for (const auto& [slot, seal] : seals) {
            all = takePlace(slot, seal) && all;
        }
        settleAll_ = !all;
        return;
    }
    for (const LevelSlot& slot : settled) {
        if (const auto named = seals.find(slot); named != seals.end() && !takePlace(slot, named->second)) {
            settleAll_ = true;
        }
    }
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
    const LevelSlot where{key, rules, index};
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
    RunSeals diskSeals;
    std::string ignored;
    platform::FileStamp read;
    // As kept, it holds nothing new. Else all of it is merged in now, as the save after would: the
    // save then finds it as read here, and need not read it again.
    if (mayWrite && !kept_.Unchanged(Path())) {
        kept_.LetGo();
        keptText_.reset();
        if (ReadProfileFile(Path(), disk, diskSeals, ignored, read) == OnDisk::Sound) {
            for (const auto& [diskKey, theirs] : disk) {
                MergeInto(diskKey, packs[diskKey], seals, theirs, diskSeals);
            }
            kept_.Hold(Path(), read);
            keptText_.reset();
            settleAll_ = true;
        }
    }
    if (!name.empty()) {
        pack.name = KeptPackName(name);
    }
    LevelRecord& level = levels[slot];
    NewBests bests;
    if (!level.cleared) {
        level = LevelRecord{true,           clear.passes,   clear.fans,
                            clear.points,   clear.medal,    clear.assisted,
                            clear.assisted, clear.assisted, clear.assisted && clear.medal != Medal::None};
        bests.firstClear = true;
    } else {
        bests.time = level.bestPasses == 0 || clear.passes < level.bestPasses;
        bests.fans = clear.fans < level.fewestFans;
        bests.points = clear.points > level.bestPoints;
        level.bestPasses = bests.time ? clear.passes : level.bestPasses;
        level.fewestFans = bests.fans ? clear.fans : level.fewestFans;
        level.bestPoints = bests.points ? clear.points : level.bestPoints;
        // A figure beaten takes the clear's mark; one made again without an assist loses its own.
        const auto markAfter = [&clear](bool beaten, bool matched, bool kept) {
            return beaten ? clear.assisted : kept && !(matched && !clear.assisted);
        };
        level.passesAssisted = markAfter(bests.time, clear.passes == level.bestPasses, level.passesAssisted);
        level.fansAssisted = markAfter(bests.fans, clear.fans == level.fewestFans, level.fansAssisted);
        level.pointsAssisted =
            markAfter(bests.points, clear.points == level.bestPoints, level.pointsAssisted);
        level.medalAssisted =
            markAfter(clear.medal > level.bestMedal,
                      clear.medal == level.bestMedal && clear.medal != Medal::None, level.medalAssisted);
        level.bestMedal = std::max(level.bestMedal, clear.medal);
    }
    if (!(bests.firstClear || bests.time) || folder.empty()) {
        return bests;
    }
    // The run kept of this level, if any, is not the best one any more: the new one, or none (a
    // faster clear with no run to keep: it began with a fan already down).
    const std::string scriptPath = BestRunPath(key, index, rules);
    RunSeal seal;
    if (run != nullptr) {
        if (!cannotSave.empty()) {
            error = "the best run was not kept, as progress is not saved: " + cannotSave;
        } else if (!mayWrite) {
            error = "the best run was not kept: " + lockError;
        } else if (std::string why; !WriteWaitingRun(scriptPath, *run, seal, why)) {
            error = "the best run was not kept: " + why;
            seal = RunSeal{};
        }
    }
    if (const auto before = booked_.find(where); before != booked_.end() && !before->second.None()) {
        // Booked since the last save, and beaten before it: it never was the kept one.
        if (before->second.script != seal.script) {
            std::remove(WaitingPath(scriptPath, before->second.script).c_str());
        }
        if (before->second.ghost != seal.ghost) {
            std::remove(WaitingPath(GhostPath(scriptPath), before->second.ghost).c_str());
        }
    }
    if (seal.None()) {
        seals.erase(where);
    } else {
        seals[where] = seal;
    }
    booked_[where] = seal;
    // The save is what makes the run the kept one: it goes with the booking, under the same lock.
    std::error_code there;
    const bool beatsAKeptRun = fs::exists(fs::symlink_status(scriptPath, there)) ||
                               fs::exists(fs::symlink_status(GhostPath(scriptPath), there));
    if (mayWrite && (!seal.None() || beatsAKeptRun)) {
        if (std::string why; !Commit(why)) {
            error = (seal.None() ? "" : "the best run was not kept: ") + why;
        } else if (!why.empty() && error.empty()) {
            error = why;
        }
    }
    return bests;
}

std::optional<BestRun> Profile::FindBestRun(const std::string& key, int index, RuleSet rules) const {
    const std::string scriptPath = BestRunPath(key, index, rules);
    const std::optional<LevelRecord> record = Find(key, index, rules);
    if (scriptPath.empty() || !record) {
        return std::nullopt;
    }
    BestRun run;
    std::string ghostText;
    std::string ghostFound;
    const auto seal = seals.find(LevelSlot{key, rules, index});
    if (seal != seals.end()) {
        if (!ReadSealed(scriptPath, seal->second.script, RunScriptHash, run.script, run.path) ||
            !ReadSealed(GhostPath(scriptPath), seal->second.ghost, GhostHash, ghostText, ghostFound)) {
            return std::nullopt;
        }
    } else {
        // Kept by a game from before runs were named: the run beside the record, if its ghost is of
        // the record's best time (an older game could keep a run it then failed to save the record of).
        std::string why;
        bool cut = false;
        if (!platform::ReadRegularFile(scriptPath, BEST_RUN_FILE_LIMIT, run.script, why, cut) || cut ||
            !platform::ReadRegularFile(GhostPath(scriptPath), BEST_RUN_FILE_LIMIT, ghostText, why, cut) ||
            cut) {
            return std::nullopt;
        }
        run.path = scriptPath;
    }
    if (!ReadGhostText(ghostText, run.ghost) ||
        (seal == seals.end() && static_cast<std::int64_t>(run.ghost.size()) != record->bestPasses)) {
        return std::nullopt;
    }
    return run;
}

std::string Profile::WaitingPath(const std::string& path, std::uint64_t hash) {
    const std::size_t dot = path.rfind('.');
    char name[18];
    std::snprintf(name, sizeof name, ".%016llx", static_cast<unsigned long long>(hash));
    return dot == std::string::npos ? path + name : path.substr(0, dot) + name + path.substr(dot);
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
