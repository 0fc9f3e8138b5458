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

// The picture of name drawn with the words of the language in use: the asset directory's
// "lang/CODE/" + name where that language has one, else AssetPath(name), the English.
std::string SpokenAssetPath(const std::string& name);

// The window's icon, the hicolor theme's 64-pixel one: among the assets in the build tree, and where
// desktops look once installed, share/icons beside share/driftle. Where the assets would hold it
// when neither does, so that the warning of a missing icon names a place.
std::string WindowIconIn(const std::string& assetDirectory);
// The window's icon of the asset directory in use.
inline std::string WindowIconPath() {
    return WindowIconIn(AssetPath(""));
}

// The game's own levels: "maps.txt" in the asset directory.
inline std::string DefaultMapsPath() {
    return AssetPath("maps.txt");
}

// The four images every level draws with, in the level's order (flag, tile, background, fan).
std::array<platform::Image, 4> LoadLevelImages();
// One of them, by its place in that order (TEXTURE_FLAG ...).
platform::Image LoadLevelImage(std::size_t texture);
