// The level editor's model.
#include "editor/editor.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "editor/editor_recovery.h"
#include "level/map_file.h"
#include "level/map_limits.h"
#include "level/pack_names.h"
#include "platform/files.h"
#include "platform/translate.h"

bool Editor::Open(const std::string& filePath, long number, std::string& error) {
    path = filePath;
    platform::RemoveStaleTemporaries(path);
    std::string bytes;
    // No file (nor one at the end of a link) is a new file; anything else that cannot be read, a
    // loop of links among them, is said as the checker says it.
    platform::FileStamp found;
    // One byte past the limit tells a file the game would only read in part: saving it would cut it
    // short.
    if (!platform::ReadRegularFile(path, MAP_FILE_LIMIT + 1, bytes, error, &found) && found.exists) {
        error = path + " " + error;
        return false;
    }
    if (bytes.size() > MAP_FILE_LIMIT) {
        error = path + " is larger than the game reads (" + std::to_string(MAP_FILE_LIMIT) + " bytes)";
        return false;
    }
    error.clear();
    // Nothing of the pack before is a step of this one's history, nor an edit under way.
    stroke = false;
    stepLevel = -1;
    history.Start();
    pack = LevelPack::FromBytes(bytes);
    file = pack;
    mayDiffer_.clear();
    stamp = found;
    ReadNames();
    const int count = pack.Count();
    if (number < 1 || number > count + 1) {
        error = path + " has " + std::to_string(count) + " level" + (count == 1 ? "" : "s") +
                ": --level takes 1 to " + std::to_string(count + 1) + " (" + std::to_string(count + 1) +
                " adds a new level)";
        return false;
    }
    fileLevels = count;
    edited.clear();
    originals.clear();
    unsaved = false;
    if (number == count + 1) {
        AddLevel();
        message = count == 0 ? "A new file: place the start and the flag, then save" : "A new level";
    } else {
        GoTo(static_cast<int>(number - 1));
        message.clear();
    }
    // The level added for a new file is where the history begins: no undo leaves no level.
    stroke = false;
    stepLevel = -1;
    history.Start();
    // Said at once, as the save that would write over it asks first.
    if (stamp.exists && !platform::Writable(path)) {
        message = Name() + " is read-only: saving asks first";
    }
    warned = {};
    // Edits a signal kept are offered, never applied unasked; edits older than the file was saved
    // are only told of.
    recovered.clear();
    const Recovery kept = FindRecovery(path);
    recovery = !kept.place.empty() && (!stamp.exists || kept.modified > stamp.modified) ? kept.place : "";
    if (!recovery.empty()) {
        message = "Unsaved edits of " + Name() + " were kept in " + recovery +
                  " as the editor was ended: R loads them, Delete discards them";
    } else if (!kept.place.empty() && message.empty()) {
        message = "Edits of " + Name() + " kept before it was last saved are in " + kept.place;
    }
    return true;
}

bool Editor::Paint(int column, int row, char tile) {
    if (column < 0 || column >= GRID_COLUMNS || row < 0 || row >= GRID_ROWS) {
        return false;
    }
    char& cell = rows[row][column];
    if (cell == tile) {
        return false;
    }
    if (tile == TILE_START || tile == TILE_FLAG) {
        for (std::string& line : rows) {
            for (char& other : line) {
                other = other == tile ? TILE_AIR : other;
            }
        }
    }
    cell = tile;
    if (edited.count(level) == 0 && level < fileLevels) {
        originals[level] = LinesOf(pack, level);
    }
    history.TouchLevel(pack, level);
    pack.SetLevel(level, rows);
    edited.insert(level);
    unsaved = true;
    warned = {};
    message.clear();
    if (stepLevel < 0) {
        stepLevel = level;
    }
    if (!stroke) {
        Commit();
    }
    return true;
}

void Editor::EndStroke() {
    stroke = false;
    Commit();
}

void Editor::Commit() {
    if (stepLevel >= 0) {
        RecordStep(stepLevel, level, "painting level " + std::to_string(stepLevel + 1));
        stepLevel = -1;
    }
}

void Editor::RecordStep(int levelBefore, int levelAfter, const std::string& what,
                        EditHistory::NamesStep names) {
    if (const EditHistory::Step* step =
            history.Record(pack, levelBefore, levelAfter, what, std::move(names))) {
        MarkStep(*step);
    }
}

void Editor::AddLevel() {
    Commit();
    const int before = level;
    level = pack.Count();
    rows = WalledLevel();
    history.TouchLevel(pack, level);
    pack.SetLevel(level, rows);
    edited.insert(level);
    unsaved = true;
    warned = {};
    // A names file naming more levels than there were names none of them with the new one.
    EditHistory::NamesStep names;
    if (static_cast<std::size_t>(level) < nameLines.size()) {
        names = ReplaceNames(static_cast<std::size_t>(level), 0, {""});
    }
    RecordStep(before, level, "adding level " + std::to_string(level + 1), std::move(names));
}

