// Drawing a level: background, visible tiles, placed fans (turned once aimed), then the player.
#include "level/level.h"

void Level::Render() const {
    // A level without its cells or its images is not loaded: nothing of it is drawn.
    if (!grid || !textures) {
        return;
    }
    if (sprite != nullptr) {
        const TextureTable& table = *textures;
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
        sprite->Draw(table[TEXTURE_BACKGROUND], nullptr, nullptr, &origin, 0xFFFFFFFF);

        for (const auto& row : *grid) {
            for (const Tile& tile : row) {
                if (tile.hidden == 0) {
                    sprite->Draw(tile.texture, nullptr, nullptr, &tile.position,
                                 static_cast<DWORD>(tile.color));
                }
            }
        }

        for (const Fan& fan : placedFans) {
            if (fan.aimed == 0) {
                const D3DXVECTOR3 position = fan.GetPosition();
                sprite->Draw(table[TEXTURE_FAN], nullptr, nullptr, &position, 0xFFFFFFFF);
                continue;
            }
            // The image's middle (32, 32) on the fan's point, turned about it; the identity is
            // restored right after so the turn never reaches a later drawing.
            D3DXMATRIX matrixRot;
            const D3DXVECTOR3 pos = fan.GetPosition();
            const D3DXVECTOR2 rotationCentre(32.0f, 32.0f);
            const D3DXVECTOR2 translation(pos.x - 32.0f, pos.y - 32.0f);
            D3DXMatrixTransformation2D(&matrixRot, nullptr, 0.0f, nullptr, &rotationCentre, fan.GetAngle(),
                                       &translation);
            sprite->SetTransform(&matrixRot);
            sprite->Draw(table[TEXTURE_FAN], nullptr, nullptr, nullptr, 0xFFFFFFFF);
            D3DXMatrixRotationZ(&matrixRot, 0.0f);
            sprite->SetTransform(&matrixRot);
        }
        sprite->End();
    }
    player.Render();
}
