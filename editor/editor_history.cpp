// The level editor's undo history.
#include "editor/editor_history.h"

#include <algorithm>

namespace {

bool Same(const LevelPack::Line& a, const LevelPack::Line& b) {
    return a.text == b.text && a.end == b.end;
}

// Replaces count lines of pack from at with lines.
void Replace(LevelPack& pack, std::size_t at, std::size_t count, const std::vector<LevelPack::Line>& lines) {
    const auto first = pack.lines.begin() + static_cast<std::ptrdiff_t>(at);
    pack.lines.erase(first, first + static_cast<std::ptrdiff_t>(count));
    pack.lines.insert(pack.lines.begin() + static_cast<std::ptrdiff_t>(at), lines.begin(), lines.end());
}

}  // namespace

void EditHistory::Start(const LevelPack& pack) {
    steps_.clear();
    done_ = 0;
    last_ = pack;
}

bool EditHistory::Record(const LevelPack& pack, int levelBefore, int levelAfter, const std::string& what) {
    const std::vector<LevelPack::Line>& was = last_.lines;
    const std::vector<LevelPack::Line>& now = pack.lines;
    // The lines the edit changed lie between those it kept at either end.
    const std::size_t shorter = std::min(was.size(), now.size());
    std::size_t head = 0;
    while (head < shorter && Same(was[head], now[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < shorter - head && Same(was[was.size() - 1 - tail], now[now.size() - 1 - tail])) {
        ++tail;
    }
    if (head == was.size() && head == now.size()) {
        return false;
    }
    Step step;
    step.at = head;
    step.before.assign(was.begin() + static_cast<std::ptrdiff_t>(head),
                       was.end() - static_cast<std::ptrdiff_t>(tail));
    step.after.assign(now.begin() + static_cast<std::ptrdiff_t>(head),
                      now.end() - static_cast<std::ptrdiff_t>(tail));
    step.levelBefore = levelBefore;
    step.levelAfter = levelAfter;
    step.what = what;
    Replace(last_, step.at, step.before.size(), step.after);
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    steps_.push_back(std::move(step));
    if (steps_.size() > LIMIT) {
        steps_.pop_front();
    }
    done_ = steps_.size();
    return true;
}

const EditHistory::Step* EditHistory::Undo(LevelPack& pack) {
    if (done_ == 0) {
        return nullptr;
    }
    const Step& step = steps_[--done_];
    Replace(last_, step.at, step.after.size(), step.before);
    Replace(pack, step.at, step.after.size(), step.before);
    return &step;
}

const EditHistory::Step* EditHistory::Redo(LevelPack& pack) {
    if (done_ == steps_.size()) {
        return nullptr;
    }
    const Step& step = steps_[done_++];
    Replace(last_, step.at, step.before.size(), step.after);
    Replace(pack, step.at, step.before.size(), step.after);
    return &step;
}
