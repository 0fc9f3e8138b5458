// The trace row of a pass.
#include "game/trace.h"

#include <cstdio>

#include "game/game.h"

namespace {

// Enough digits that reading the number back gives the same float bit for bit.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string Flag(bool value) {
    return value ? "1" : "0";
}

}  // namespace

std::string TraceRow(const Game& game, std::int64_t frame) {
    const Level& level = game.CurrentLevel();
    const Player& player = level.player;
    std::string row = std::to_string(frame);
    for (const std::string& field :
         {std::to_string(static_cast<int>(game.State())), std::to_string(game.LevelIndex()),
          Flag(game.LevelLoaded()), Number(player.position.x), Number(player.position.y),
          Number(player.velocity.y), Flag(player.onGround), Number(player.jumpCounter),
          std::to_string(game.Countdown().GetSeconds()), Flag(level.finished),
          std::to_string(level.placedFans.size()), Flag(game.AimingFan()),
          std::string(game.GameScore().text)}) {
        row += ',';
        row += field;
    }
    row += '\n';
    return row;
}
