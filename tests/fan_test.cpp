// Placing and aiming fans: angles, strength, the air column's corners and the empty-array click.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "gameplay/fan.h"
#include "tests/fan_fixture.h"

// Checks the two clicks that make a fan and the geometry that follows from them. PlaceFan appends
// a fan and sets the aiming flag; AimFan turns the newest fan towards the second click and clears
// the flag, so a finished fan needs both calls in that order. The direction is half the distance
// long, at most 100, and the column reaches 500 each way along the aim and 30 to either side. The
// y axis points down, so an aim above the fan has a negative y.
TEST(FanPlace, AppendsAnUnaimedFanAtTheClick) {
    std::vector<Fan> fans;
    bool aiming = false;
    PlaceFan(fans, aiming, 120, 340);
    ASSERT_EQ(fans.size(), 1u);
    EXPECT_TRUE(aiming);
    EXPECT_EQ(fans[0].aimed, 0);
    EXPECT_EQ(fans[0].GetPosition(), Vector2(120.0f, 340.0f));
    EXPECT_EQ(fans[0].GetDirection(), Vector2(0.0f, 0.0f));
    EXPECT_EQ(fans[0].GetAngle(), 0.0f);
    // Corners around the click: a zero direction gives the vertical column.
    for (const Vector2& corner : fans[0].GetCorners()) {
        // Absolute offsets leave the corner order open; the cyclic order has tests of its own
        // further down.
        EXPECT_NEAR(std::fabs(corner.x - 120.0f), 30.0f, 0.001f);
        EXPECT_NEAR(std::fabs(corner.y - 340.0f), 500.0f, 0.001f);
    }
}

TEST(FanAim, AnglesDirectionsAndStrength) {
    struct Case {
        const char* name;
        int aimX, aimY;  // the fan stands at (100, 100)
        float angle;
        float dirX, dirY;
    };
    // strength = min(distance, 200) / 2; direction = (cos, sin)(angle) * strength.
    const Case cases[] = {
        {"right, distance 300 capped to 200", 400, 100, 0.0f, 100.0f, 0.0f},
        {"straight above", 100, 50, 4.7123889f, 0.0f, -25.0f},
        {"straight below", 100, 150, 1.5707963f, 0.0f, 25.0f},
        {"left: slope 0 plus pi", 60, 100, 3.1415926f, -20.0f, 0.0f},
        {"on the fan itself", 100, 100, 0.0f, 0.0f, 0.0f},
        {"right and below, 3-4-5", 130, 140, 0.92729522f, 15.0f, 20.0f},
        {"left and above, 3-4-5", 70, 60, 4.0688877f, -15.0f, -20.0f},
    };
    // Traced for the aim (130, 140): the offset is (30, 40), the distance 50 and the strength 25,
    // so the direction is (15, 20). For (70, 60) the slope is the same 4/3, and pi is added
    // because the aim lies to the left: 0.9273 + 3.1416 = 4.0689.
    for (const Case& c : cases) {
        const Fan fan = PlacedAndAimed(100, 100, c.aimX, c.aimY);
        EXPECT_EQ(fan.aimed, 1) << c.name;
        EXPECT_NEAR(fan.GetAngle(), c.angle, 1e-6f) << c.name;
        EXPECT_NEAR(fan.GetDirection().x, c.dirX, 1e-4f) << c.name;
        EXPECT_NEAR(fan.GetDirection().y, c.dirY, 1e-4f) << c.name;
        EXPECT_EQ(fan.GetPosition(), Vector2(100.0f, 100.0f)) << c.name;
    }
}

TEST(FanAim, AngleIsTheSinglePrecisionValue) {
    EXPECT_EQ(PlacedAndAimed(100, 100, 100, 50).GetAngle(), static_cast<float>(4.7123889));
    EXPECT_EQ(PlacedAndAimed(100, 100, 100, 150).GetAngle(), static_cast<float>(1.5707963));
    // The float nearest 3.1415926 is about 3.1415925, one step below the float nearest to pi,
    // 3.1415927. A more exact pi in the angle code would fail here, though it would pass the 1e-6
    // tolerance of the table above.
    EXPECT_EQ(PlacedAndAimed(100, 100, 60, 100).GetAngle(), static_cast<float>(3.1415926));
}

TEST(FanColumn, CornersOfAimedColumns) {
    struct Case {
        const char* name;
        int aimX, aimY;
        float minX, maxX, minY, maxY;
    };
    // A 1000 by 60 rectangle centred on the fan at (100, 100), along the aim.
    const Case cases[] = {
        {"horizontal", 400, 100, -400.0f, 600.0f, 70.0f, 130.0f},
        {"vertical", 100, 50, 70.0f, 130.0f, -400.0f, 600.0f},
        {"horizontal, aimed left", 60, 100, -400.0f, 600.0f, 70.0f, 130.0f},
    };
    for (const Case& c : cases) {
        const auto corners = PlacedAndAimed(100, 100, c.aimX, c.aimY).GetCorners();
        // The extremes start from a real corner, not from 0: a smallest y of 70 would otherwise
        // come out as 0.
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const Vector2& p : corners) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        EXPECT_NEAR(minX, c.minX, 0.001f) << c.name;
        EXPECT_NEAR(maxX, c.maxX, 0.001f) << c.name;
        EXPECT_NEAR(minY, c.minY, 0.001f) << c.name;
        EXPECT_NEAR(maxY, c.maxY, 0.001f) << c.name;
    }
}

