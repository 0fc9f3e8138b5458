// The level's lifecycle: shared textures, resources, unloading, restart.
#include "level/level.h"

#include "ui/countdown_timer.h"

void Level::CreateResources(const std::string& playerImagePath) {
    player.CreateResources(playerImagePath);
}

void Level::SetTextures(const std::array<platform::Image, 4>& images) {
    if (!textures) {
        textures.emplace();
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        (*textures)[i] = &images[i];
    }
}

bool Level::IsFinished() const {
    return finished;
}

void Level::Unload() {
    finished = false;
    grid.reset();
    textures.reset();
    picture = LevelPicture();  // its layer is a frame's worth of memory
}

void Level::Reset(CountdownTimer& timer) {
    player.SetVelocity(Vector2(PLAYER_WALK_SPEED, 0.0f));
    player.SetPosition(playerStart);
    placedFans.clear();
    timer.Reset(LEVEL_SECONDS);
}
