// What one pass of the game did, told by its rules as they did it: what its sounds, the player's
// progress, the editor's test play and a watched run follow, so that none of them has to guess it
// from the game's state afterwards. Only told: no rule ever reads it back.
#pragma once

#include <cstdint>
#include <optional>

// A level finished in the game under way, for the end screen's table and the player's bests.
struct LevelResult {
    std::int16_t level = 0;
    std::int64_t passes = 0;  // updates from the level's start (or restart) to its flag
    int secondsLeft = 0;
    int points = 0;
    int fans = 0;  // placed, aimed or not
    bool operator==(const LevelResult&) const = default;
};

// The last ten seconds of a level's countdown tick.
inline constexpr int TICKING_SECONDS = 10;

struct PassEvents {
    // The level's update: its character was walked (A or D held), began a jump, came down on a tile.
    bool walked = false;
    bool jumped = false;
    bool landed = false;
    // A click put a fan down, or aimed the one waiting for it (with the strength it blows at, 0 to
    // 100), whatever the state.
    bool fanPlaced = false;
    std::optional<float> fanAimed;
    // The countdown went down to one of its last ten seconds.
    bool tick = false;
    // The flag was reached, with what the level is booked at.
    std::optional<LevelResult> cleared;
    // The countdown ran out: the next pass starts the level again, and that one says so.
    bool timeOut = false;
    bool restarted = false;
    // Play paused (Escape, or the window's front lost), and back to it from the pause menu.
    bool paused = false;
    bool resumed = false;
    // The selection of the menu shown moved, and stays up; a menu's button was chosen (Start is also
    // chosen from the level select).
    bool menuMoved = false;
    bool menuConfirmed = false;
    // The current level was loaded: an attempt at it begins.
    bool levelLoaded = false;
    // The last level was cleared: the end screen shows.
    bool endScreenShown = false;
    // The game went back to its main menu with no level loaded: the end screen's time was up, or a
    // new pack is played.
    bool backToMainMenu = false;

    bool operator==(const PassEvents&) const = default;
};