TEST(FanColumn, CornersAreInCyclicOrder) {
    // Horizontal aim: + axis + normal, - axis + normal, - axis - normal, + axis - normal.
    const auto c = PlacedAndAimed(100, 100, 400, 100).GetCorners();
    // With the axis (1, 0) and the normal (0, 1), the first corner is (100 + 500, 100 + 30) =
    // (600, 130). Neighbours in the array share an edge, so going through it in order walks round
    // the outline; swapping two neighbours would make the outline cross itself.
    const float expected[4][2] = {{600, 130}, {-400, 130}, {-400, 70}, {600, 70}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(c[k].x, expected[k][0], 0.001f) << k;
        EXPECT_NEAR(c[k].y, expected[k][1], 0.001f) << k;
    }
}

TEST(FanColumn, EveryPlacedFanStandsInAColumnAroundItsOwnClick) {
    // Placed one after another, so the list's growth copies the earlier fans along the way.
    std::vector<Fan> fans;
    bool aiming = false;
    // Clicks at the origin and at negative coordinates are included, so a position that was
    // clamped or left at zero would show.
    const int clicks[][2] = {{120, 340}, {0, 0}, {1000, 20}, {512, 767}, {-40, 900}};
    for (const auto& click : clicks) {
        // Aiming is already true from the second call on, and a fan must still be added each time.
        PlaceFan(fans, aiming, click[0], click[1]);
    }
    ASSERT_EQ(fans.size(), std::size(clicks));
    for (std::size_t i = 0; i < fans.size(); ++i) {
        const float x = static_cast<float>(clicks[i][0]);
        const float y = static_cast<float>(clicks[i][1]);
        // Unaimed, the column is upright: the zero direction reads as straight down.
        const float expected[4][2] = {
            {x - 30, y + 500}, {x - 30, y - 500}, {x + 30, y - 500}, {x + 30, y + 500}};
        // Here the axis is (0, 1) and the normal (-1, 0), so the first corner lies 30 to the left
        // and 500 below the click.
        const auto corners = fans[i].GetCorners();
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(corners[k].x, expected[k][0], 0.001f) << "fan " << i << " corner " << k;
            EXPECT_NEAR(corners[k].y, expected[k][1], 0.001f) << "fan " << i << " corner " << k;
        }
    }
}

TEST(FanCopy, ACopyKeepsItsSourcesCorners) {
    // Moved and aimed without recomputing: the corners still stand around the old point.
    Fan fan;
    fan.SetPosition(100.0f, 100.0f);
    fan.ComputeCorners();
    const std::array<Vector2, 4> computed = fan.GetCorners();
    // Neither setter may touch the stored corners. A copy that recomputed them would stand around
    // (300, 200) and differ from the saved ones.
    fan.SetPosition(300.0f, 200.0f);
    fan.SetDirection(10.0f, 0.0f);

    const Fan copy(fan);
    // Built empty and then assigned, so that copy assignment is tested as well as the copy
    // constructor.
    Fan assigned;
    assigned = fan;
    for (const Fan* made : std::array<const Fan*, 2>{&copy, &assigned}) {
        EXPECT_EQ(made->GetCorners(), computed);
        EXPECT_EQ(made->GetPosition(), Vector2(300.0f, 200.0f));
        EXPECT_EQ(made->GetDirection(), Vector2(10.0f, 0.0f));
    }
}

TEST(FanAim, EmptyArrayIgnoresTheClickAndEndsAiming) {
    // Chosen: after a restart emptied the fans, the waiting aim click does nothing but end aiming.
    std::vector<Fan> fans;
    bool aiming = true;
    // There is no last fan to aim, so the call must not reach for one.
    AimFan(fans, aiming, 300, 300);
    EXPECT_TRUE(fans.empty());
    EXPECT_FALSE(aiming);
    // The next click places again.
    PlaceFan(fans, aiming, 300, 300);
    EXPECT_EQ(fans.size(), 1u);
    EXPECT_TRUE(aiming);
}

TEST(FanPlace, EveryClickPairAddsOneFanInOrder) {
    std::vector<Fan> fans;
    bool aiming = false;
    for (int i = 0; i < 5; ++i) {
        PlaceFan(fans, aiming, 100 * i, 50);
        // The aim is 10 to the right of each fan, which gives a strength of 5. If a later pair
        // aimed an earlier fan, that fan's direction would no longer be 5.
        AimFan(fans, aiming, 100 * i + 10, 50);
    }
    ASSERT_EQ(fans.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fans[i].GetPosition().x, 100.0f * i);
        EXPECT_EQ(fans[i].aimed, 1);
        EXPECT_NEAR(fans[i].GetDirection().x, 5.0f, 1e-5f);
    }
    EXPECT_FALSE(aiming);
}
