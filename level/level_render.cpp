// Drawing a level: background, visible tiles, placed fans (turned once aimed), then the player.
#include "level/level.h"

void Level::Render() const {
    // A level without its cells or its images is not loaded: nothing of it is drawn.
    if (!grid || !textures) {
        return;
    }
    const TextureTable& table = *textures;
    platform::DrawImage(*table[TEXTURE_BACKGROUND], Vector2(0.0f, 0.0f));

    for (const auto& row : *grid) {
        for (const Tile& tile : row) {
            if (!tile.hidden && tile.texture != nullptr) {
                platform::DrawImage(*tile.texture, tile.position, tile.color.ToArgb());
            }
        }
    }

    // An unaimed fan stands upright with its image's corner on its point; an aimed one is centred
    // there and turned by its angle.
    for (const Fan& fan : placedFans) {
        if (!fan.aimed) {
            platform::DrawImage(*table[TEXTURE_FAN], fan.GetPosition());
        } else {
            platform::DrawImageTurned(*table[TEXTURE_FAN], fan.GetPosition(), fan.GetAngle());
        }
    }
    player.Render();
}
