// Where the game's images and maps lie.
#pragma once

#include <string>

// "assets" beside the executable when run from the build tree, else "../share/driftle" relative
// to it when installed. Empty when neither exists.
std::string FindAssetDirectory();

// Uses directory for every asset (and its "maps.txt" unless mapsPath is already set). False, after
// saying why (a message box and standard error), when it does not exist or is not a directory.
bool UseAssetDirectory(const std::string& directory);

// The asset directory + "/" + name.
std::string AssetPath(const std::string& name);
