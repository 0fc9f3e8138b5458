// The editor's recovery files.
#include "editor/editor_recovery.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "editor/editor.h"
#include "level/map_limits.h"
#include "platform/files.h"
#include "platform/translate.h"

namespace {

namespace fs = std::filesystem;

// $XDG_STATE_HOME/driftle, or ~/.local/state/driftle; a relative $XDG_STATE_HOME counts for nothing,
// as the base directory rules say.
fs::path StateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return fs::path(state) / "driftle";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return fs::path(home) / ".local" / "state" / "driftle";
    }
    return {};
}

std::string FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

}  // namespace

std::vector<std::string> RecoveryPlaces(const std::string& path) {
    const fs::path file(path);
    const std::string name = file.filename().string();
    std::vector<std::string> places = {(file.parent_path() / ("." + name + ".recovered")).string()};
    if (const fs::path state = StateFolder(); !state.empty()) {
        std::error_code ignored;
        const std::string absolute = fs::absolute(file, ignored).lexically_normal().string();
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(platform::ContentHash(absolute)));
        places.push_back((state / (name + "." + hash + ".recovered")).string());
    }
    return places;
}

bool WriteRecovery(const std::string& path, const std::string& bytes, std::string& where,
                   std::string& error) {
    const std::vector<std::string> places = RecoveryPlaces(path);
    error = platform::Fill(
        platform::Tr("the folder {1} is read-only, and there is no state folder ($HOME is not set)"),
        {FolderOf(path)});
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::string folder = FolderOf(places[i]);
        if (i == 0 && !platform::Writable(folder)) {
            continue;  // a read-only folder is not written in, whoever may
        }
        std::error_code ignored;
        if (i > 0 && fs::create_directories(folder, ignored)) {
            ::chmod(folder.c_str(), 0700);  // the player's own, as the base directory rules ask
        }
        if (platform::WriteFileAtomically(places[i], bytes, error, nullptr, 0600)) {
            where = places[i];
            return true;
        }
        error = places[i] + ": " + error;
    }
    return false;
}

Recovery FindRecovery(const std::string& path) {
    Recovery newest;
    for (const std::string& place : RecoveryPlaces(path)) {
        platform::RemoveStaleTemporaries(place);
        std::string bytes;
        std::string error;
        platform::FileStamp stamp;
        if (platform::ReadRegularFile(place, MAP_FILE_LIMIT + 1, bytes, error, &stamp) &&
            (newest.place.empty() || stamp.modified > newest.modified)) {
            newest = {place, stamp.modified};
        }
    }
    return newest;
}

bool Editor::Recover() {
    std::string bytes;
    std::string error;
    if (!platform::ReadRegularFile(recovery, MAP_FILE_LIMIT + 1, bytes, error)) {
        message = platform::Fill(platform::Tr("Not recovered: {1}"), {recovery + " " + error});
        return false;
    }
    if (bytes.size() > MAP_FILE_LIMIT) {
        message =
            platform::Fill(platform::Tr("Not recovered: {1} is larger than the game reads"), {recovery});
        return false;
    }
    // The file as it is now, with each level of the recovery that differs put over it: levels the
    // file holds and the recovery does not are kept.
    std::string fileBytes;
    platform::FileStamp found;
    if ((!platform::ReadRegularFile(path, MAP_FILE_LIMIT + 1, fileBytes, error, &found) && found.exists) ||
        fileBytes.size() > MAP_FILE_LIMIT) {
        message =
            found.exists
                ? platform::Fill(platform::Tr("Not recovered: {1}"), {path + " " + error})
                : platform::Fill(platform::Tr("Not recovered: {1} is larger than the game reads"), {path});
        return false;
    }
    const LevelPack kept = LevelPack::FromBytes(bytes);
    Commit();
    pack = LevelPack::FromBytes(fileBytes);
    file = pack;
    stamp = found;
    fileLevels = pack.Count();
    edited.clear();
    originals.clear();
    std::vector<int> loaded;
    for (int index = 0; index < kept.Count(); ++index) {
        if (index < fileLevels) {
            const std::string before = LinesOf(pack, index);
            if (LinesOf(kept, index) == before) {
                continue;
            }
            originals[index] = before;
        }
        pack.SetLevel(index, kept.Rows(index));
        edited.insert(index);
        loaded.push_back(index);
    }
    unsaved = !edited.empty();
    GoTo(level);
    history.Start();
    FindDifferences();
    if (loaded.empty()) {
        // Nothing in it that the file does not hold: nothing is lost with it.
        std::error_code ignored;
        fs::remove(recovery, ignored);
        message = platform::Fill(platform::Tr("The kept edits were all in {1} already: {2} removed"),
                                 {Name(), recovery});
    } else {
        recovered = recovery;
        message = platform::Fill(platform::Tr("Loaded the kept edits of {1}, unsaved: F2 saves them"),
                                 {LevelNumbers(loaded)});
    }
    recovery.clear();
    return true;
}

bool Editor::DiscardRecovery() {
    std::error_code error;
    if (!fs::remove(recovery, error) && error) {
        message = platform::Fill(platform::Tr("Not discarded: {1} ({2})"), {recovery, error.message()});
        return false;
    }
    message = platform::Fill(platform::Tr("Discarded the edits kept in {1}"), {recovery});
    recovery.clear();
    return true;
}
