// Drawing a level on the headless device: background, tiles, upright and turned fans, the player.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "level/level.h"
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

// The test images, made once: a full-size background, solid tiles, a fan whose top half is red and
// bottom half blue (so a turn shows), and a magenta player.
struct Images {
    TextureTable table{};
    IDirect3DTexture9* player = nullptr;
};

const Images& TestImages() {
    static const Images images = [] {
        IDirect3DDevice9* device = testing_support::TestDevice();
        Images made;
        auto solid = [](std::uint32_t colour) { return [colour](int, int) { return colour; }; };
        made.table[TEXTURE_BACKGROUND] =
            png_fixture::LoadPng(device, "render_bg.png", 1024, 768, solid(kBackground));
        made.table[TEXTURE_TILE] = png_fixture::LoadPng(device, "render_tile.png", 64, 64, solid(kTile));
        made.table[TEXTURE_FLAG] = png_fixture::LoadPng(device, "render_flag.png", 64, 64, solid(kFlag));
        made.table[TEXTURE_FAN] = png_fixture::LoadPng(
            device, "render_fan.png", 64, 64, [](int, int y) { return y < 32 ? kFanTop : kFanBottom; });
        made.player = png_fixture::LoadPng(device, "render_player.png", 64, 64, solid(kPlayer));
        return made;
    }();
    return images;
}

bool Looks(std::uint32_t pixel, std::uint32_t expected) {
    using testing_support::Blue;
    using testing_support::Green;
    using testing_support::Red;
    return std::abs(Red(pixel) - Red(expected)) <= 8 && std::abs(Green(pixel) - Green(expected)) <= 8 &&
           std::abs(Blue(pixel) - Blue(expected)) <= 8;
}

// A loaded level drawn by its own sprite, the player with its own sprite and the magenta image.
class LevelRender : public ::testing::Test {
protected:
    Level level;

    void SetUp() override {
        ASSERT_NE(testing_support::TestDevice(), nullptr);
        const Images& images = TestImages();
        ASSERT_NE(images.table[TEXTURE_FAN], nullptr);
        level.SetTextures(images.table);
        D3DXCreateSprite(testing_support::TestDevice(), &level.sprite);
        D3DXCreateSprite(testing_support::TestDevice(), &level.player.sprite);
        level.player.texture = images.player;
        // Keep the player off the probes unless a test moves it.
        level.player.SetPosition(D3DXVECTOR3(992, 704, 0));
    }

    void TearDown() override {
        if (level.sprite != nullptr) {
            level.sprite->Release();
            level.sprite = nullptr;
        }
        if (level.player.sprite != nullptr) {
            level.player.sprite->Release();
            level.player.sprite = nullptr;
        }
    }

    // Row 2: "#", " ", "z", "y", "x" in columns 1 to 5; every other cell is empty.
    void LoadGrid() {
        const std::string row2 = " # zyx          ";
        level.grid = std::make_unique<Grid>();
        for (int r = 0; r < 12; ++r) {
            for (int c = 0; c < 16; ++c) {
                (*level.grid)[r][c] =
                    level.TileFromChar(static_cast<std::int16_t>(64 * c), static_cast<std::int16_t>(64 * r),
                                       r == 2 ? row2[c] : ' ');
            }
        }
        level.player.SetPosition(D3DXVECTOR3(992, 704, 0));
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
    PlaceFan(level.placedFans, aiming, 64, 128);        // an upright fan over the wall tile
    level.player.SetPosition(D3DXVECTOR3(96, 128, 0));  // the box (64, 128, 128, 192) covers both
    const headless::Picture& picture = Draw();
    EXPECT_TRUE(Looks(picture.At(64, 128), kPlayer));
    EXPECT_TRUE(Looks(picture.At(96, 140), kPlayer));
    EXPECT_TRUE(Looks(picture.At(127, 191), kPlayer));
    EXPECT_TRUE(Looks(picture.At(130, 140), kBackground)) << "the player's image ends at its box";
}

TEST_F(LevelRender, LevelWithoutGridOrTableDrawsNothing) {
    // Not loaded: no grid.
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 100, 100);
    level.player.SetPosition(D3DXVECTOR3(132, 100, 0));
    const headless::Picture& bare = Draw();
    for (auto [x, y] : {std::pair{5, 5}, std::pair{110, 110}, std::pair{500, 400}}) {
        EXPECT_TRUE(Looks(bare.At(x, y), kBlack)) << x << "," << y;
    }
    // Unloaded after a game: grid and table gone.
    LoadGrid();
    level.Unload();
    EXPECT_TRUE(Looks(Draw().At(96, 160), kBlack));
}

TEST_F(LevelRender, MissingSpriteOrImagesDrawNothingOfThemAndDoNotCrash) {
    LoadGrid();
    TextureTable noFan = TestImages().table;
    noFan[TEXTURE_FAN] = nullptr;
    level.SetTextures(noFan);
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 600, 300);
    PlaceFan(level.placedFans, aiming, 700, 300);
    AimFan(level.placedFans, aiming, 800, 300);
    const headless::Picture& withoutFanImage = Draw();
    EXPECT_TRUE(Looks(withoutFanImage.At(610, 310), kBackground));
    EXPECT_TRUE(Looks(withoutFanImage.At(96, 160), kTile));

    // No level sprite: the level draws nothing, the player with its own sprite still shows.
    level.sprite->Release();
    level.sprite = nullptr;
    level.player.SetPosition(D3DXVECTOR3(500, 500, 0));
    const headless::Picture& withoutSprite = Draw();
    EXPECT_TRUE(Looks(withoutSprite.At(5, 5), kBlack));
    EXPECT_TRUE(Looks(withoutSprite.At(500, 510), kPlayer));

    // No player image or sprite: nothing of the player.
    level.player.texture = nullptr;
    EXPECT_TRUE(Looks(Draw().At(500, 510), kBlack));
    level.player.texture = TestImages().player;
    level.player.sprite->Release();
    level.player.sprite = nullptr;
    EXPECT_TRUE(Looks(Draw().At(500, 510), kBlack));
}

TEST(LevelResources, CreateResourcesMakesTheLevelAndPlayerSprites) {
    Level level;
    EXPECT_EQ(level.CreateResources(testing_support::TestDevice()), S_OK);
    EXPECT_NE(level.sprite, nullptr);
    EXPECT_NE(level.player.sprite, nullptr);
    // Loading the level again makes new ones in their place.
    EXPECT_EQ(level.CreateResources(testing_support::TestDevice()), S_OK);
    EXPECT_NE(level.sprite, nullptr);
    EXPECT_NE(level.player.sprite, nullptr);
}
