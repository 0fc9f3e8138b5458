// Reading the level file again under the editor's edits, when another program changed it.
#include <vector>

#include "editor/editor.h"
#include "level/map_file.h"

bool Editor::Reload() {
    std::string bytes;
    std::string error;
    platform::FileStamp found;
    if (!platform::ReadRegularFile(path, MAP_FILE_LIMIT + 1, bytes, error, &found)) {
        message = "Not reloaded: " + path + " " + error;
        return false;
    }
    if (bytes.size() > MAP_FILE_LIMIT) {
        message = "Not reloaded: " + Name() + " is now larger than the game reads";
        return false;
    }
    if (found.SameBytes(stamp)) {
        message = Name() + " has not changed on disk";
        stamp = found;
        return false;
    }
    Commit();
    LevelPack fresh = LevelPack::FromBytes(bytes);
    file = fresh;
    const int freshLevels = fresh.Count();
    std::set<int> nowEdited;
    std::map<int, std::string> nowOriginals;
    std::vector<int> kept;
    std::vector<int> clashed;
    std::vector<int> dropped;
    for (const int index : edited) {
        if (index >= fileLevels) {
            continue;  // added here: placed after the file's own levels below
        }
        if (index >= freshLevels) {
            dropped.push_back(index);
            continue;
        }
        const std::string before = LinesOf(fresh, index);
        const auto original = originals.find(index);
        if (original != originals.end() && original->second != before) {
            clashed.push_back(index);
        }
        nowOriginals[index] = before;
        fresh.SetLevel(index, pack.Rows(index));
        nowEdited.insert(index);
        kept.push_back(index);
    }
    std::vector<int> added;
    for (const int index : edited) {
        if (index >= fileLevels) {
            const int at = fresh.Count();
            fresh.SetLevel(at, pack.Rows(index));
            nowEdited.insert(at);
            added.push_back(at);
        }
    }
    const int shown = level;
    pack = std::move(fresh);
    stamp = found;
    fileLevels = freshLevels;
    edited = nowEdited;
    originals = nowOriginals;
    unsaved = !edited.empty();
    GoTo(shown);
    // The steps before are of a file that is no more: undoing them would write over the new one.
    history.Start();
    FindDifferences();

    message = "Reloaded " + Name();
    if (!kept.empty()) {
        message += ", your edits of " + LevelNumbers(kept) + " kept";
    }
    if (!clashed.empty()) {
        message += " (" + LevelNumbers(clashed) + " changed there too)";
    }
    if (!dropped.empty()) {
        message += "; edits of " + LevelNumbers(dropped) + " dropped: the file has " +
                   std::to_string(freshLevels) + (freshLevels == 1 ? " level" : " levels") + " now";
    }
    if (!added.empty()) {
        message += std::string("; the ") + (added.size() == 1 ? "level" : "levels") + " you added " +
                   (added.size() == 1 ? "is" : "are") + " now " + LevelNumbers(added);
    }
    return true;
}
