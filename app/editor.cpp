// The level editor's model.
#include "app/editor.h"

#include <vector>

#include "level/map_file.h"
#include "level/map_limits.h"
#include "platform/files.h"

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
    pack = LevelPack::FromBytes(bytes);
    const int count = pack.Count();
    if (number < 1 || number > count + 1) {
        error = path + " has " + std::to_string(count) + " level" + (count == 1 ? "" : "s") +
                ": --level takes 1 to " + std::to_string(count + 1) + " (" + std::to_string(count + 1) +
                " adds a new level)";
        return false;
    }
    edited.clear();
    unsaved = false;
    if (number == count + 1) {
        AddLevel();
        message = count == 0 ? "A new file: place the start and the flag, then save" : "A new level";
    } else {
        GoTo(static_cast<int>(number - 1));
        message.clear();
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
    pack.SetLevel(level, rows);
    edited.insert(level);
    unsaved = true;
    return true;
}

void Editor::AddLevel() {
    level = pack.Count();
    rows = WalledLevel();
    pack.SetLevel(level, rows);
    edited.insert(level);
    unsaved = true;
}

void Editor::GoTo(int index) {
    const int last = pack.Count() - 1;
    level = index < 0 ? 0 : (index > last ? last : index);
    rows = pack.Rows(level);
}

bool Editor::Save() {
    std::vector<LevelProblem> problems;
    for (const LevelProblem& problem : CheckLevels(pack)) {
        if (edited.count(problem.level - 1) != 0) {
            problems.push_back(problem);
        }
    }
    if (!problems.empty()) {
        message = "Not saved: " + DescribeProblem(problems.front());
        if (problems.size() > 1) {
            message += " (and " + std::to_string(problems.size() - 1) + " more)";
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
    std::string error;
    if (!platform::WriteFileAtomically(path, bytes, error)) {
        message = "Not saved: " + path + ": " + error;
        return false;
    }
    edited.clear();
    unsaved = false;
    message = "Saved " + path;
    return true;
}

std::string Editor::LevelText() const {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}
