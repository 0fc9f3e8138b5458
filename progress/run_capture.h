// The attempt at a level under way, kept as it is played, so that a clear can keep it as the level's
// best run: a replay script that plays it again from a fresh game started at that level, and where
// the character stood after each update (the ghost).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "progress/profile.h"

class RunCapture {
public:
    // After every pass of the game, with the input it ran on and what it did.
    void AfterPass(const Game& game, const platform::PassInput& input, const PassEvents& events);
    // The run of the level this pass cleared; none when none was, or when its attempt began with a
    // fan already placed (in the menu, say), which a fresh game would not have.
    std::optional<BestRun> cleared;

    // What the script's first lines say, and how to play it back ("--maps FILE --level N").
    std::string header;

private:
    void Begin(const Game& game);
    void Record(const Game& game, const platform::PassInput& input);

    std::int16_t level_ = -1;
    bool started_ = false;
    bool clean_ = false;
    bool cleanBefore_ = true;  // the level had no fan and none waited for its aim after the last pass
    std::int64_t frame_ = 0;   // the replay's pass for the next pass of the attempt
    KeySet held_;
    std::string events_;
    std::vector<Vector2> ghost_;
};
