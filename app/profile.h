// The player's progress, kept between games: per level pack (known by a hash of its bytes, so an
// edited pack is a new pack) and per level, whether it was cleared, its bests, and the best run as a
// replay script with the character's place after each of its updates (the ghost).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core.h"

// What the player did best in one level; a level never cleared has none of it.
struct LevelRecord {
    bool cleared = false;
    std::int64_t bestPasses = 0;  // the fewest updates from the level's start to its flag
    int fewestFans = 0;
    int bestPoints = 0;
    bool operator==(const LevelRecord&) const = default;
};

struct PackRecord {
    std::string name;  // what the pack was called when last played, for people reading the file
    std::vector<LevelRecord> levels;  // by level index; levels past the end were never cleared
    bool operator==(const PackRecord&) const = default;
};

// The best run of a level: a replay script that plays it from a fresh game started at that level,
// and where the character stood after each update of it.
struct BestRun {
    std::string script;
    std::vector<Vector2> ghost;
};

// One clear of a level, as the game saw it.
struct LevelClear {
    std::int64_t passes = 0;
    int fans = 0;
    int points = 0;
};

// Which of a clear's figures beat what was kept.
struct NewBests {
    bool firstClear = false;
    bool time = false;
    bool fans = false;
    bool points = false;
};

// The key a pack is kept under: a hash of its bytes, as 16 hexadecimal digits.
std::string PackKey(std::string_view packBytes);

// $XDG_DATA_HOME/driftle, else ~/.local/share/driftle; empty when neither can be told.
std::string DefaultDataFolder();

class Profile {
public:
    // Where the profile lives; empty: nothing is read or written (a replay given no --profile).
    std::string folder;
    std::map<std::string, PackRecord> packs;  // by PackKey

    // Reads folder's profile. No file is a fresh start. A file that cannot be read or is damaged is
    // a fresh start too, with why in warning: a damaged file is first moved aside (never over
    // another), so the next save does not lose it.
    void Load(std::string& warning);
    // Writes the profile atomically. What another game wrote there since is kept: the file is read
    // again and the better of each figure saved. False, with why in error, when it cannot be written.
    bool Save(std::string& error);

    // The record of level index of pack key; none when it was never cleared.
    std::optional<LevelRecord> Find(const std::string& key, int index) const;
    // Books a clear of level index of pack key (called name), and says what it beat. A new best
    // time also keeps run as the level's best run (written beside the profile, atomically). Does
    // not save the profile itself.
    NewBests RecordClear(const std::string& key, const std::string& name, int index, const LevelClear& clear,
                         const BestRun* run, std::string& error);
    // The best run kept of level index of pack key; none when there is none or it cannot be read.
    std::optional<BestRun> FindBestRun(const std::string& key, int index) const;
    // Where the best run's script of level index of pack key is (or would be) kept.
    std::string BestRunPath(const std::string& key, int index) const;
};
