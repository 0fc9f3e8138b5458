// The player: movement, jump curve, box and collision response against hand-worked values; its image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "gameplay/player.h"
#include "platform/headless/headless.h"
#include "tests/test_support.h"

namespace {

// A player in mid-air at a whole-pixel position with no vertical speed.
void PlaceAt(Player& player, float x, float y) {
    // Only the position and the vertical speed change. onGround keeps the 1 of a new Player, and
    // the jump tests count on that: W in the first step after this starts a jump.
    player.SetPosition(Vector2(x, y));
    player.velocity.y = 0.0f;
}

}  // namespace

TEST(PlayerStart, ChosenStartingValues) {
    const Player player;
    // The x of 5 is the walking step: in WalkingKeys below, A takes x from 100 to 95 and D to 105.
    EXPECT_EQ(player.velocity, Vector2(5.0f, 0.0f));
    EXPECT_EQ(player.onGround, 1);
    // Chosen: a W held from the first step starts a jump; a first-step landing counts.
    EXPECT_EQ(player.jumpKeyWasDown, 0);
    EXPECT_EQ(player.groundCheckY, 0.0f);
    EXPECT_TRUE(player.texture.Empty());
}

TEST(PlayerJump, SpeedByCounter) {
    // (1 - (counter / 150)^0.14) * -25, worked out for each counter value.
    struct Case {
        // The counter as the step leaves it. A step adds 5 before the speed is worked out, so each
        // case sets the counter 5 lower.
        float counterAfter;
        float speed;
    };
    // For counter 50: 50 / 150 is 0.3333, to the power 0.14 it is 0.8574, and (1 - 0.8574) * -25
    // gives -3.564. The speed is negative because up is negative y.
    const Case cases[] = {{5, -9.471f},  {10, -7.889f},  {30, -5.044f}, {50, -3.564f},
                          {60, -3.010f}, {100, -1.380f}, {145, -0.118f}};
    for (const Case& c : cases) {
        Player player;
        player.jumpKeyDown = 1;
        player.jumpCounter = c.counterAfter - 5.0f;
        // A counter of 0 means no jump is under way, so only the case that ends at 5 needs a
        // start. The others clear onGround to show that a running jump goes on in the air.
        player.onGround = c.counterAfter == 5.0f ? 1 : 0;  // the first step needs the ground
        // The 3.0 is the speed before the step. It must not come back here, as a running jump
        // replaces it with the curve's speed.
        const float vy = player.AdvanceJump(3.0f);
        EXPECT_EQ(player.jumpCounter, c.counterAfter);
        // The expected speeds are rounded to three places, which can be off by 0.0005; the rest of
        // the margin is for float arithmetic.
        EXPECT_NEAR(vy, c.speed, 0.0006f) << "counter " << c.counterAfter;
        EXPECT_EQ(player.jumpKeyWasDown, 1);
    }
}

TEST(PlayerJump, CounterOf150GivesNegativeZeroAndThenEnds) {
    Player player;
    player.jumpKeyDown = 1;
    player.jumpCounter = 145.0f;
    const float last = player.AdvanceJump(3.0f);
    EXPECT_EQ(last, 0.0f);
    // -0.0 equals 0.0, so the check above passes for both. The sign comes from (1 - 1) * -25, and
    // only signbit can see it.
    EXPECT_TRUE(std::signbit(last));
    // One more step reaches 155: the counter drops to 0 and the speed is left alone.
    EXPECT_EQ(player.AdvanceJump(2.5f), 2.5f);
    EXPECT_EQ(player.jumpCounter, 0.0f);
}

