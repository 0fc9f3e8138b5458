// Finding the asset directory from where the executable lies.
#include "platform/assets.h"

#include <filesystem>
#include <system_error>

namespace platform {

namespace {
// Built on first use, so code running during another file's static initialisation can already call
// in.
std::string& Directory() {
    static std::string directory;
    return directory;
}
}  // namespace

bool DirectoryExists(const std::string& path) {
    std::error_code error;
    // With the error code given, a path that cannot be examined counts as no directory instead of
    // throwing.
    return !path.empty() && std::filesystem::is_directory(path, error);
}

std::string FindAssetDirectory() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const std::filesystem::path here = executable.parent_path();
    for (const std::filesystem::path& candidate : {here / "assets", here / ".." / "share" / "driftle"}) {
        if (DirectoryExists(candidate.string())) {
            // Resolves the "..": for /usr/bin/driftle the second candidate
            // /usr/bin/../share/driftle comes back as /usr/share/driftle.
            return std::filesystem::weakly_canonical(candidate, error).string();
        }
    }
    return {};
}

void SetAssetDirectory(const std::string& directory) {
    Directory() = directory;
}

const std::string& AssetDirectory() {
    return Directory();
}

// Until SetAssetDirectory has run, this yields "/" + name, a path from the filesystem root.
std::string AssetPath(const std::string& name) {
    return Directory() + "/" + name;
}

}  // namespace platform
