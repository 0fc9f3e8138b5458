// Where the game's images and maps lie.
#pragma once

#include <string>

namespace platform {

// The asset directory: "assets" beside the executable when run from the build tree, else
// "../share/driftle" relative to it when installed. Empty when neither exists.
std::string FindAssetDirectory();

// The directory every AssetPath is made from; set once at start-up.
void SetAssetDirectory(const std::string& directory);
const std::string& AssetDirectory();

// AssetDirectory() + "/" + name.
std::string AssetPath(const std::string& name);

bool DirectoryExists(const std::string& path);

}  // namespace platform
