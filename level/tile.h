// One cell of a level's 16 by 12 grid: what it looks like and whether it blocks the player.
#pragma once

#include "platform/d3dx9.h"

struct Tile {
    BYTE solid = 0;        // non-zero: blocks the player
    BYTE hidden = 0;       // non-zero: not drawn
    D3DXVECTOR3 position;  // top-left corner in pixels
    D3DXCOLOR color;
    IDirect3DTexture9* texture = nullptr;  // shared with the level, never owned here
    RECT rect{};                           // (x, y, x + 64, y + 64)
};