void Editor::GoTo(int index) {
    Commit();
    const int last = pack.Count() - 1;
    level = index < 0 ? 0 : (index > last ? last : index);
    rows = pack.Rows(level);
    warned = {};
}

bool Editor::Save() {
    Commit();
    // Taken before anything forgets it: a save right after the warning writes the names over.
    const bool overwriteNames = warned.namesChanged;
    std::vector<LevelProblem> problems;
    for (const LevelProblem& problem : CheckLevels(pack)) {
        if (edited.count(problem.level - 1) != 0) {
            problems.push_back(problem);
        }
    }
    // Every problem, a line each: mending one at a time, the player sees them all at once.
    if (!problems.empty()) {
        message = "Not saved: " + DescribeProblem(problems.front());
        for (std::size_t i = 1; i < problems.size(); ++i) {
            message += "\n" + DescribeProblem(problems[i]);
        }
        return false;
    }
    // What the game could not read back is not written: it would be a file the editor itself then
    // refuses to open, or levels that play otherwise than they are shown.
    const std::string bytes = pack.Bytes();
    if (const std::string past = PastLimits(pack, bytes.size(), edited); !past.empty()) {
        message = "Not saved: " + past;
        return false;
    }
    // From the look at the file to the write, another editor saving it waits for this one, and then
    // finds this one's file and warns, rather than write over it unseen. Where no file can be made
    // beside it, no save can write it either: the steps below refuse, or the write fails, and say why.
    const std::string lockPath = PackLockPath(path);
    const std::filesystem::path lockFolder = std::filesystem::path(lockPath).parent_path();
    const platform::FileLock lock(lockPath, lockWait);
    if (!lock.Held() && platform::Writable(lockFolder.empty() ? "." : lockFolder.string())) {
        message = "Not saved: " + lockPath + " " + lock.Error() + " (waited " +
                  std::to_string(lockWait.count()) + " ms); your edits are kept, F2 tries again";
        return false;
    }
    // The file as it is now, against what was read: another program may have written it since.
    std::string now;
    std::string error;
    platform::FileStamp found;
    if (!platform::ReadRegularFile(path, MAP_FILE_LIMIT + 1, now, error, &found) && found.exists) {
        message = "Not saved: " + path + ": " + error;
        return false;
    }
    if (!found.SameBytes(stamp) && !(warned.changedOnDisk && found.SameBytes(warned.changedTo))) {
        warned.changedOnDisk = true;
        warned.changedTo = found;
        message = found.exists
                      ? Name() + " changed on disk: R reloads it (your edits kept), F2 again overwrites it"
                      : Name() + " was deleted on disk: F2 again makes it anew";
        return false;
    }
    if (found.exists && !platform::Writable(path)) {
        std::string folder;
        if (platform::FolderWritten(path, folder, error) && !platform::Writable(folder)) {
            message = "Not saved: " + Name() + " is read-only, and so is its folder " + folder;
            warned = {};
            return false;
        }
        if (!warned.readOnly) {
            warned.readOnly = true;
            message = Name() + " is read-only: F2 again writes it anyway (it stays read-only)";
            return false;
        }
    }
    // A write that fails leaves the warnings gone past: the player said to write, and may try again
    // once the cause is mended.
    platform::FileStamp written;
    if (!platform::WriteFileAtomically(path, bytes, error, &written)) {
        // Written but not flushed to the folder: the file holds these bytes now all the same.
        stamp = written.exists ? written : stamp;
        message = "Not saved: " + path + ": " + error;
        return false;
    }
    warned = {};
    stamp = written;
    file = pack;
    fileLevels = pack.Count();
    edited.clear();
    originals.clear();
    unsaved = false;
    mayDiffer_.clear();
    message = "Saved " + path;
    // The edits a recovery kept are in the file now.
    if (!recovered.empty()) {
        std::error_code ignored;
        std::filesystem::remove(recovered, ignored);
        recovered.clear();
    }
    // The names go with the levels they name: written whole too, once the levels are.
    if (!SaveNames(overwriteNames, error)) {
        unsaved = true;
        message = std::string(platform::Tr("Saved")) + " " + path + ", " +
                  platform::Tr("but not its names:") + " " + error;
        return false;
    }
    return true;
}

std::string Editor::LevelText() const {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

std::string Editor::Name() const {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LinesOf(const LevelPack& pack, int index) {
    const std::size_t first = static_cast<std::size_t>(index) * GRID_ROWS;
    const std::size_t end = std::min(first + GRID_ROWS, std::max(first, pack.lines.size()));
    std::size_t size = 0;
    for (std::size_t i = first; i < end; ++i) {
        size += pack.lines[i].text.size() + 1;
    }
    std::string text;
    text.reserve(size);
    for (std::size_t i = first; i < end; ++i) {
        text += pack.lines[i].text;
        text += '\n';
    }
    return text;
}

std::string LevelNumbers(const std::vector<int>& indices) {
    std::string text = indices.size() == 1 ? "level " : "levels ";
    for (std::size_t i = 0; i < indices.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == indices.size() ? " and " : ", ") + std::to_string(indices[i] + 1);
    }
    return text;
}
