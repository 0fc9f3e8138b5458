// The level editor's undo history.
#include "editor/editor_history.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "level/tile.h"

namespace {

using Lines = std::vector<LevelPack::Line>;

bool Same(const LevelPack::Line& a, const LevelPack::Line& b) {
    return a.text == b.text && a.end == b.end;
}

std::ptrdiff_t Offset(std::size_t at) {
    return static_cast<std::ptrdiff_t>(at);
}

// Puts the kept lines in the place of the inPack lines of held from line at on, and keeps those
// instead: done becomes undone, or undone done.
template <typename Line>
void Trade(std::vector<Line>& held, std::size_t atLine, std::size_t& inPack, std::vector<Line>& kept) {
    const std::size_t out = kept.size();
    const std::size_t both = std::min(inPack, out);
    const auto at = held.begin() + Offset(atLine);
    std::swap_ranges(at, at + Offset(both), kept.begin());
    if (out > inPack) {
        held.insert(at + Offset(both), std::make_move_iterator(kept.begin() + Offset(both)),
                    std::make_move_iterator(kept.end()));
        kept.resize(both);
    } else if (inPack > out) {
        kept.insert(kept.end(), std::make_move_iterator(at + Offset(both)),
                    std::make_move_iterator(at + Offset(inPack)));
        held.erase(at + Offset(both), at + Offset(inPack));
    }
    inPack = out;
}

void Trade(LevelPack& pack, std::vector<std::string>* names, EditHistory::Step& step) {
    Trade(pack.lines, step.at, step.inPack, step.lines);
    if (names != nullptr && !step.names.Empty()) {
        Trade(*names, step.names.at, step.names.inPack, step.names.lines);
    }
}

}  // namespace

void EditHistory::Start() {
    steps_.clear();
    done_ = 0;
    touched_ = false;
    was_.clear();
}

void EditHistory::Touch(const LevelPack& pack, std::size_t first, std::size_t keptAtEnd) {
    const Lines& lines = pack.lines;
    first = std::min(first, lines.size());
    keptAtEnd = std::min(keptAtEnd, lines.size() - first);
    if (!touched_) {
        touched_ = true;
        touchedAt_ = first;
        keptAtEnd_ = keptAtEnd;
        was_.assign(lines.begin() + Offset(first), lines.end() - Offset(keptAtEnd));
        return;
    }
    // Outside what was touched before, the lines are still as they were.
    if (first < touchedAt_) {
        was_.insert(was_.begin(), lines.begin() + Offset(first), lines.begin() + Offset(touchedAt_));
        touchedAt_ = first;
    }
    if (keptAtEnd < keptAtEnd_) {
        was_.insert(was_.end(), lines.end() - Offset(keptAtEnd_), lines.end() - Offset(keptAtEnd));
        keptAtEnd_ = keptAtEnd;
    }
}

void EditHistory::TouchLevel(const LevelPack& pack, int index) {
    const std::size_t first = static_cast<std::size_t>(index) * GRID_ROWS;
    const std::size_t body = pack.BodyLines();
    if (first + GRID_ROWS <= body) {
        Touch(pack, first, pack.lines.size() - first - GRID_ROWS);
    } else {
        // Lines added at the end of the body, and the line end of the line that was last.
        const std::size_t from = std::min(first, body);
        Touch(pack, from > 0 ? from - 1 : 0, 0);
    }
}

const EditHistory::Step* EditHistory::Record(const LevelPack& pack, int levelBefore, int levelAfter,
                                             const std::string& what, NamesStep names) {
    if (!touched_) {
        if (names.Empty()) {
            return nullptr;
        }
        // The names alone changed: the step holds no line of the levels.
        touchedAt_ = 0;
        keptAtEnd_ = pack.lines.size();
        was_.clear();
    }
    touched_ = false;
    const Lines& lines = pack.lines;
    const std::size_t end = lines.size() - keptAtEnd_;
    const std::size_t now = end - touchedAt_;
    // The lines the edit changed lie between those it kept at either end of what it touched.
    const std::size_t shorter = std::min(was_.size(), now);
    std::size_t head = 0;
    while (head < shorter && Same(was_[head], lines[touchedAt_ + head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < shorter - head && Same(was_[was_.size() - 1 - tail], lines[end - 1 - tail])) {
        ++tail;
    }
    if (head == was_.size() && head == now && names.Empty()) {
        was_.clear();
        return nullptr;
    }
    Step step;
    step.at = touchedAt_ + head;
    step.inPack = now - head - tail;
    step.lines.assign(std::make_move_iterator(was_.begin() + Offset(head)),
                      std::make_move_iterator(was_.end() - Offset(tail)));
    was_.clear();
    step.levelBefore = levelBefore;
    step.levelAfter = levelAfter;
    step.what = what;
    step.names = std::move(names);
    steps_.erase(steps_.begin() + Offset(done_), steps_.end());
    steps_.push_back(std::move(step));
    if (steps_.size() > LIMIT) {
        steps_.pop_front();
    }
    done_ = steps_.size();
    return &steps_.back();
}

const EditHistory::Step* EditHistory::Undo(LevelPack& pack, std::vector<std::string>* names) {
    if (done_ == 0) {
        return nullptr;
    }
    Step& step = steps_[--done_];
    Trade(pack, names, step);
    return &step;
}

const EditHistory::Step* EditHistory::Redo(LevelPack& pack, std::vector<std::string>* names) {
    if (done_ == steps_.size()) {
        return nullptr;
    }
    Step& step = steps_[done_++];
    Trade(pack, names, step);
    return &step;
}
