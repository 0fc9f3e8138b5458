// The level editor's undo history: each edit kept as the lines it changed, before and after, each
// with its line end, so that undoing and redoing it give back the file's exact bytes. (No edit
// changes the end a new line takes, LevelPack::lineEnd.)
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "level/level_pack.h"

class EditHistory {
public:
    // The oldest steps go past this many: a long session keeps its last thousand edits.
    static constexpr std::size_t LIMIT = 1000;

    // One edit: the lines from line at that it replaced, and what it put there.
    struct Step {
        std::size_t at = 0;
        std::vector<LevelPack::Line> before;
        std::vector<LevelPack::Line> after;
        int levelBefore = 0;  // the level shown as the edit began, shown again when it is undone
        int levelAfter = 0;   // and as it ended, shown again when it is redone
        std::string what;     // "painting level 2", as the bar names it
    };

    // Forgets every step: pack is where the history begins.
    void Start(const LevelPack& pack);
    // What changed from the pack as the last step left it to pack, as one more step (forgetting the
    // steps undone, and the oldest past LIMIT); false, and no step, when nothing did.
    bool Record(const LevelPack& pack, int levelBefore, int levelAfter, const std::string& what);
    // Puts pack back as it was before the last step done (pack being as that step left it); the step,
    // or none when there is nothing to undo. Redo does the step undone last again.
    const Step* Undo(LevelPack& pack);
    const Step* Redo(LevelPack& pack);

    std::size_t Done() const { return done_; }
    std::size_t Undone() const { return steps_.size() - done_; }

private:
    std::deque<Step> steps_;
    std::size_t done_ = 0;  // steps_[0, done_) are done, the rest undone
    LevelPack last_;        // the pack as the steps done leave it
};
