// One playable level: its tile grid, start and flag, images, player and placed fans.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/fan.h"
#include "gameplay/player.h"
#include "level/grid.h"
#include "level/level_pack.h"
#include "level/level_picture.h"
#include "level/tile.h"
#include "platform/core.h"
#include "platform/platform.h"

class CountdownTimer;

inline constexpr std::size_t TEXTURE_FLAG = 0;
inline constexpr std::size_t TEXTURE_TILE = 1;
inline constexpr std::size_t TEXTURE_BACKGROUND = 2;
inline constexpr std::size_t TEXTURE_FAN = 3;

// Each level, and each restart of it, has five minutes.
inline constexpr int LEVEL_SECONDS = 300;

// The level's own table of the four shared images; the images belong to the game.
using TextureTable = std::array<const platform::Image*, 4>;

// What a step of the level did to its character: a jump begun, a landing on a tile.
struct LevelStep {
    bool jumped = false;
    bool landed = false;
};

// A copy of a level has a grid and a table of its own; the images stay shared.
class Level {
public:
    HeldGrid grid;  // absent until LoadMap and after Unload
    bool finished = false;
    Vector2 playerStart;
    Vector2 flagPosition;
    std::optional<TextureTable> textures;
    Player player;
    std::vector<Fan> placedFans;
    // What of the level stays still, kept between frames; drawing changes nothing else, so it is
    // kept up to date by Render, which is const.
    mutable LevelPicture picture;

    // The player's image, loaded anew at every loading of the level.
    void CreateResources(const std::string& playerImagePath);
    void SetTextures(const std::array<platform::Image, 4>& images);

    // Reads the file again and builds the grid of level levelIndex from it.
    void LoadMap(const std::string& path, int levelIndex);
    void LoadMapText(const std::string& text, int levelIndex);
    // Builds the grid from a level's cells (LevelCells); a row short of sixteen is air to its end.
    void LoadCells(const LevelRows& cells);
    // The cell a map character makes at (x, y).
    Tile TileFromChar(std::int16_t x, std::int16_t y, char input) const;
    // The start "x" puts the player there; the flag "y" marks where the level is won.
    void PlaceMarker(std::int16_t x, std::int16_t y, char input);

    bool IsFinished() const;
    void Unload();
    void Reset(CountdownTimer& timer);

    LevelStep Update(const KeySet& keys);
    static Vector2 FanForce(const std::vector<Fan>& fans, Vector2 point);
    static Vector2 PushOut(Rect a, Rect b);

    // The whole level: its still part, then what moves.
    void Render() const;
    // What of the level stays still (from its still picture when it can, with over drawn over it
    // there), then what moves over it (the fans the still part does not hold, and the player), in
    // two steps: what moves may be drawn clipped, where over would cover it. DrawStillPart returns
    // what it drew, for DrawMovingPart.
    struct StillPart {
        std::size_t fans = 0;
        bool over = false;  // over is in it
    };
    // passableShown: the walls one can pass through tinted (PASSABLE_TINT), drawn only.
    StillPart DrawStillPart(const StillOver* over = nullptr, bool passableShown = false) const;
    void DrawMovingPart(const StillPart& still) const;
    // The background and the tiles drawn; then the fans from first to before last, in order.
    void DrawStill(bool passableShown = false) const;
    void DrawFans(std::size_t first, std::size_t last) const;
};
