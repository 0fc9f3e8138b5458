// Drawing a level on the headless screen: background, tiles, upright and turned fans, the player.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "level/level.h"
#include "platform/headless.h"
#include "tests/level_fixture.h"
#include "tests/png_fixture.h"
#include "tests/test_support.h"

namespace {

constexpr std::uint32_t kBackground = 0xFF203040;
constexpr std::uint32_t kTile = 0xFF00C000;
constexpr std::uint32_t kFlag = 0xFFC0C000;
constexpr std::uint32_t kFanTop = 0xFFFF0000;
constexpr std::uint32_t kFanBottom = 0xFF0000FF;
constexpr std::uint32_t kPlayer = 0xFFFF00FF;
constexpr std::uint32_t kBlack = 0xFF000000;

bool Looks(std::uint32_t pixel, std::uint32_t expected) {
    using testing_support::Blue;
    using testing_support::Green;
    using testing_support::Red;
    return std::abs(Red(pixel) - Red(expected)) <= 8 && std::abs(Green(pixel) - Green(expected)) <= 8 &&
           std::abs(Blue(pixel) - Blue(expected)) <= 8;
}

// A loaded level with its own images: a full-size background, solid tiles, a fan whose top half is
// red and bottom half blue (so a turn shows), and a magenta player. The images are loaded for each
// test, so a renderer made again by an earlier test cannot leave them blank.
class LevelRender : public ::testing::Test {
protected:
    std::array<platform::Image, 4> images;
    Level level;

    void SetUp() override {
        using level_fixture::SolidImage;
        images[TEXTURE_BACKGROUND] = SolidImage("render_bg.png", 1024, 768, kBackground);
        images[TEXTURE_TILE] = SolidImage("render_tile.png", 64, 64, kTile);
        images[TEXTURE_FLAG] = SolidImage("render_flag.png", 64, 64, kFlag);
        images[TEXTURE_FAN] = platform::LoadImage(png_fixture::WritePng(
            "render_fan.png", 64, 64, [](int, int y) { return y < 32 ? kFanTop : kFanBottom; }));
        for (const platform::Image& image : images) {
            ASSERT_FALSE(image.Empty());
        }
        level.SetTextures(images);
        level.player.texture = SolidImage("render_player.png", 64, 64, kPlayer);
        ASSERT_FALSE(level.player.texture.Empty());
        // Keep the player off the probes unless a test moves it.
        level.player.SetPosition(Vector2(992, 704));
    }

    // Row 2: "#", " ", "z", "y", "x" in columns 1 to 5; every other cell is empty.
    void LoadGrid() {
        level_fixture::Rows rows;
        rows[2] = " # zyx";
        level_fixture::FillGrid(level, rows);
        level.player.SetPosition(Vector2(992, 704));
    }

    const headless::Picture& Draw() {
        return testing_support::DrawFrame([this] { level.Render(); });
    }
};

}  // namespace

TEST_F(LevelRender, BackgroundAndVisibleTilesOnly) {
    LoadGrid();
    const headless::Picture& picture = Draw();
    struct Probe {
        const char* name;
        int x, y;
        std::uint32_t colour;
    };
    const Probe probes[] = {
        {"background at the top-left", 5, 5, kBackground},
        {"background at the grid's far corner", 1020, 600, kBackground},
        {"wall tile", 64 + 32, 128 + 32, kTile},
        {"wall tile's top-left pixel", 64, 128, kTile},
        {"empty cell not drawn", 128 + 32, 128 + 32, kBackground},
        {"passable wall drawn like a wall", 192 + 32, 128 + 32, kTile},
        {"flag", 256 + 32, 128 + 32, kFlag},
        {"start cell not drawn", 320 + 32, 128 + 32, kBackground},
        {"below the grid: nothing", 500, 800, kBlack},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(Looks(picture.At(p.x, p.y), p.colour))
            << p.name << ": " << std::hex << picture.At(p.x, p.y);
    }
}

TEST_F(LevelRender, UnaimedFanStandsUprightAtTheClick) {
    LoadGrid();
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 600, 300);
    const headless::Picture& picture = Draw();
    EXPECT_TRUE(Looks(picture.At(600, 300), kFanTop)) << "top-left corner on the click";
    EXPECT_TRUE(Looks(picture.At(660, 310), kFanTop));
    EXPECT_TRUE(Looks(picture.At(610, 360), kFanBottom));
    EXPECT_TRUE(Looks(picture.At(595, 305), kBackground));
    EXPECT_TRUE(Looks(picture.At(605, 295), kBackground));
}

TEST_F(LevelRender, AimedFanIsCentredOnItsPointAndTurned) {
    LoadGrid();
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 600, 300);
    AimFan(level.placedFans, aiming, 600, 400);  // straight below: a quarter turn clockwise
    const headless::Picture& picture = Draw();
    // Turned clockwise, the red top half lies right of the point and the blue half left of it.
    EXPECT_TRUE(Looks(picture.At(620, 300), kFanTop)) << std::hex << picture.At(620, 300);
    EXPECT_TRUE(Looks(picture.At(620, 280), kFanTop));
    EXPECT_TRUE(Looks(picture.At(580, 300), kFanBottom)) << std::hex << picture.At(580, 300);
    EXPECT_TRUE(Looks(picture.At(580, 320), kFanBottom));
    // Where the upright image would have been, right of and below the turned one: background.
    EXPECT_TRUE(Looks(picture.At(645, 345), kBackground)) << std::hex << picture.At(645, 345);
    EXPECT_TRUE(Looks(picture.At(610, 355), kBackground));
}