TEST(PlayerJump, NoStartWithoutFreshPressOnGround) {
    struct Case {
        const char* name;
        std::uint8_t wasDown;
        std::uint8_t onGround;
        float expectedCounter;
    };
    const Case cases[] = {
        {"fresh press on the ground", 0, 1, 5.0f},
        {"W held from before", 1, 1, 0.0f},
        {"pressed in the air", 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        Player player;
        player.jumpKeyDown = 1;
        player.jumpKeyWasDown = c.wasDown;
        player.onGround = c.onGround;
        const float vy = player.AdvanceJump(1.5f);
        EXPECT_EQ(player.jumpCounter, c.expectedCounter) << c.name;
        // The case that starts a jump gets the curve's speed, which SpeedByCounter checks. Where
        // no jump starts, the speed passed in must come back untouched.
        if (c.expectedCounter == 0.0f) {
            EXPECT_EQ(vy, 1.5f) << c.name;
        }
    }
}

TEST(PlayerJump, LettingGoMidJumpKeepsTheSpeedWithGravity) {
    Player player;
    PlaceAt(player, 300.0f, 500.0f);
    const KeySet w = testing_support::Keys({KEY_W});
    // Ten steps of 5 bring the counter to 50. Only the first of them needs the ground and a fresh
    // press.
    for (int step = 0; step < 10; ++step) {
        player.MoveFromKeys(w);
    }
    EXPECT_EQ(player.jumpCounter, 50.0f);
    EXPECT_NEAR(player.velocity.y, -3.564f, 0.0006f);

    const KeySet none{};
    player.MoveFromKeys(none);
    EXPECT_EQ(player.jumpCounter, 0.0f);
    // Letting go ends the curve but not the rise: the last curve speed stays and gravity adds 0.5
    // a step, so -3.564 becomes -3.064 and then -2.564.
    EXPECT_NEAR(player.velocity.y, -3.064f, 0.0006f);
    player.MoveFromKeys(none);
    EXPECT_NEAR(player.velocity.y, -2.564f, 0.0006f);
}

TEST(PlayerJump, HoldingWThroughTheWholeJumpAndAfterLanding) {
    Player player;
    PlaceAt(player, 300.0f, 500.0f);
    const KeySet w = testing_support::Keys({KEY_W});
    // 30 steps of 5 end exactly at 150, the last counter value that still takes its speed from the
    // curve.
    for (int step = 1; step <= 30; ++step) {
        player.MoveFromKeys(w);
        EXPECT_EQ(player.jumpCounter, 5.0f * step);
    }
    EXPECT_EQ(player.velocity.y, 0.0f);  // the curve's end, counter 150
    player.MoveFromKeys(w);              // 155: back to 0, gravity alone
    EXPECT_EQ(player.jumpCounter, 0.0f);
    EXPECT_EQ(player.velocity.y, 0.5f);

    // Landed with W still held: no second jump.
    player.onGround = 1;
    player.MoveFromKeys(w);
    EXPECT_EQ(player.jumpCounter, 0.0f);
    // With no jump started, gravity adds its 0.5 to the 0.5 left by the step before.
    EXPECT_EQ(player.velocity.y, 1.0f);

    // Let go for one step, press again: a new jump.
    player.MoveFromKeys(KeySet{});
    // Nothing in this test calls Collide, so the landing is set by hand before the press that
    // needs it.
    player.onGround = 1;
    player.MoveFromKeys(w);
    EXPECT_EQ(player.jumpCounter, 5.0f);
    EXPECT_NEAR(player.velocity.y, -9.471f, 0.0006f);
}

TEST(PlayerMove, WalkingKeys) {
    struct Case {
        const char* name;
        KeySet keys;
        float x;
    };
    const Case cases[] = {
        {"no key", testing_support::Keys({}), 100.0f},
        {"A", testing_support::Keys({KEY_A}), 95.0f},
        {"D", testing_support::Keys({KEY_D}), 105.0f},
        {"A and D cancel", testing_support::Keys({KEY_A, KEY_D}), 100.0f},
    };
    for (const Case& c : cases) {
        Player player;
        PlaceAt(player, 100.0f, 200.0f);
        player.MoveFromKeys(c.keys);
        // Only x is compared: gravity acts on y in the same step.
        EXPECT_EQ(player.position.x, c.x) << c.name;
        EXPECT_EQ(player.previousPosition, Vector2(100.0f, 200.0f)) << c.name;
    }
}

TEST(PlayerMove, VerticalPositionRoundsToWholePixels) {
    struct Case {
        // Worked for the negative values: -1.6 + 0.5 is -1.1, cut to -1, while -1.2 + 0.5 is -0.7,
        // cut to 0. A floor would give -2 and -1 instead.
        float yBeforeRounding;
        float y;
    };
    // trunc(y + 0.5): half up for non-negative values, everything in (-1.5, 0.5) to 0.
    const Case cases[] = {{10.5f, 11.0f}, {10.4f, 10.0f}, {-1.2f, 0.0f}, {-1.6f, -1.0f},
                          {0.49f, 0.0f},  {-0.5f, 0.0f},  {-2.5f, -2.0f}};
    for (const Case& c : cases) {
        Player player;
        player.SetPosition(Vector2(100.0f, c.yBeforeRounding));
        player.velocity.y = -0.5f;  // gravity brings it to 0: the move adds nothing
        player.MoveFromKeys(KeySet{});
        EXPECT_EQ(player.position.y, c.y) << c.yBeforeRounding;
        // The box must follow the rounded position, not the one before rounding.
        EXPECT_EQ(player.rect.top, static_cast<int>(c.y));
    }
}

TEST(PlayerBox, RectangleOfAPosition) {
    struct Case {
        // The position is the top middle of a 64 by 64 box: left is x - 32, right x + 32, bottom y
        // + 64. For x = 100.7 the edges 68.7 and 132.7 are cut to 68 and 132.
        float x, y;
        Rect box;
    };
    const Case cases[] = {
        {100.0f, 200.0f, {68, 200, 132, 264}},
        {0.0f, 0.0f, {-32, 0, 32, 64}},
        {32.0f, 704.0f, {0, 704, 64, 768}},
        {100.7f, 200.2f, {68, 200, 132, 264}},  // each edge truncated on its own
    };
    for (const Case& c : cases) {
        Player player;
        player.SetPosition(Vector2(c.x, c.y));
        const Rect r = player.GetRect();
        EXPECT_EQ(r.left, c.box.left) << c.x << "," << c.y;
        EXPECT_EQ(r.top, c.box.top);
        EXPECT_EQ(r.right, c.box.right);
        EXPECT_EQ(r.bottom, c.box.bottom);
    }
}

TEST(PlayerCollide, ResolvesAlongTheSmallerPush) {
    struct Case {
        const char* name;
        // The signed way out of the tile on each axis. Collide applies only the component of
        // smaller size, so {-64, -4} moves the player up by 4 and leaves x alone. If either
        // component is 0, nothing moves.
        Vector2 push;
        float groundCheckY;
        Vector2 position;
        std::uint8_t onGround;
    };
    // The player starts at (100, 200) with onGround clear; the tile's top is 260.
    const Case cases[] = {
        {"no overlap", {0, 0}, 300.0f, {100, 200}, 0},
        {"one zero component", {-5, 0}, 300.0f, {100, 200}, 0},
        {"tie goes horizontal", {-1, -1}, 0.0f, {99, 200}, 0},
        {"horizontal", {-5, -64}, 0.0f, {95, 200}, 0},
        {"vertical landing", {-64, -4}, 260.0f, {100, 196}, 1},
        {"vertical from below", {-64, 3}, 261.0f, {100, 203}, 0},
    };
    for (const Case& c : cases) {
        Player player;
        player.SetPosition(Vector2(100.0f, 200.0f));
        // A new Player starts on the ground, so without this the landing case would pass even if
        // Collide never set the flag.
        player.onGround = 0;
        player.groundCheckY = c.groundCheckY;
        // One tile serves all the cases, as the push is given by hand and not worked out from it.
        // Its top matters for landing: a groundCheckY of 260, level with it, lands.
        const Rect tile{64, 260, 128, 324};
        player.Collide(tile, c.push);
        EXPECT_EQ(player.position, c.position) << c.name;
        EXPECT_EQ(player.onGround, c.onGround) << c.name;
        EXPECT_EQ(player.rect.top, static_cast<int>(c.position.y)) << c.name;
        // Always the box's top afterwards, even when nothing moved.
        EXPECT_EQ(player.groundCheckY, c.position.y) << c.name;
    }
}

TEST(PlayerStep, EndFrameAndStopIfStill) {
    Player player;
    player.SetPosition(Vector2(100.0f, 200.0f));
    player.EndFrame();
    // EndFrame stores the bottom of the box, 200 + 64, where Collide leaves its top. The two must
    // not be confused, since Collide reads this value when it decides on a landing.
    EXPECT_EQ(player.groundCheckY, 264.0f);

    player.previousPosition = Vector2(100.0f, 200.0f);
    player.velocity.y = 3.5f;
    player.StopIfStill();
    EXPECT_EQ(player.velocity.y, 0.0f);

    // A difference of one pixel in y alone counts as movement, so the speed must survive.
    player.previousPosition.y = 199.0f;
    player.velocity.y = 3.5f;
    player.StopIfStill();
    EXPECT_EQ(player.velocity.y, 3.5f);
}

// The player's own image, "player.png" of the game's assets.
class PlayerImage : public ::testing::Test {
protected:
    const std::string playerImage = std::string(DRIFTLE_ASSET_DIR) + "/player.png";

    void SetUp() override { testing_support::OpenScreen(); }
};

TEST_F(PlayerImage, CreateResourcesLoadsPlayerPngAndAReloadGivesTheOldOneBack) {
    Player player;
    // Counted before the load, so images held elsewhere do not matter: the checks look only at the
    // difference.
    const int live = headless::LiveImages();
    player.CreateResources(playerImage);
    ASSERT_FALSE(player.texture.Empty());
    EXPECT_EQ(player.texture.Width(), 64);
    EXPECT_EQ(player.texture.Height(), 64);
    EXPECT_EQ(headless::LiveImages(), live + 1);
    // A reload that kept the old image would raise the count by one each round, to live + 2 after
    // the first.
    for (int reload = 0; reload < 3; ++reload) {
        player.CreateResources(playerImage);
        EXPECT_FALSE(player.texture.Empty()) << reload;
        EXPECT_EQ(headless::LiveImages(), live + 1) << reload;
    }

    // The asset's own picture, its top middle on the position.
    player.SetPosition(Vector2(300, 200));
    // A copy of the pixels, so that drawing the second frame cannot change the first.
    const std::vector<std::uint32_t> drawn =
        testing_support::DrawFrame([&player] { player.Render(); }).pixels;
    // The reference picture is drawn straight from the file. DrawImage takes the top left corner,
    // so the player's x of 300 becomes 300 - 32 = 268.
    const platform::Image asset = platform::LoadImage(playerImage);
    const std::vector<std::uint32_t> expected =
        testing_support::DrawFrame([&asset] { platform::DrawImage(asset, Vector2(268, 200)); }).pixels;
    EXPECT_TRUE(drawn == expected);
    // Two entirely black frames would also be equal, so at least one pixel must differ from the
    // background.
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](std::uint32_t p) { return p != BLACK; }))
        << "the image shows";
}

TEST_F(PlayerImage, WithoutPlayerPngThePlayerHasNoImageAndKeepsNoneOfTheOld) {
    Player player;
    player.CreateResources(playerImage);
    ASSERT_FALSE(player.texture.Empty());
    // This count includes the player's loaded image, so giving it back must lower it by one.
    const int live = headless::LiveImages();
    // Writing a file there makes the folder exist, so what is missing is player.png alone and not
    // its folder.
    const std::string elsewhere =
        std::filesystem::path(testing_support::WriteTempFile("no-player/.keep", "")).parent_path().string();
    player.CreateResources(elsewhere + "/player.png");
    EXPECT_TRUE(player.texture.Empty());
    EXPECT_EQ(headless::LiveImages(), live - 1);
}

TEST(PlayerRender, WithoutAnImageNothingIsDrawn) {
    Player player;
    player.SetPosition(Vector2(300, 200));
    const headless::Picture& picture = testing_support::DrawFrame([&player] { player.Render(); });
    EXPECT_TRUE(std::all_of(picture.pixels.begin(), picture.pixels.end(),
                            [](std::uint32_t p) { return p == BLACK; }));
}
