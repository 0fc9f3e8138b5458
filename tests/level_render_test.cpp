// Drawing a level on the headless screen: background, tiles, upright and turned fans, the player.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "level/level.h"
#include "platform/headless/headless.h"
#include "tests/level_fixture.h"
#include "tests/png_fixture.h"
#include "tests/test_support.h"
#include "ui/countdown_timer.h"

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
        return testing_support::DrawFrame([this] { Render(level); });
    }
    // As the game draws it: the walls one can pass through tinted while passableShown.
    void Render(const Level& drawn) const {
        drawn.DrawMovingPart(drawn.DrawStillPart(nullptr, passableShown));
    }

    bool passableShown = false;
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

// While the player asks to see them, the walls one can pass through are tinted as the editor tints
// them, over the wall they look like; nothing else changes.
TEST_F(LevelRender, PassableWallsAreTintedOnlyWhileShown) {
    LoadGrid();
    // The tint, alpha-blended over the wall's colour.
    const auto over = [](std::uint32_t under) {
        const std::uint32_t alpha = PASSABLE_TINT >> 24;
        std::uint32_t blended = 0xFF000000u;
        for (const int shift : {0, 8, 16}) {
            const std::uint32_t tint = (PASSABLE_TINT >> shift) & 0xFFu;
            const std::uint32_t base = (under >> shift) & 0xFFu;
            blended |= ((tint * alpha + base * (255 - alpha)) / 255) << shift;
        }
        return blended;
    };
    struct Probe {
        const char* name;
        int x, y;
        std::uint32_t hidden;
        std::uint32_t shown;
    };
    const Probe probes[] = {
        {"the passable wall", 192 + 32, 128 + 32, kTile, over(kTile)},
        {"its top-left pixel", 192, 128, kTile, over(kTile)},
        {"its bottom-right pixel", 255, 191, kTile, over(kTile)},
        {"the wall beside it", 64 + 32, 128 + 32, kTile, kTile},
        {"the empty cell between", 128 + 32, 128 + 32, kBackground, kBackground},
        {"the flag after it", 256 + 32, 128 + 32, kFlag, kFlag},
    };
    for (const bool shown : {false, true, false}) {
        passableShown = shown;
        const headless::Picture& picture = Draw();
        for (const Probe& p : probes) {
            EXPECT_TRUE(Looks(picture.At(p.x, p.y), shown ? p.shown : p.hidden))
                << p.name << (shown ? ", shown" : ", hidden") << ": " << std::hex << picture.At(p.x, p.y);
        }
    }
}

// Waiting for its aim, a fan stands upright, centred on the click as it will be once aimed.
TEST_F(LevelRender, UnaimedFanStandsUprightCentredOnTheClick) {
    LoadGrid();
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 600, 300);
    const headless::Picture& picture = Draw();
    EXPECT_TRUE(Looks(picture.At(600, 290), kFanTop)) << "the red top half above the click";
    EXPECT_TRUE(Looks(picture.At(625, 275), kFanTop));
    EXPECT_TRUE(Looks(picture.At(575, 275), kFanTop)) << "on both sides: not turned";
    EXPECT_TRUE(Looks(picture.At(610, 320), kFanBottom));
    EXPECT_TRUE(Looks(picture.At(563, 290), kBackground)) << "nothing left of the image";
    EXPECT_TRUE(Looks(picture.At(600, 263), kBackground)) << "nothing above it";
    EXPECT_TRUE(Looks(picture.At(645, 345), kBackground)) << "not hanging from the click as its corner";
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
    EXPECT_TRUE(Looks(picture.At(710, 490), kFanTop)) << std::hex << picture.At(710, 490);
    EXPECT_TRUE(Looks(picture.At(710, 520), kFanBottom));
    EXPECT_TRUE(Looks(picture.At(680, 485), kFanTop)) << "and not turned";
}

TEST_F(LevelRender, LaterFansCoverEarlierOnes) {
    LoadGrid();
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 400, 400);
    AimFan(level.placedFans, aiming, 400, 300);    // straight above: red half on the left
    PlaceFan(level.placedFans, aiming, 400, 400);  // upright over the same square
    const headless::Picture& picture = Draw();
    EXPECT_TRUE(Looks(picture.At(380, 420), kFanBottom)) << "the later upright fan's bottom half";
    EXPECT_TRUE(Looks(picture.At(420, 380), kFanTop));
}

