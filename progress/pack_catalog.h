// The level packs a player can choose from, and what the level select shows of each. A pack is
// listed by its file's name alone; its levels are counted by a look through its lines (and its title
// read from the first line of its names file), and it is read whole (its key and its levels' names)
// only when it is shown.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "level/medal.h"

struct PackEntry {
    // How much of the pack is known: its name only, its levels counted, or all of it read.
    enum class Known { Listed, Counted, Read };

    std::string path;
    // What it is called: the title its names file gives, once counted, else listedName.
    std::string name;
    std::string author;      // who made it, as its names file says once counted; empty: not said
    std::string listedName;  // its file's name, with a capital, or the name it was listed under
    Known known = Known::Listed;
    int levels = 0;   // the levels the game plays of it, once counted
    std::string key;  // the profile's key for it (PackKey of its bytes), once read
    std::vector<std::string>
        levelNames;  // by level, once read; an empty or missing name is the level's number
    std::vector<MedalTargets> levelTargets;  // by level, once read, as its names file sets them
    // Why it cannot be played, once counted or read, as the end of a sentence that names its file
    // ("has no levels", "cannot be read (...)"). Empty while it can.
    std::string problem;
};

// The pack at path listed, called name (its file's name, with a capital, when empty) until its names
// file is looked at.
PackEntry ListedPack(const std::string& path, const std::string& name);

// Counts pack's levels without reading it whole (LevelCounter) and reads its title: from then on it
// is known as counted, with its problem when it holds none or cannot be read. The bytes looked
// through.
std::size_t CountPack(PackEntry& pack);
// Reads pack whole: its key, its levels, its title and its levels' names. From then on it is known as
// read, with its problem when it holds no level or cannot be read.
void ReadPack(PackEntry& pack);

// The pack at path, called name (its file's name when empty), read whole. False, with why in error,
// when it cannot be read or has no level to play.
bool DescribePack(const std::string& path, const std::string& name, PackEntry& pack, std::string& error);

// The game's own levels, the packs installed with it, those in the player's folder of packs
// (dataFolder/packs; none without a data folder) and, when given, the file played with --maps:
// each folder's packs by name, each file once, listed only: none is read.
std::vector<PackEntry> FindPacks(const std::string& dataFolder, const std::string& mapsFile);

// What the pack is called with who made it, as the game's strip names it: "Windy Ways by Ana".
std::string TitleAndAuthor(const PackEntry& pack);

// What the game's own levels are called in the list.
inline constexpr const char* OWN_PACK_NAME = "Driftle";
