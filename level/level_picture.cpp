// The level's still picture: composed when what it shows changes, added to as fans are aimed.
#include "level/level_picture.h"

#include <bit>

#include "level/level.h"

LevelPicture::ImageLook LevelPicture::LookOf(const platform::Image* image) {
    return image != nullptr ? ImageLook{image, image->Serial()} : ImageLook{};
}

LevelPicture::TileLook LevelPicture::LookOf(const Tile& tile) {
    if (tile.hidden || tile.texture == nullptr) {
        return TileLook{};
    }
    return TileLook{LookOf(tile.texture), tile.position, tile.color, tile.passable};
}

LevelPicture::FanLook LevelPicture::LookOf(const Fan& fan) {
    static_assert(sizeof(Vector2) == sizeof(std::uint64_t));
    return FanLook{std::bit_cast<std::uint64_t>(fan.position), std::bit_cast<std::uint32_t>(fan.angle)};
}

bool LevelPicture::FansMatch(const std::vector<Fan>& fans) const {
    if (fans_.size() > fans.size()) {
        return false;
    }
    // Every fan compared, the differences gathered without a branch: thousands of fans are
    // compared every pass, and almost always all match.
    std::uint64_t differ = 0;
    bool allAimed = true;
    for (std::size_t k = 0; k < fans_.size(); ++k) {
        const FanLook now = LookOf(fans[k]);
        differ |= (now.position ^ fans_[k].position) | (now.angle ^ fans_[k].angle);
        allAimed &= fans[k].aimed;
    }
    return differ == 0 && allAimed;
}

bool LevelPicture::StillMatches(const Level& level, bool passableShown) const {
    const TextureTable& table = *level.textures;
    if (passableShown != passableShown_) {
        return false;
    }
    if (background_ != LookOf(table[TEXTURE_BACKGROUND]) || fanImage_ != LookOf(table[TEXTURE_FAN])) {
        return false;
    }
    if (tiles_.size() != static_cast<std::size_t>(GRID_ROWS) * GRID_COLUMNS) {
        return false;
    }
    std::size_t i = 0;
    for (const auto& row : *level.grid) {
        for (const Tile& tile : row) {
            if (tiles_[i++] != LookOf(tile)) {
                return false;
            }
        }
    }
    return true;
}

void LevelPicture::DrawOver(const StillOver* over) {
    if (over == nullptr) {
        over_.reset();
        return;
    }
    over->draw();
    over_ = over->shows;
}

bool LevelPicture::Compose(const Level& level, std::size_t fans, const StillOver* over, bool passableShown) {
    fans_.clear();
    over_.reset();
    // The background is a frame's worth of pixels that only a composition draws: between two, the
    // layer holds what it showed. Drawn in the frame, it is given back before the layer takes its
    // pixels, and the old layer goes before it comes back: no three pictures of the frame's size
    // are held at once.
    const TextureTable& table = *level.textures;
    layer_ = platform::Layer();
    if (!platform::BeginLayerInFrame(layer_)) {
        return false;
    }
    level.DrawStill(passableShown);
    level.DrawFans(0, fans);
    DrawOver(over);
    if (table[TEXTURE_BACKGROUND] != nullptr) {
        platform::SparePixels(*table[TEXTURE_BACKGROUND]);
    }
    platform::EndLayer();
    ++compositions_;
    passableShown_ = passableShown;

    background_ = LookOf(table[TEXTURE_BACKGROUND]);
    fanImage_ = LookOf(table[TEXTURE_FAN]);
    tiles_.clear();
    tiles_.reserve(static_cast<std::size_t>(GRID_ROWS) * GRID_COLUMNS);
    for (const auto& row : *level.grid) {
        for (const Tile& tile : row) {
            tiles_.push_back(LookOf(tile));
        }
    }
    for (std::size_t k = 0; k < fans; ++k) {
        fans_.push_back(LookOf(level.placedFans[k]));
    }
    return true;
}

std::optional<std::size_t> LevelPicture::Show(const Level& level, const StillOver* over, bool passableShown) {
    const std::vector<Fan>& fans = level.placedFans;
    // Once drawn over, the level under over is gone: a layer without it is composed again.
    const bool current = layer_.Ready() && FansMatch(fans) && StillMatches(level, passableShown) &&
                         (over != nullptr || !over_.has_value());
    // The layer holds the fans before the first one still waiting for its aim: that one is drawn
    // over the layer, and with it every fan after it, so that the fans keep their order.
    std::size_t aimed = current ? fans_.size() : 0;
    while (aimed < fans.size() && fans[aimed].aimed) {
        ++aimed;
    }
    if (!current) {
        if (!Compose(level, aimed, over, passableShown)) {
            return std::nullopt;
        }
    } else if (aimed > fans_.size() || (over != nullptr && over->shows != over_)) {
        // Only fans aimed since were added, or over changed: the fans go over the ones the layer
        // holds, as they would be drawn after them, and over goes over them all again.
        if (!platform::ResumeLayer(layer_)) {
            return std::nullopt;
        }
        level.DrawFans(fans_.size(), aimed);
        for (std::size_t k = fans_.size(); k < aimed; ++k) {
            fans_.push_back(LookOf(fans[k]));
        }
        DrawOver(over);
        platform::EndLayer();
    }
    platform::DrawLayer(layer_);
    return fans_.size();
}