TEST_F(LevelRender, AnUnaimedFanAfterAnAimedOneStaysUpright) {
    LoadGrid();
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 300, 500);
    AimFan(level.placedFans, aiming, 300, 600);
    PlaceFan(level.placedFans, aiming, 700, 500);
    const headless::Picture& picture = Draw();
    EXPECT_TRUE(Looks(picture.At(320, 500), kFanTop)) << "the first fan is turned";
    EXPECT_TRUE(Looks(picture.At(710, 510), kFanTop)) << std::hex << picture.At(710, 510);
    EXPECT_TRUE(Looks(picture.At(710, 555), kFanBottom));
    EXPECT_TRUE(Looks(picture.At(695, 510), kBackground)) << "not centred on its point";
    EXPECT_TRUE(Looks(picture.At(760, 505), kFanTop)) << "and not turned";
}

TEST_F(LevelRender, LaterFansCoverEarlierOnes) {
    LoadGrid();
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 400, 400);
    AimFan(level.placedFans, aiming, 400, 300);    // straight above: red half on the left
    PlaceFan(level.placedFans, aiming, 368, 368);  // upright over the same square
    const headless::Picture& picture = Draw();
    EXPECT_TRUE(Looks(picture.At(380, 420), kFanBottom)) << "the later upright fan's bottom half";
    EXPECT_TRUE(Looks(picture.At(420, 380), kFanTop));
}

TEST_F(LevelRender, PlayerIsDrawnOverFansAndTiles) {
    LoadGrid();
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 64, 128);  // an upright fan over the wall tile
    level.player.SetPosition(Vector2(96, 128));   // the box (64, 128, 128, 192) covers both
    const headless::Picture& picture = Draw();
    EXPECT_TRUE(Looks(picture.At(64, 128), kPlayer));
    EXPECT_TRUE(Looks(picture.At(96, 140), kPlayer));
    EXPECT_TRUE(Looks(picture.At(127, 191), kPlayer));
    EXPECT_TRUE(Looks(picture.At(130, 140), kBackground)) << "the player's image ends at its box";
}

TEST_F(LevelRender, LevelWithoutGridOrTableDrawsNothing) {
    // Not loaded: a table but no grid. Nothing of the level is drawn, its player included.
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 100, 100);
    level.player.SetPosition(Vector2(132, 100));
    const headless::Picture& bare = Draw();
    for (auto [x, y] : {std::pair{5, 5}, std::pair{110, 110}, std::pair{140, 150}, std::pair{500, 400}}) {
        EXPECT_TRUE(Looks(bare.At(x, y), kBlack)) << x << "," << y;
    }
    // A grid without a table.
    LoadGrid();
    level.textures.reset();
    level.player.SetPosition(Vector2(132, 100));
    const headless::Picture& noTable = Draw();
    EXPECT_TRUE(Looks(noTable.At(96, 160), kBlack));
    EXPECT_TRUE(Looks(noTable.At(140, 150), kBlack));
    // Unloaded after a game: grid and table gone.
    level.SetTextures(images);
    LoadGrid();
    level.Unload();
    EXPECT_TRUE(Looks(Draw().At(96, 160), kBlack));
}

TEST_F(LevelRender, EmptyImagesDrawNothingOfThemAndDoNotCrash) {
    LoadGrid();
    images[TEXTURE_FAN] = platform::Image();
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 600, 300);
    PlaceFan(level.placedFans, aiming, 700, 300);
    AimFan(level.placedFans, aiming, 800, 300);
    const headless::Picture& withoutFanImage = Draw();
    EXPECT_TRUE(Looks(withoutFanImage.At(610, 310), kBackground));
    EXPECT_TRUE(Looks(withoutFanImage.At(700, 300), kBackground));
    EXPECT_TRUE(Looks(withoutFanImage.At(96, 160), kTile));

    // No player image: nothing of the player, the level still shows.
    level.player.SetPosition(Vector2(500, 500));
    level.player.texture = platform::Image();
    const headless::Picture& withoutPlayerImage = Draw();
    EXPECT_TRUE(Looks(withoutPlayerImage.At(500, 510), kBackground));
    EXPECT_TRUE(Looks(withoutPlayerImage.At(96, 160), kTile));
}

// The level's resources are its player's image, from the path the game gives it.
TEST(LevelResources, CreateResourcesLoadsThePlayersImageOnce) {
    const std::string playerImage = std::string(DRIFTLE_ASSET_DIR) + "/player.png";
    testing_support::OpenScreen();
    Level level;
    const int live = headless::LiveImages();
    level.CreateResources(playerImage);
    EXPECT_FALSE(level.player.texture.Empty());
    EXPECT_EQ(level.player.texture.Width(), 64);
    EXPECT_EQ(headless::LiveImages(), live + 1);
    // Loading the level again puts a new image in the old one's place.
    level.CreateResources(playerImage);
    EXPECT_FALSE(level.player.texture.Empty());
    EXPECT_EQ(headless::LiveImages(), live + 1);
}
