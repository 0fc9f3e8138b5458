// One cell of a level's grid: what it looks like and whether it blocks the player.
#pragma once

#include <cstdint>

#include "platform/core.h"
#include "platform/platform.h"

inline constexpr int GRID_COLUMNS = 16;
inline constexpr int GRID_ROWS = 12;
inline constexpr int TILE_SIZE = 64;
// Over a wall one can pass through, which looks like any other wall in play: the editor's tint of
// it, and the game's while the player asks to see them (an assist).
inline constexpr Argb PASSABLE_TINT = 0x704090FF;

struct Tile {
    bool solid = false;     // blocks the player
    bool hidden = false;    // not drawn
    bool passable = false;  // drawn as a wall, lets the player through
    Vector2 position;       // top-left corner in pixels
    Color color;
    const platform::Image* texture = nullptr;  // shared with the level, never owned here
    Rect rect{};                               // (x, y, x + TILE_SIZE, y + TILE_SIZE)
};
