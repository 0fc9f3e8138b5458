// The tests' and the benchmarks' way into a game: what play would take long to reach (a state
// entered at once, a level finished, the countdown run out, the play resources to load again) set
// up directly. The game itself never uses it.
#pragma once

#include <vector>

#include "game/game.h"

struct GameProbe {
    static GameState& State(Game& game) { return game.gameState_; }
    static std::vector<Level>& Levels(Game& game) { return game.levels_; }
    static Level& CurrentLevel(Game& game) { return game.PlayedLevel(); }
    static CountdownTimer& Countdown(Game& game) { return game.gameTimer_; }
    static CountdownTimer& EndScreenCountdown(Game& game) { return game.endScreenTimer_; }
    static Score& GameScore(Game& game) { return game.score_; }
    static Menu& PauseMenu(Game& game) { return game.pauseMenu_; }
    static std::vector<LevelResult>& Results(Game& game) { return game.results_; }
    static bool& PlayResourcesLoaded(Game& game) { return game.playResourcesLoaded_; }
    static std::vector<BestsBeaten>& Beaten(Game& game) { return game.beaten_; }
};
