// The level's lifecycle: deep copies, the shared texture table, unloading and restarting.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "level/level.h"
#include "ui/countdown_timer.h"

namespace {

// Stand-ins for the shared textures: only their identity matters here, they are never drawn.
IDirect3DTexture9* Token(std::uintptr_t n) {
    return reinterpret_cast<IDirect3DTexture9*>(n * 0x1000);
}

const TextureTable kTextures{Token(1), Token(2), Token(3), Token(4)};

// A level holding a grid of walls (row 0) and empty cells, as the map reader would build it.
void GiveGrid(Level& level) {
    level.grid = std::make_unique<Grid>();
    for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 16; ++c) {
            (*level.grid)[r][c] = level.TileFromChar(static_cast<std::int16_t>(64 * c),
                                                     static_cast<std::int16_t>(64 * r), r == 0 ? '#' : ' ');
        }
    }
}

}  // namespace

TEST(LevelObject, NewLevelIsEmptyAndNotFinished) {
    const Level level;
    EXPECT_FALSE(level.grid);
    EXPECT_FALSE(level.textures);
    EXPECT_EQ(level.sprite, nullptr);
    EXPECT_FALSE(level.IsFinished());
    EXPECT_TRUE(level.placedFans.empty());
    EXPECT_EQ(level.playerStart, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(level.flagPosition, D3DXVECTOR3(0, 0, 0));
}

TEST(LevelObject, SetTexturesCreatesOrOverwritesTheTable) {
    Level level;
    level.SetTextures(kTextures);
    ASSERT_TRUE(level.textures);
    EXPECT_EQ(*level.textures, kTextures);
    const TextureTable* table = level.textures.get();
    const TextureTable other{Token(5), Token(6), Token(7), Token(8)};
    level.SetTextures(other);
    EXPECT_EQ(level.textures.get(), table) << "an existing table is kept";
    EXPECT_EQ(*level.textures, other);
}

TEST(LevelCopy, GridAndTableAreCopiedDeep) {
    Level source;
    source.SetTextures(kTextures);
    GiveGrid(source);
    source.finished = 1;
    source.player.SetPosition(D3DXVECTOR3(500, 300, 0));
    bool aiming = false;
    PlaceFan(source.placedFans, aiming, 10, 10);

    Level copy(source);
    ASSERT_TRUE(copy.grid);
    ASSERT_TRUE(copy.textures);
    EXPECT_NE(copy.grid.get(), source.grid.get());
    EXPECT_NE(copy.textures.get(), source.textures.get());
    EXPECT_EQ(*copy.textures, kTextures);
    EXPECT_EQ((*copy.grid)[0][3].solid, 1);
    EXPECT_EQ((*copy.grid)[0][3].texture, Token(2));
    EXPECT_EQ((*copy.grid)[5][3].rect.top, 320);
    EXPECT_EQ(copy.finished, 1);
    // Not copied: the fans and the player start afresh.
    EXPECT_TRUE(copy.placedFans.empty());
    EXPECT_EQ(copy.player.GetPosition(), D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(copy.sprite, nullptr);

    (*copy.grid)[0][3].solid = 0;
    EXPECT_EQ((*source.grid)[0][3].solid, 1) << "changing the copy leaves the source";
    copy.Unload();
    ASSERT_TRUE(source.grid);
    ASSERT_TRUE(source.textures);
    EXPECT_EQ(*source.textures, kTextures);
}

TEST(LevelCopy, AbsentGridOrTableStaysAbsent) {
    Level bare;
    const Level bareCopy(bare);
    EXPECT_FALSE(bareCopy.grid);
    EXPECT_FALSE(bareCopy.textures) << "chosen: no table in, no table out";

    Level withTable;
    withTable.SetTextures(kTextures);
    const Level tableCopy(withTable);
    EXPECT_FALSE(tableCopy.grid);
    ASSERT_TRUE(tableCopy.textures);
}

TEST(LevelCopy, GrowingListOfLevelsKeepsEveryTable) {
    std::vector<Level> levels;
    {
        Level temp;
        temp.SetTextures(kTextures);
        for (int i = 0; i < 3; ++i) {
            levels.push_back(temp);  // each growth copies and destroys the earlier copies
        }
    }
    ASSERT_EQ(levels.size(), 3u);
    for (const Level& level : levels) {
        ASSERT_TRUE(level.textures);
        EXPECT_EQ(*level.textures, kTextures);
        EXPECT_FALSE(level.grid);
    }
}

TEST(LevelUnload, FreesGridAndTableOnlyOnce) {
    Level level;
    level.SetTextures(kTextures);
    GiveGrid(level);
    level.finished = 1;
    level.playerStart = D3DXVECTOR3(64, 128, 0);
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 10, 10);

    level.Unload();
    EXPECT_FALSE(level.IsFinished());
    EXPECT_FALSE(level.grid);
    EXPECT_FALSE(level.textures);
    EXPECT_EQ(level.placedFans.size(), 1u) << "fans stay";
    EXPECT_EQ(level.playerStart, D3DXVECTOR3(64, 128, 0));

    level.Unload();
    EXPECT_FALSE(level.grid);
    EXPECT_FALSE(level.textures);
}

TEST(LevelReset, AfterFansAndMovement) {
    Level level;
    GiveGrid(level);
    level.playerStart = D3DXVECTOR3(96, 448, 0);
    level.player.SetPosition(D3DXVECTOR3(700, 100, 0));
    level.player.SetVelocity(D3DXVECTOR3(5, -7.5f, 0));
    level.player.jumpCounter = 40.0f;
    level.finished = 1;
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 10, 10);
    AimFan(level.placedFans, aiming, 50, 10);
    PlaceFan(level.placedFans, aiming, 300, 10);

    CountdownTimer timer(17);
    level.Reset(timer);
    EXPECT_TRUE(level.placedFans.empty());
    EXPECT_EQ(level.player.GetPosition(), D3DXVECTOR3(96, 448, 0));
    EXPECT_EQ(level.player.GetRect().left, 64);
    EXPECT_EQ(level.player.GetRect().top, 448);
    EXPECT_EQ(level.player.velocity, D3DXVECTOR3(5, 0, 0));
    EXPECT_EQ(level.player.jumpCounter, 40.0f) << "the jump state is left alone";
    EXPECT_EQ(timer.GetSeconds(), 300);
    EXPECT_TRUE(level.IsFinished()) << "a restart does not touch the flag";
    EXPECT_TRUE(aiming) << "the aiming flag belongs to the caller";
}
