// Reading the level file again under the editor's edits, when another program changed it.
#include <vector>

#include "editor/editor.h"
#include "level/map_file.h"
#include "platform/translate.h"

bool Editor::Reload() {
    std::string bytes;
    std::string error;
    platform::FileStamp found;
    if (!platform::ReadRegularFile(path, MAP_FILE_LIMIT + 1, bytes, error, &found)) {
        message = platform::Fill(platform::Tr("Not reloaded: {1}"), {path + " " + error});
        return false;
    }
    if (bytes.size() > MAP_FILE_LIMIT) {
        message =
            platform::Fill(platform::Tr("Not reloaded: {1} is now larger than the game reads"), {Name()});
        return false;
    }
    if (found.SameBytes(stamp)) {
        message = platform::Fill(platform::Tr("{1} has not changed on disk"), {Name()});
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

    // A clause for each thing that happened, each said whole.
    message = platform::Fill(platform::Tr("Reloaded {1}"), {Name()});
    if (!kept.empty()) {
        message += platform::Fill(platform::Tr(", your edits of {1} kept"), {LevelNumbers(kept)});
    }
    if (!clashed.empty()) {
        message += platform::Fill(platform::Tr(" ({1} changed there too)"), {LevelNumbers(clashed)});
    }
    if (!dropped.empty()) {
        message += platform::Fill(
            platform::TrCount("; edits of {1} dropped: the file has {2} level now",
                              "; edits of {1} dropped: the file has {2} levels now", freshLevels),
            {LevelNumbers(dropped), std::to_string(freshLevels)});
    }
    if (!added.empty()) {
        message += platform::Fill(
            platform::TrCount("; the level you added is now {1}", "; the levels you added are now {1}",
                              static_cast<long long>(added.size())),
            {LevelNumbers(added)});
    }
    return true;
}
