// The level's lifecycle: copies, the table of the caller's images, unloading and restarting.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

#include "level/level.h"
#include "platform/headless/headless.h"
#include "tests/level_fixture.h"
#include "tests/test_support.h"
#include "ui/countdown_timer.h"

namespace {

using level_fixture::FillGrid;
using level_fixture::Rows;
using level_fixture::SolidImage;
using Images = std::array<platform::Image, 4>;

// Walls along row 0, every other cell empty.
const Rows kWallOnTop{"################"};

// The level's table points at exactly these four images, in order.
void ExpectTableOf(const Level& level, const Images& images) {
    // A fatal assertion returns from this helper alone: a missing table is reported without being
    // dereferenced, and the calling test runs on.
    ASSERT_TRUE(level.textures);
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Compares addresses, not pixels, so a table pointing at equal copies of the images would
        // fail.
        EXPECT_EQ((*level.textures)[i], &images[i]) << "entry " << i;
    }
}

}  // namespace

TEST(LevelObject, NewLevelIsEmptyAndNotFinished) {
    const Level level;
    EXPECT_FALSE(level.grid);
    EXPECT_FALSE(level.textures);
    EXPECT_FALSE(level.IsFinished());
    EXPECT_TRUE(level.placedFans.empty());
    EXPECT_EQ(level.playerStart, Vector2(0, 0));
    EXPECT_EQ(level.flagPosition, Vector2(0, 0));
    EXPECT_TRUE(level.player.texture.Empty());
}

TEST(LevelObject, SetTexturesPointsAtTheCallersImagesWithoutCopyingThem) {
    const Images first{SolidImage("table_0.png", 4, 4, RED), SolidImage("table_1.png", 4, 4, GOLD),
                       SolidImage("table_2.png", 4, 4, WHITE), SolidImage("table_3.png", 4, 4, BLACK)};
    // Guards the count below: if loading had failed, an unchanged number of live images would
    // prove nothing about the table.
    ASSERT_FALSE(first[3].Empty());
    const int live = headless::LiveImages();
    Level level;
    level.SetTextures(first);
    ExpectTableOf(level, first);
    EXPECT_EQ(headless::LiveImages(), live) << "the level holds no image of its own";

    // Another set replaces every entry of the table there is.
    const Images second{};
    // These four images are empty, but they lie at other addresses than the first set, which is
    // enough to tell the two tables apart.
    level.SetTextures(second);
    ExpectTableOf(level, second);
    EXPECT_FALSE(first[0].Empty()) << "the images pointed at before are the caller's, left alone";
}

TEST(LevelCopy, GridIsItsOwnAndTablePointsAtTheSameImages) {
    const Images images{};  // only where they lie matters here
    const Images others{};
    Level source;
    source.SetTextures(images);
    FillGrid(source, kWallOnTop);
    source.finished = 1;

    Level assigned;
    // Assignment onto a default level and copy construction are separate code paths; the loop
    // holds both to the same checks.
    assigned = source;
    Level constructed(source);
    for (Level* copy : {&constructed, &assigned}) {
        ASSERT_TRUE(copy->grid);
        ExpectTableOf(*copy, images);
        EXPECT_EQ((*copy->grid)[0][3].solid, 1);
        // The copied tile still points into the caller's array, so a copy needs those images alive
        // for as long as it is drawn, even though its grid is its own.
        EXPECT_EQ((*copy->grid)[0][3].texture, &images[TEXTURE_TILE]);
        // Cells are 64 pixels a side, so row 5 starts at 5 * 64 = 320.
        EXPECT_EQ((*copy->grid)[5][3].rect.top, 320);
        EXPECT_EQ(copy->finished, 1);

        (*copy->grid)[0][3].solid = 0;
        copy->SetTextures(others);
        EXPECT_EQ((*source.grid)[0][3].solid, 1) << "changing a copy's grid leaves the source's";
        ExpectTableOf(source, images);
        copy->Unload();
        ASSERT_TRUE(source.grid) << "unloading a copy leaves the source loaded";
        ExpectTableOf(source, images);
    }
}

TEST(LevelCopy, AbsentGridOrTableStaysAbsent) {
    const Level bare;
    const Level bareCopy(bare);
    EXPECT_FALSE(bareCopy.grid);
    EXPECT_FALSE(bareCopy.textures) << "no table in, no table out";

    const Images images{};
    Level withTable;
    withTable.SetTextures(images);
    const Level tableCopy(withTable);
    EXPECT_FALSE(tableCopy.grid);
    ExpectTableOf(tableCopy, images);
}

// A pack keeps a level for each of its levels, and only the one in play needs a grid: the others
// must cost a small part of one, and assigning one level over another leaves what the source has.
TEST(LevelCopy, OnlyALoadedLevelHoldsAGrid) {
    EXPECT_LT(sizeof(Level), sizeof(Grid) / 8) << "a level carries its grid inline";
    const Images images{};
    Level loaded;
    loaded.SetTextures(images);
    FillGrid(loaded, kWallOnTop);
    Level other;
    other.SetTextures(images);
    FillGrid(other, kWallOnTop);
    (*other.grid)[0][3].solid = 0;

    // Going through a reference makes this a true self-assignment; an operator that dropped its
    // own grid before reading the source would end up with none.
    Level& alias = loaded;
    loaded = alias;
    ASSERT_TRUE(loaded.grid) << "assigned to itself";
    EXPECT_EQ((*loaded.grid)[0][3].solid, 1);
    loaded = other;
    ASSERT_TRUE(loaded.grid);
    EXPECT_EQ((*loaded.grid)[0][3].solid, 0) << "the source's grid replaces the one held";
    // Compares where the two grids lie, since equal cells alone would not rule out a shared grid.
    EXPECT_NE(&*loaded.grid, &*other.grid) << "a grid of its own";
    loaded = Level();
    EXPECT_FALSE(loaded.grid) << "an unloaded level over a loaded one leaves none";
}

