// A fresh game started at a level plays it from its second pass: the first is the main menu's, where
// Enter starts it. So the attempt's first update is the script's pass 1, and every pass after it,
// paused ones too, follows one for one.
#include "progress/run_capture.h"

#include <array>
#include <utility>

namespace {

// The keys a rule reads, by their names in a script.
constexpr std::array<std::pair<Key, const char*>, 6> SCRIPT_KEYS{
    {{KEY_A, "A"}, {KEY_D, "D"}, {KEY_W, "W"}, {KEY_S, "S"}, {KEY_ENTER, "ENTER"}, {KEY_ESCAPE, "ESCAPE"}}};

}  // namespace

void RunCapture::AfterPass(const Game& game, const platform::PassInput& input) {
    cleared.reset();
    const bool finished = game.results.size() > results_;
    results_ = game.results.size();
    if (finished && started_ && game.results.back().level == level_) {
        Record(game, input);
        // The level is unloaded by now, its character where the flag stopped it.
        ghost_.push_back(game.levels[static_cast<std::size_t>(level_)].player.position);
        if (clean_) {
            BestRun run;
            run.script = header + events_ + std::to_string(frame_ - 1) + " end\n";
            run.ghost = std::move(ghost_);
            cleared = std::move(run);
        }
        started_ = false;
    } else if (game.levelAttempt != attempt_ || game.currentLevel != level_) {
        attempt_ = game.levelAttempt;
        level_ = game.currentLevel;
        started_ = false;
    }
    if (!started_ && game.levelPasses == 1 && game.levelAttempt == attempt_ && !finished) {
        Begin(game);
    }
    if (started_) {
        Record(game, input);
        if (static_cast<std::size_t>(game.levelPasses) > ghost_.size()) {
            ghost_.push_back(game.CurrentLevel().player.position);
        }
    }
    cleanBefore_ = game.levels.empty() || (game.CurrentLevel().placedFans.empty() && !game.aimingFan);
}

void RunCapture::Begin(const Game& game) {
    started_ = true;
    clean_ = cleanBefore_;
    level_ = game.currentLevel;
    frame_ = 1;
    held_.Clear();
    held_.Set(KEY_ENTER);
    events_ = "0 down ENTER\n";
    ghost_.clear();
}

void RunCapture::Record(const Game& game, const platform::PassInput& input) {
    const std::string frame = std::to_string(frame_);
    for (const auto& [key, name] : SCRIPT_KEYS) {
        if (game.keys.Has(key) != held_.Has(key)) {
            held_.Set(key, game.keys.Has(key));
            events_ += frame + (game.keys.Has(key) ? " down " : " up ") + name + "\n";
        }
    }
    if (input.click) {
        events_ +=
            frame + " click " + std::to_string(input.click->x) + " " + std::to_string(input.click->y) + "\n";
    }
    ++frame_;
}