TEST_F(LevelRender, PlayerIsDrawnOverFansAndTiles) {
    LoadGrid();
    bool aiming = false;
    PlaceFan(level.placedFans, aiming, 96, 160);  // an upright fan over the wall tile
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

namespace {

// Images with see-through parts, so that what lies under each drawing, the frame's alpha
// included, shows in the picture: a background whose every third pixel is half clear and whose
// bottom rows are clear, a tile whose alpha falls from left to right, and a round fan with a
// half-clear rim and two coloured halves.
std::uint32_t BackgroundPixel(int x, int y) {
    if (y >= 700) {
        return 0x00000000;
    }
    const std::uint32_t colour =
        0x00102030u + (static_cast<std::uint32_t>(x % 200) << 16) + static_cast<std::uint32_t>(y % 150);
    return colour | ((x + y) % 3 == 0 ? 0x80000000u : 0xFF000000u);
}
std::uint32_t TilePixel(int x, int) {
    return 0x0000C000u | (static_cast<std::uint32_t>(255 - 3 * x) << 24);
}
std::uint32_t FanPixel(int x, int y) {
    const int dx = 2 * x - 63, dy = 2 * y - 63;
    const int r2 = dx * dx + dy * dy;
    if (r2 > 62 * 62) {
        return 0x00000000;
    }
    const std::uint32_t alpha = r2 > 50 * 50 ? 0x60000000u : 0xFF000000u;
    return alpha | (y < 32 ? 0x00FF2000u : 0x000030FFu) | static_cast<std::uint32_t>(x);
}

// A level drawn over its still picture, with the see-through images.
class StillPicture : public LevelRender {
protected:
    void SetUp() override {
        LevelRender::SetUp();
        LoadSeeThrough(0x0000C000u);
        level.SetTextures(images);
        LoadGrid();
        level.player.SetPosition(Vector2(520, 330));  // among the fans
    }

    void LoadSeeThrough(std::uint32_t tileTint) {
        using png_fixture::WritePng;
        images[TEXTURE_BACKGROUND] =
            platform::LoadImage(WritePng("still_bg.png", 1024, 768, BackgroundPixel));
        images[TEXTURE_TILE] =
            platform::LoadImage(WritePng("still_tile.png", 64, 64, [tileTint](int x, int y) {
                return (TilePixel(x, y) & 0xFF000000u) | tileTint;
            }));
        images[TEXTURE_FAN] = platform::LoadImage(WritePng("still_fan.png", 64, 64, FanPixel));
        level.player.texture = level_fixture::SolidImage("still_player.png", 64, 64, kPlayer);
    }

    void PlaceAndAim(int x, int y, int aimX, int aimY) {
        PlaceFan(level.placedFans, aiming, x, y);
        AimFan(level.placedFans, aiming, aimX, aimY);
    }

    // Draws the level over its picture, then a copy of it (which composes a picture of its own,
    // here refused as on a renderer without layers, so that everything is drawn anew); empty when
    // both frames are the same to the last bit, else where they first differ.
    std::string DifferenceFromDrawingAnew() {
        const std::vector<std::uint32_t> withPicture = Draw().pixels;
        Level copy = level;
        if (copy.picture.Compositions() != 0) {
            return "a copy shares its source's picture";
        }
        headless::RefuseLayers(true);
        const std::vector<std::uint32_t> drawnAnew =
            testing_support::DrawFrame([this, &copy] { Render(copy); }).pixels;
        headless::RefuseLayers(false);
        if (withPicture.size() != drawnAnew.size()) {
            return "frames of different sizes";
        }
        for (std::size_t i = 0; i < withPicture.size(); ++i) {
            if (withPicture[i] != drawnAnew[i]) {
                std::ostringstream out;
                out << "first differs at (" << i % 1024 << ", " << i / 1024 << "): " << std::hex
                    << withPicture[i] << " instead of " << drawnAnew[i];
                return out.str();
            }
        }
        return "";
    }

    bool aiming = false;
};

}  // namespace

// Every frame drawn over the level's still picture is the very frame drawing everything anew
// gives (alpha and all), whatever the player and the game change between frames; and the picture
// is composed again only when what it shows changed, not when fans are placed or aimed.
TEST_F(StillPicture, DrawsWhatDrawingEverythingAnewDraws) {
    CountdownTimer timer(LEVEL_SECONDS);
    struct Step {
        const char* name;
        std::function<void()> change;
        bool composes;
    };
    const Step steps[] = {
        {"the first frame, no fans", [] {}, true},
        {"the same again", [] {}, false},
        {"a fan placed, waiting for its aim", [&] { PlaceFan(level.placedFans, aiming, 480, 300); }, false},
        {"that fan aimed", [&] { AimFan(level.placedFans, aiming, 400, 250); }, false},
        {"forty fans over one another, each at its own angle",
         [&] {
             for (int i = 0; i < 40; ++i) {
                 const double a = i * 2.399963;
                 PlaceAndAim(500 + i % 7, 320 - i % 5, 500 + static_cast<int>(std::lround(90 * std::cos(a))),
                             320 + static_cast<int>(std::lround(90 * std::sin(a))));
             }
         },
         false},
        {"fans over every edge, aimed and one not",
         [&] {
             PlaceAndAim(-20, 400, 0, 300);
             PlaceAndAim(1030, 5, 900, 100);
             PlaceAndAim(300, -30, 200, 0);
             PlaceAndAim(700, 870, 800, 800);
             PlaceFan(level.placedFans, aiming, 1000, 850);
         },
         false},
        {"that last fan aimed", [&] { AimFan(level.placedFans, aiming, 1100, 700); }, false},
        {"a fan among the aimed ones waiting again", [&] { level.placedFans[10].aimed = false; }, true},
        {"and aimed again", [&] { level.placedFans[10].aimed = true; }, false},
        {"a fan turned where it stands", [&] { level.placedFans[3].angle += 0.5f; }, true},
        {"a fan moved", [&] { level.placedFans[7].position.x += 3.0f; }, true},
        {"a tile tinted", [&] { (*level.grid)[2][1].color = Color(0xFF8080FF); }, true},
        {"the walls one can pass shown", [&] { passableShown = true; }, true},
        {"a fan aimed over them", [&] { PlaceAndAim(224, 160, 300, 100); }, false},
        {"a wall that one can pass made solid", [&] { (*level.grid)[2][3].passable = false; }, true},
        {"the walls one can pass hidden again", [&] { passableShown = false; }, true},
        {"a tile hidden", [&] { (*level.grid)[2][3].hidden = true; }, true},
        {"the images loaded anew in their slots", [&] { LoadSeeThrough(0x00C03000u); }, true},
        {"the level restarted", [&] { level.Reset(timer); }, true},
        {"a fan in the restarted level", [&] { PlaceAndAim(200, 200, 250, 260); }, false},
        {"fans changed while the window was minimised",
         [&] {
             headless::SetShown(false);
             level.placedFans.clear();
             Draw();
             PlaceAndAim(300, 200, 250, 260);
             Draw();
             headless::SetShown(true);
         },
         true},
        {"the next level's cells",
         [&] {
             level_fixture::Rows rows;
             rows[5] = "####  ##z  y";
             rows[11] = "################";
             level_fixture::FillGrid(level, rows);
             level.placedFans.clear();
         },
         true},
        {"unloaded and loaded again",
         [&] {
             level.Unload();
             level.SetTextures(images);
             LoadGrid();
         },
         true},
    };
    for (const Step& step : steps) {
        step.change();
        const int before = level.picture.Compositions();
        EXPECT_EQ(DifferenceFromDrawingAnew(), "") << step.name;
        EXPECT_EQ(level.picture.Compositions() > before, step.composes) << step.name;
    }
}

// A renderer made again took the picture's pixels along: the level composes it again, and never
// shows what the old renderer left. In a process of its own, as the renderer is the process's.
TEST_F(StillPicture, ComposedAgainForANewRenderer) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PlaceAndAim(500, 300, 420, 260);
            const std::string first = DifferenceFromDrawingAnew();
            platform::DestroyRenderer();
            const bool made = platform::CreateRenderer(platform::RendererKind::Accelerated);
            LoadSeeThrough(0x00C03000u);
            PlaceAndAim(600, 600, 500, 500);
            const int before = level.picture.Compositions();
            const std::string after = DifferenceFromDrawingAnew();
            std::fprintf(stderr, "made=%d first=[%s] after=[%s] composed=%d\n", made, first.c_str(),
                         after.c_str(), level.picture.Compositions() - before);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "made=1 first=\\[\\] after=\\[\\] composed=1");
}