// The game fills its list of levels by copying one template; copies made and destroyed on the way
// (the template, the list's growth) must leave every remaining level drawing its images.
TEST(LevelCopy, DestroyingCopiesLeavesTheOthersImagesUsable) {
    constexpr Argb kTile = 0xFF00C000;
    constexpr Argb kPlayer = 0xFFFF00FF;
    const Images images{
        SolidImage("copies_flag.png", 64, 64, GOLD), SolidImage("copies_tile.png", 64, 64, kTile),
        SolidImage("copies_bg.png", 64, 64, 0xFF203040), SolidImage("copies_fan.png", 64, 64, RED)};
    ASSERT_FALSE(images[TEXTURE_TILE].Empty());
    // Counted before the template's player image is loaded, so the check after the block sees
    // player images alone.
    const int live = headless::LiveImages();

    std::vector<Level> levels;
    {
        Level temp;
        temp.SetTextures(images);
        // Unlike the table's images, the player's texture belongs to the level, so each copy of
        // the level brings another live image.
        temp.player.texture = SolidImage("copies_player.png", 64, 64, kPlayer);
        for (int i = 0; i < 3; ++i) {
            // Nothing is reserved, so growth may relocate levels already in the list; their tables
            // have to survive that too.
            levels.push_back(temp);
        }
        const Level extra(levels[1]);
    }
    EXPECT_EQ(headless::LiveImages(), live + 3) << "one player image per level, the others given back";

    for (Level& level : levels) {
        ExpectTableOf(level, images);
        // The empty first string leaves row 0 clear and the walls go to row 1, y from 64 to 127,
        // so the point (96, 96) falls inside cell (1, 1).
        FillGrid(level, Rows{"", "################"});
        // The player's box starts 32 to the left of its position, so it covers x 500 to 564 and y
        // 300 to 364; the point (532, 332) read below is its centre.
        level.player.SetPosition(Vector2(532, 300));
        const headless::Picture& picture = testing_support::DrawFrame([&level] { level.Render(); });
        EXPECT_EQ(picture.At(96, 96), kTile);
        EXPECT_EQ(picture.At(532, 332), kPlayer);
    }
}

TEST(LevelUnload, FreesGridAndTableAndMayBeRepeated) {
    const Images images{};
    Level level;
    level.SetTextures(images);
    FillGrid(level, kWallOnTop);
    level.finished = 1;
    level.playerStart = Vector2(64, 128);
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 10, 10);

    // Unloading drops the grid, the table and the finished mark, while the placed fans and the
    // start position stay with the level.
    level.Unload();
    EXPECT_FALSE(level.IsFinished());
    EXPECT_FALSE(level.grid);
    EXPECT_FALSE(level.textures);
    EXPECT_EQ(level.placedFans.size(), 1u) << "fans stay";
    EXPECT_EQ(level.playerStart, Vector2(64, 128));

    // The second call meets a level with neither grid nor table and must leave it in the same
    // state.
    level.Unload();
    EXPECT_FALSE(level.IsFinished());
    EXPECT_FALSE(level.grid);
    EXPECT_FALSE(level.textures);
}

TEST(LevelReset, AfterFansAndMovement) {
    Level level;
    FillGrid(level, kWallOnTop);
    level.playerStart = Vector2(96, 448);
    level.player.SetPosition(Vector2(700, 100));
    level.player.SetVelocity(Vector2(5, -7.5f));
    level.player.jumpCounter = 40.0f;
    level.finished = 1;
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 10, 10);
    AimFan(level.placedFans, aiming, 50, 10);
    // No AimFan follows this second fan, so the aiming flag is still set when Reset runs and the
    // last check can see whether Reset touched it.
    PlaceFan(level.placedFans, aiming, 300, 10);

    // Starts at 17 so that the 300 seconds expected below can come from nothing but Reset.
    CountdownTimer timer(17);
    level.Reset(timer);
    EXPECT_TRUE(level.placedFans.empty());
    EXPECT_EQ(level.player.GetPosition(), Vector2(96, 448));
    // The box is 64 wide and centred on the position's x, hence 96 - 32 = 64; the position's y is
    // the box's top and is not shifted.
    EXPECT_EQ(level.player.GetRect().left, 64);
    EXPECT_EQ(level.player.GetRect().top, 448);
    // The vertical speed is cleared, the horizontal one kept: (5, -7.5) becomes (5, 0).
    EXPECT_EQ(level.player.velocity, Vector2(5, 0));
    EXPECT_EQ(level.player.jumpCounter, 40.0f) << "the jump state is left alone";
    EXPECT_EQ(timer.GetSeconds(), 300);
    EXPECT_TRUE(level.IsFinished()) << "a restart does not touch the flag";
    EXPECT_TRUE(aiming) << "the aiming flag belongs to the caller";
}
