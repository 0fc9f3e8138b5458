// Where the game's images and maps lie.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "level/level.h"
#include "platform/platform.h"

// "assets" beside the executable when run from the build tree, else "../share/driftle" relative
// to it when installed. Empty when neither exists.
std::string FindAssetDirectory();

// Uses directory for every asset. False, after saying why (a message box and standard error), when
// it does not exist or is not a directory.
bool UseAssetDirectory(const std::string& directory);

// The asset directory + "/" + name.
std::string AssetPath(const std::string& name);

// The game's own levels: "maps.txt" in the asset directory.
inline std::string DefaultMapsPath() {
    return AssetPath("maps.txt");
}

// The four images every level draws with, in the level's order (flag, tile, background, fan).
std::array<platform::Image, 4> LoadLevelImages();
// One of them, by its place in that order (TEXTURE_FLAG ...).
platform::Image LoadLevelImage(std::size_t texture);
