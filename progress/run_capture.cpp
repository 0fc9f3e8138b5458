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

void RunCapture::AfterPass(const Game& game, const platform::PassInput& input, const PassEvents& events) {
    cleared.reset();
    const bool finished = events.cleared.has_value();
    if (finished && started_ && events.cleared->level == level_) {
        Record(game, input);
        // The level is unloaded by now, its character where the flag stopped it.
        ghost_.push_back(game.Levels()[static_cast<std::size_t>(level_)].player.position);
        if (clean_) {
            BestRun run;
            // Named first, so that it plays back by the rules it was played by.
            run.script = std::string("rules ") + RuleSetName(game.Rules()) + "\n" + header + events_ +
                         std::to_string(frame_ - 1) + " end\n";
            run.ghost = std::move(ghost_);
            cleared = std::move(run);
        }
        started_ = false;
    } else if (finished || events.levelLoaded || events.restarted) {
        // Another attempt, or none: the next one begins with its first update.
        level_ = game.LevelIndex();
        started_ = false;
    }
    if (!started_ && game.LevelPasses() == 1 && !finished) {
        Begin(game);
    }
    if (started_) {
        Record(game, input);
        if (static_cast<std::size_t>(game.LevelPasses()) > ghost_.size()) {
            ghost_.push_back(game.CurrentLevel().player.position);
        }
    }
    cleanBefore_ = game.Levels().empty() || (game.CurrentLevel().placedFans.empty() && !game.AimingFan());
}

void RunCapture::Begin(const Game& game) {
    started_ = true;
    clean_ = cleanBefore_;
    level_ = game.LevelIndex();
    frame_ = 1;
    held_.Clear();
    held_.Set(KEY_ENTER);
    events_ = "0 down ENTER\n";
    ghost_.clear();
}

void RunCapture::Record(const Game& game, const platform::PassInput& input) {
    const std::string frame = std::to_string(frame_);
    for (const auto& [key, name] : SCRIPT_KEYS) {
        if (game.Keys().Has(key) != held_.Has(key)) {
            held_.Set(key, game.Keys().Has(key));
            events_ += frame + (game.Keys().Has(key) ? " down " : " up ") + name + "\n";
        }
    }
    if (input.click) {
        events_ +=
            frame + " click " + std::to_string(input.click->x) + " " + std::to_string(input.click->y) + "\n";
    }
    ++frame_;
}
