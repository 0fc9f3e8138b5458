// The level editor's edits of whole levels (deleting and moving them), undoing and redoing, and
// what the bar says of the level shown.
#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <utility>

#include "editor/editor.h"

namespace {

std::string Numbered(int index) {
    return "level " + std::to_string(index + 1);
}

}  // namespace

bool Editor::DeleteLevel() {
    Commit();
    const int count = pack.Count();
    if (count <= 1) {
        message =
            "Not deleted: " + Numbered(level) + " is the only level, and a level file holds one at least";
        return false;
    }
    const int before = level;
    const std::size_t first = static_cast<std::size_t>(level) * GRID_ROWS;
    const std::size_t end = std::min(first + GRID_ROWS, pack.BodyLines());
    // A file that ended without a line feed still does: the line now last takes that end.
    const bool lastLine = end == pack.lines.size() && pack.lines.back().end.empty();
    history.Touch(pack, first > 0 ? first - 1 : 0, pack.lines.size() - end);
    pack.lines.erase(pack.lines.begin() + static_cast<std::ptrdiff_t>(first),
                     pack.lines.begin() + static_cast<std::ptrdiff_t>(end));
    if (lastLine) {
        pack.lines.back().end.clear();
    }
    EditHistory::NamesStep names;
    if (static_cast<std::size_t>(before) < nameLines.size()) {
        names = ReplaceNames(static_cast<std::size_t>(before), 1, {});
    }
    GoTo(std::min(level, count - 2));
    RecordStep(before, level, "deleting " + Numbered(before), std::move(names));
    CompareWithFile();
    warned = {};
    message = "Deleted " + Numbered(before) + ": Ctrl+Z brings it back";
    return true;
}

bool Editor::MoveLevel(int by) {
    Commit();
    const int to = level + by;
    if (to < 0 || to >= pack.Count()) {
        message = "Not moved: " + Numbered(level) + " is the " + (by < 0 ? "first" : "last") + " level";
        return false;
    }
    // A last level the file cuts short is first made whole, with lines of air, so that both have
    // twelve lines to trade.
    const int last = std::max(level, to);
    if (static_cast<std::size_t>(last + 1) * GRID_ROWS > pack.BodyLines()) {
        LevelRows whole;
        const std::size_t first = static_cast<std::size_t>(last) * GRID_ROWS;
        for (std::size_t r = 0; r < whole.size(); ++r) {
            whole[r] = first + r < pack.BodyLines() ? pack.lines[first + r].text
                                                    : std::string(GRID_COLUMNS, TILE_AIR);
        }
        history.TouchLevel(pack, last);
        pack.SetLevel(last, whole);
    }
    // The lines trade their text; each place keeps its line end, so the file's ends stay as they were.
    const std::size_t a = static_cast<std::size_t>(level) * GRID_ROWS;
    const std::size_t b = static_cast<std::size_t>(to) * GRID_ROWS;
    history.Touch(pack, std::min(a, b), pack.lines.size() - std::max(a, b) - GRID_ROWS);
    for (std::size_t r = 0; r < GRID_ROWS; ++r) {
        std::swap(pack.lines[a + r].text, pack.lines[b + r].text);
    }
    const int before = level;
    // The two levels' names trade places as well, with whatever follows each name.
    EditHistory::NamesStep names;
    const auto low = static_cast<std::size_t>(std::min(level, to));
    if (low < nameLines.size()) {
        const std::string first = nameLines[low];
        const std::string second = low + 1 < nameLines.size() ? nameLines[low + 1] : std::string();
        names = ReplaceNames(low, std::min<std::size_t>(2, nameLines.size() - low), {second, first});
    }
    GoTo(to);
    RecordStep(before, level, "moving " + Numbered(before) + " to " + std::to_string(to + 1),
               std::move(names));
    CompareWithFile();
    warned = {};
    message = "Moved " + Numbered(before) + " to " + std::to_string(to + 1);
    return true;
}

bool Editor::Undo() {
    Commit();
    const EditHistory::Step* const step = history.Undo(pack, &nameLines);
    if (step == nullptr) {
        message = "Nothing to undo";
        return false;
    }
    MarkStep(*step);
    GoTo(step->levelBefore);
    CompareWithFile();
    warned = {};
    message = "Undone: " + step->what + (history.Done() == 0 ? "" : " (Ctrl+Z undoes more)");
    return true;
}

