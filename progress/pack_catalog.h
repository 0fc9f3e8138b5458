// The level packs a player can choose from, and what the level select shows of each.
#pragma once

#include <string>
#include <vector>

struct PackEntry {
    std::string path;
    std::string name;
    std::string key;                      // the profile's key for it (PackKey of its bytes)
    int levels = 0;                       // the levels the game plays of it
    std::vector<std::string> levelNames;  // by level; an empty or missing name is the level's number
};

// The pack at path, called name (its file's name when empty). False, with why in error, when it
// cannot be read or has no level to play.
bool DescribePack(const std::string& path, const std::string& name, PackEntry& pack, std::string& error);

// The game's own levels, the packs installed with it, those in the player's folder of packs
// (dataFolder/packs; none without a data folder) and, when given, the file played with --maps:
// each folder's packs by name, each file once. A pack that cannot be played is left out.
std::vector<PackEntry> FindPacks(const std::string& dataFolder, const std::string& mapsFile);

// What the game's own levels are called in the list.
inline constexpr const char* OWN_PACK_NAME = "Driftle";
