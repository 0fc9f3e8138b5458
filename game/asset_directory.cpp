// Finding the asset directory from where the executable lies.
#include "game/asset_directory.h"

#include <filesystem>
#include <system_error>

#include "platform/language.h"
#include "platform/platform.h"
#include "platform/translate.h"

namespace {

// Process-wide: every image, font and level of the run comes from this one folder.
std::string assetDirectory;

bool DirectoryExists(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

std::string FindAssetDirectory() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const std::filesystem::path here = executable.parent_path();
    for (const std::filesystem::path& candidate : {here / "assets", here / ".." / "share" / "driftle"}) {
        if (DirectoryExists(candidate)) {
            return std::filesystem::weakly_canonical(candidate, error).string();
        }
    }
    return {};
}

bool UseAssetDirectory(const std::string& directory) {
    std::error_code error;
    if (directory.empty()) {
        platform::ShowError("driftle",
                            platform::Tr("cannot find the asset directory (looked for assets/ beside the "
                                         "executable and share/driftle/ under the install prefix)"));
        return false;
    }
    if (!std::filesystem::exists(directory, error)) {
        platform::ShowError(
            "driftle", platform::Fill(platform::Tr("the asset directory {1} does not exist"), {directory}));
        return false;
    }
    if (!DirectoryExists(directory)) {
        platform::ShowError(
            "driftle",
            platform::Fill(platform::Tr("the asset directory {1} is not a directory"), {directory}));
        return false;
    }
    assetDirectory = directory;
    return true;
}

std::string AssetPath(const std::string& name) {
    return assetDirectory + "/" + name;
}

std::string SpokenAssetPath(const std::string& name) {
    const std::string language = platform::LanguageInUse();
    if (language != "en") {
        const std::string spoken = AssetPath("lang/" + language + "/" + name);
        std::error_code error;
        if (std::filesystem::is_regular_file(spoken, error)) {
            return spoken;
        }
    }
    return AssetPath(name);
}

platform::Image LoadLevelImage(std::size_t texture) {
    static constexpr std::array<const char*, 4> names{"Flag.png", "tile.png", "background.png", "Fan.png"};
    return platform::LoadImage(AssetPath(names.at(texture)));
}

std::string WindowIconIn(const std::string& assetDirectory) {
    const std::filesystem::path icon = "icons/hicolor/64x64/apps/driftle.png";
    std::error_code error;
    std::filesystem::path assets = std::filesystem::absolute(assetDirectory, error).lexically_normal();
    if (!assets.has_filename()) {
        assets = assets.parent_path();  // "share/driftle/" names share/driftle
    }
    for (const std::filesystem::path& candidate : {assets / icon, assets.parent_path() / icon}) {
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate.string();
        }
    }
    return (assets / icon).string();
}

std::array<platform::Image, 4> LoadLevelImages() {
    std::array<platform::Image, 4> images;
    for (std::size_t texture = 0; texture < images.size(); ++texture) {
        images[texture] = LoadLevelImage(texture);
    }
    return images;
}
