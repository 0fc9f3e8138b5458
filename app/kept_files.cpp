// Listing what the game keeps, down to each best run and asset, so that an output can be checked
// against each by identity: a hard link elsewhere is the same file.
#include "app/kept_files.h"

#include <filesystem>
#include <system_error>

#include "level/pack_names.h"

namespace {

namespace fs = std::filesystem;

// Every regular file under folder (links to folders are not followed), as kept files called what.
void AddFilesUnder(const std::string& folder, const std::string& what, bool skipPacks,
                   std::vector<NamedFile>& files) {
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
        if (walk->is_regular_file(error) && !(skipPacks && walk->path().extension() == ".txt")) {
            files.push_back({what, walk->path().string(), false, true});
        }
    }
}

// file and its lock (file.lock), whether they exist yet or not, and the copies of it kept aside
// beside it (file.damaged, ...).
void AddWithCopies(const std::string& file, const std::string& what, std::vector<NamedFile>& files) {
    files.push_back({what, file, false, true});
    files.push_back({"the lock of " + what, file + ".lock", false, true});
    const fs::path path(file);
    const std::string prefix = path.filename().string() + ".";
    std::error_code error;
    fs::directory_iterator walk(path.parent_path(), error);
    for (const fs::directory_iterator end; !error && walk != end; walk.increment(error)) {
        const std::string name = walk->path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name != prefix + "lock") {
            files.push_back({"a copy of " + what + " kept aside", walk->path().string(), false, true});
        }
    }
}

}  // namespace

std::vector<NamedFile> KeptFiles(const KeptPlaces& places) {
    std::vector<NamedFile> files;
    for (const std::string& folder : places.profileFolders) {
        if (folder.empty()) {
            continue;
        }
        AddWithCopies((fs::path(folder) / "profile.ini").string(), "the profile", files);
        AddFilesUnder((fs::path(folder) / "runs").string(), "a best run's file", false, files);
        AddFilesUnder((fs::path(folder) / "packs").string(), "a pack of the player's", places.editsPacks,
                      files);
    }
    if (!places.settingsFile.empty()) {
        AddWithCopies(places.settingsFile, "the settings", files);
    }
    if (!places.pack.empty()) {
        files.push_back({"the pack's names", PackNamesPath(places.pack), false, true});
        files.push_back({"the pack's lock", PackLockPath(places.pack), false, true});
    }
    if (!places.assetFolder.empty()) {
        AddFilesUnder(places.assetFolder, "an asset", places.editsPacks, files);
    }
    // The folders last: an output over a file in one is told which file it is.
    for (const std::string& folder : places.profileFolders) {
        if (!folder.empty()) {
            files.push_back(
                {"the best runs' folder", (fs::path(folder) / "runs").string(), false, false, true});
        }
    }
    if (!places.assetFolder.empty() && !places.editsPacks) {
        files.push_back({"the asset folder", places.assetFolder, false, false, true});
    }
    return files;
}
