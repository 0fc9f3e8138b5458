// Where the game's images and maps lie.
#pragma once

#include <string>

// "assets" beside the executable when run from the build tree, else "../share/driftle" relative
// to it when installed. Empty when neither exists.
std::string FindAssetDirectory();

// Uses directory for every asset (and its "maps.txt" unless mapsPath is already set). False, with a
// message on standard error, when the directory does not exist.
bool UseAssetDirectory(const std::string& directory);

// The asset directory + "/" + name.
std::string AssetPath(const std::string& name);