bool Editor::Redo() {
    Commit();
    const EditHistory::Step* const step = history.Redo(pack, &nameLines);
    if (step == nullptr) {
        message = "Nothing to redo";
        return false;
    }
    MarkStep(*step);
    GoTo(step->levelAfter);
    CompareWithFile();
    warned = {};
    message = "Redone: " + step->what;
    return true;
}

namespace {

// How level index of pack compares with the file's lines in the same place: whether their texts are
// the same (what edited tells), and whether their ends and their being there are too (what unsaved
// tells). Line by line, without copying.
struct Likeness {
    bool text = true;
    bool lines = true;
};

Likeness Compared(const LevelPack& pack, const LevelPack& file, int index) {
    Likeness like;
    const std::size_t first = static_cast<std::size_t>(index) * GRID_ROWS;
    for (std::size_t i = first; i < first + GRID_ROWS; ++i) {
        const bool inPack = i < pack.lines.size();
        const bool inFile = i < file.lines.size();
        if (inPack != inFile || (inPack && pack.lines[i].text != file.lines[i].text)) {
            return {false, false};
        }
        like.lines = like.lines && (!inPack || pack.lines[i].end == file.lines[i].end);
    }
    return like;
}

// Levels, counted on past the last to the end of the longer of pack and file.
int LevelsSpanned(const LevelPack& pack, const LevelPack& file) {
    return static_cast<int>((std::max(pack.lines.size(), file.lines.size()) + GRID_ROWS - 1) / GRID_ROWS);
}

}  // namespace

// Only the levels that may differ, and those held edited: every other level is as the file has it.
void Editor::CompareWithFile() {
    std::set<int> looked = std::move(mayDiffer_);
    mayDiffer_.clear();
    looked.insert(edited.begin(), edited.end());
    for (const auto& original : originals) {
        looked.insert(original.first);
    }
    const int count = pack.Count();
    for (int index = fileLevels; index < count; ++index) {
        looked.insert(index);  // added here
    }
    for (const int index : looked) {
        const Likeness like = Compared(pack, file, index);
        if (!like.lines) {
            mayDiffer_.insert(index);
        }
        if (index < count && (index >= fileLevels || !like.text)) {
            edited.insert(index);
        } else {
            edited.erase(index);
        }
        if (index < count && index < fileLevels && !like.text) {
            originals[index] = LinesOf(file, index);
        } else {
            originals.erase(index);
        }
    }
    unsaved = !mayDiffer_.empty() || NamesText() != namesSaved;
}

void Editor::MarkStep(const EditHistory::Step& step) {
    const std::size_t lines = std::max(step.inPack, step.lines.size());
    if (lines == 0) {
        return;
    }
    const int first = static_cast<int>(step.at / GRID_ROWS);
    // A step that changed how many lines there are moved every line after it.
    const int last = step.inPack == step.lines.size() ? static_cast<int>((step.at + lines - 1) / GRID_ROWS)
                                                      : LevelsSpanned(pack, file) - 1;
    for (int index = first; index <= last; ++index) {
        mayDiffer_.insert(mayDiffer_.end(), index);
    }
}

void Editor::FindDifferences() {
    mayDiffer_.clear();
    const int levels = LevelsSpanned(pack, file);
    for (int index = 0; index < levels; ++index) {
        if (!Compared(pack, file, index).lines) {
            mayDiffer_.insert(mayDiffer_.end(), index);
        }
    }
}

std::vector<LevelProblem> Editor::Problems() const {
    return CheckOneLevel(pack, level);
}

std::string Editor::Hint() const {
    auto holds = [this](char tile) {
        return std::any_of(rows.begin(), rows.end(),
                           [tile](const std::string& row) { return row.find(tile) != std::string::npos; });
    };
    if (!holds(TILE_START)) {
        return "place the start (4 or X)";
    }
    if (!holds(TILE_FLAG)) {
        return "place the flag (5 or Y)";
    }
    const std::vector<LevelProblem> problems = Problems();
    if (std::any_of(problems.begin(), problems.end(), [](const LevelProblem& p) { return !p.warning; })) {
        return "mend the problems below";
    }
    return "ready to test (T)";
}
