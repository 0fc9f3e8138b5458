// The level editor's undo history: each edit kept as the lines it changed, each with its line end,
// so that undoing and redoing it give back the file's exact bytes. (No edit changes the end a new
// line takes, LevelPack::lineEnd.) A step keeps one side of its edit, the lines not in the pack
// now, and an undo or redo trades them with those in its place: it touches the lines of its step
// and no others, whatever the size of the file.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "level/level_pack.h"

// What an edit did to the levels' names, a line each (the names file's, after its title line), as a
// step does to the lines: from name line at, the inPack it put there and those it took out.
struct NamesEdit {
    std::size_t at = 0;
    std::size_t inPack = 0;
    std::vector<std::string> lines;
    bool Empty() const { return inPack == 0 && lines.empty(); }
};

class EditHistory {
public:
    // The oldest steps go past this many: a long session keeps its last thousand edits.
    static constexpr std::size_t LIMIT = 1000;

    using NamesStep = NamesEdit;

    // One edit: from line at, the inPack lines it put there (or took back, undone), and the lines
    // it took out in their place (or put back).
    struct Step {
        std::size_t at = 0;
        std::size_t inPack = 0;
        std::vector<LevelPack::Line> lines;
        int levelBefore = 0;  // the level shown as the edit began, shown again when it is undone
        int levelAfter = 0;   // and as it ended, shown again when it is redone
        std::string what;     // "painting level 2", as the bar names it
        NamesStep names;      // and what it did to the names, with the levels they name
    };

    // Forgets every step: the pack as it is now is where the history begins.
    void Start();
    // Says, before pack's lines are changed, where they may change: from line first on, all but the
    // last keptAtEnd. What they are now is kept for the next step; an edit of several changes says
    // so before each (a stroke of paint), as nothing outside is compared.
    void Touch(const LevelPack& pack, std::size_t first, std::size_t keptAtEnd);
    // The same for the lines LevelPack::SetLevel(index) may change: those of the level, and when it
    // reaches past the lines there are, every line from the one before it to the end.
    void TouchLevel(const LevelPack& pack, int index);
    // The lines touched since the last step, as pack now has them against what they were, and what
    // the edit did to the names, as one more step (forgetting the steps undone, and the oldest past
    // LIMIT); none when nothing changed.
    const Step* Record(const LevelPack& pack, int levelBefore, int levelAfter, const std::string& what,
                       NamesStep names = {});
    // Puts pack (and the names, where given) back as they were before the last step done (being as
    // that step left them); the step, or none when there is nothing to undo. Redo does the step
    // undone last again.
    const Step* Undo(LevelPack& pack, std::vector<std::string>* names = nullptr);
    const Step* Redo(LevelPack& pack, std::vector<std::string>* names = nullptr);

    std::size_t Done() const { return done_; }
    std::size_t Undone() const { return steps_.size() - done_; }

private:
    std::deque<Step> steps_;
    std::size_t done_ = 0;  // steps_[0, done_) are done, the rest undone
    // What was touched since the last step: the lines from touchedAt_ on, all but the last keptAtEnd_,
    // as they were before.
    bool touched_ = false;
    std::size_t touchedAt_ = 0;
    std::size_t keptAtEnd_ = 0;
    std::vector<LevelPack::Line> was_;
};
