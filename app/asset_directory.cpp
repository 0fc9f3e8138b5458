// Finding the asset directory from where the executable lies.
#include "app/asset_directory.h"

#include <filesystem>
#include <system_error>

#include "app/globals.h"
#include "platform/platform.h"

namespace {

// Process-wide: every image, font and level of the run comes from this one folder.
std::string assetDirectory;

// The error_code overload returns false instead of throwing when the path cannot be examined, so a
// missing folder and an unreadable one look alike here. Links are followed: a link to a directory
// counts as one.
bool DirectoryExists(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

std::string FindAssetDirectory() {
    std::error_code error;
    // The kernel's link names the running executable itself, so the result depends neither on the
    // working directory nor on how the program was started.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const std::filesystem::path here = executable.parent_path();
    // The first match wins. For /usr/bin/driftle this tries /usr/bin/assets, then
    // /usr/bin/../share/driftle, which weakly_canonical turns into /usr/share/driftle.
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
                            "cannot find the asset directory (looked for assets/ beside the executable and "
                            "share/driftle/ under the install prefix)");
        return false;
    }
    if (!std::filesystem::exists(directory, error)) {
        platform::ShowError("driftle", "the asset directory " + directory + " does not exist");
        return false;
    }
    if (!DirectoryExists(directory)) {
        platform::ShowError("driftle", "the asset directory " + directory + " is not a directory");
        return false;
    }
    assetDirectory = directory;
    if (mapsPath.empty()) {
        mapsPath = AssetPath("maps.txt");
    }
    return true;
}

std::string AssetPath(const std::string& name) {
    return assetDirectory + "/" + name;
}
