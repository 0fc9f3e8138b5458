// The editor's test play: the level shown, played on the spot by the game's own rules (the Level,
// its fans placed and aimed with clicks, the countdown) without touching the editor's cells.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "level/level.h"
#include "platform/core.h"
#include "platform/platform.h"
#include "ui/countdown_timer.h"

class TrialRun {
public:
    Level level;
    CountdownTimer timer{LEVEL_SECONDS};
    bool aimingFan = false;
    bool restartPending = false;  // the countdown ran out: the next pass restarts, as in the game

    // levelText is one level's twelve lines; images are the level's four, in the level's order.
    TrialRun(const std::string& levelText, const std::array<platform::Image, 4>& images,
             const std::string& playerImagePath);

    // Playing on; Escape pressed, back to the editor; or the flag reached.
    enum class Outcome { Playing, Left, Won };
    // One pass of play: the window event, then the keys, as the game's own pass takes them.
    Outcome Pass(const std::optional<platform::WindowEvent>& event, const KeyboardState& keys,
                 const KeyboardState& previousKeys);
    void Render() const;
};
