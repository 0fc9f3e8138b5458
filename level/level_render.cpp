// Drawing a level: background, visible tiles, placed fans (turned once aimed), then the player. All
// but the player and a fan still waiting for its aim stays still, and is copied from the level's
// still picture when it can be.
#include "level/level.h"

void Level::DrawStill(bool passableShown) const {
    const TextureTable& table = *textures;
    platform::DrawImage(*table[TEXTURE_BACKGROUND], Vector2(0.0f, 0.0f));
    for (const auto& row : *grid) {
        for (const Tile& tile : row) {
            if (!tile.hidden && tile.texture != nullptr) {
                platform::DrawImage(*tile.texture, tile.position, tile.color.ToArgb());
                if (passableShown && tile.passable) {
                    platform::FillRect(tile.rect, PASSABLE_TINT);
                }
            }
        }
    }
}

// An unaimed fan stands upright with its image's corner on its point; an aimed one is centred there
// and turned by its angle.
void Level::DrawFans(std::size_t first, std::size_t last) const {
    const platform::Image& image = *(*textures)[TEXTURE_FAN];
    for (std::size_t i = first; i < last; ++i) {
        // Centred on its place, aimed or not (an unaimed fan's angle is 0): one waiting for its aim
        // stands where the click put it, and does not jump as it is aimed.
        const Fan& fan = placedFans[i];
        platform::DrawImageTurned(image, fan.GetPosition(), fan.GetAngle());
    }
}

Level::StillPart Level::DrawStillPart(const StillOver* over, bool passableShown) const {
    // A level without its cells or its images is not loaded: nothing of it is drawn.
    if (!grid || !textures) {
        return StillPart{};
    }
    if (const std::optional<std::size_t> still = picture.Show(*this, over, passableShown)) {
        return StillPart{*still, over != nullptr};
    }
    DrawStill(passableShown);  // a renderer that cannot keep a picture: everything is drawn anew
    return StillPart{};
}

void Level::DrawMovingPart(const StillPart& still) const {
    if (!grid || !textures) {
        return;
    }
    DrawFans(still.fans, placedFans.size());
    player.Render();
}

void Level::Render() const {
    DrawMovingPart(DrawStillPart());
}
