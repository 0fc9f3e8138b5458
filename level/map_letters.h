// The letters a level file writes its cells in: the game, the checker and the editor all read these.
#pragma once

inline constexpr char TILE_WALL = '#';      // blocks the player
inline constexpr char TILE_PASSABLE = 'z';  // looks like a wall, lets the player through
inline constexpr char TILE_AIR = ' ';       // nothing; so is any letter the game does not know
inline constexpr char TILE_START = 'x';     // where the player starts; air in play
inline constexpr char TILE_FLAG = 'y';      // reaching it finishes the level

// One of the letters above: the checker names any other character of a level's lines.
inline constexpr bool IsMapLetter(char c) {
    return c == TILE_WALL || c == TILE_PASSABLE || c == TILE_AIR || c == TILE_START || c == TILE_FLAG;
}
