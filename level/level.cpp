// The level's lifecycle: construction, deep copies, shared textures, resources, unloading, restart.
#include "level/level.h"

#include "ui/countdown_timer.h"

Level::Level() = default;

Level::Level(const Level& source) : finished(source.finished) {
    // A source without a texture table gives a copy without one, rather than a table of garbage.
    if (source.textures) {
        textures = std::make_unique<TextureTable>(*source.textures);
    }
    if (source.grid) {
        grid = std::make_unique<Grid>(*source.grid);
    }
}

Level::~Level() {
    Unload();
}

HRESULT Level::CreateResources(IDirect3DDevice9* device) {
    // A level loaded again would otherwise leave its earlier sprite unreachable: give it back.
    if (sprite != nullptr) {
        sprite->Release();
        sprite = nullptr;
    }
    const HRESULT result = D3DXCreateSprite(device, &sprite);
    player.CreateResources(device);
    return result;
}

void Level::SetTextures(const std::array<IDirect3DTexture9*, 4>& table) {
    if (!textures) {
        textures = std::make_unique<TextureTable>();
    }
    *textures = table;
}

bool Level::IsFinished() const {
    return finished != 0;
}

void Level::Unload() {
    finished = 0;
    grid.reset();
    if (textures) {
        textures->fill(nullptr);
        textures.reset();
    }
}

void Level::Reset(CountdownTimer& timer) {
    player.SetVelocity(D3DXVECTOR3(PLAYER_WALK_SPEED, 0.0f, 0.0f));
    player.SetPosition(playerStart);
    placedFans.clear();
    timer.Reset(LEVEL_SECONDS);
}
