// One playable level: its tile grid, start and flag, images, player and placed fans.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/fan.h"
#include "gameplay/player.h"
#include "level/tile.h"
#include "platform/d3dx9.h"
#include "platform/keyboard_state.h"

class CountdownTimer;

inline constexpr std::size_t TEXTURE_FLAG = 0;
inline constexpr std::size_t TEXTURE_TILE = 1;
inline constexpr std::size_t TEXTURE_BACKGROUND = 2;
inline constexpr std::size_t TEXTURE_FAN = 3;

inline constexpr int GRID_COLUMNS = 16;
inline constexpr int GRID_ROWS = 12;
inline constexpr int TILE_SIZE = 64;
// Each level, and each restart of it, has five minutes.
inline constexpr int LEVEL_SECONDS = 300;

using Grid = std::array<std::array<Tile, 16>, 12>;
using TextureTable = std::array<IDirect3DTexture9*, 4>;

class Level {
public:
    std::unique_ptr<Grid> grid;  // absent until LoadMap and after Unload
    BYTE finished = 0;
    D3DXVECTOR3 playerStart;
    D3DXVECTOR3 flagPosition;
    ID3DXSprite* sprite = nullptr;
    std::unique_ptr<TextureTable> textures;  // the table is ours, the textures are shared
    Player player;
    std::vector<Fan> placedFans;

    Level();
    Level(const Level& source);
    ~Level();
    Level& operator=(const Level&) = delete;

    HRESULT CreateResources(IDirect3DDevice9* device);
    void SetTextures(const std::array<IDirect3DTexture9*, 4>& table);

    void LoadMap(std::string path, int levelIndex);
    Tile TileFromChar(std::int16_t x, std::int16_t y, char input);

    bool IsFinished() const;
    void Unload();
    void Reset(CountdownTimer& timer);

    void Update(const KeyboardState& keys);
    static D3DXVECTOR3 FanForce(const std::vector<Fan>& fans, D3DXVECTOR3 point);
    static D3DXVECTOR3 PushOut(RECT a, RECT b);

    void Render() const;
};
