// The physics step: fan pushes, the overlap rule, the scanned cells, collisions and the goal.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "level/level.h"
#include "level/physics_step.h"
#include "tests/fan_fixture.h"
#include "tests/level_fixture.h"

namespace {

using level_fixture::FillGrid;
using level_fixture::Rows;

// Puts the player at a whole-pixel position at rest, its previous step ended there.
void StandAt(Level& level, float x, float y) {
    level.player.SetPosition(Vector2(x, y));
    level.player.velocity = Vector2(5.0f, 0.0f);
    level.player.EndFrame();
}

}  // namespace

TEST(PhysicsPushOut, OverlapRule) {
    struct Case {
        const char* name;
        Rect a, b;
        float x, y;
    };
    const Case cases[] = {
        {"side by side, touching", {0, 0, 64, 64}, {64, 0, 128, 64}, 0, 0},
        {"one above the other, touching", {0, 0, 64, 64}, {0, 64, 64, 128}, 0, 0},
        {"far apart", {0, 0, 64, 64}, {500, 500, 564, 564}, 0, 0},
        {"same box: up and left", {10, 10, 74, 74}, {10, 10, 74, 74}, -64, -64},
        {"walked 5 into a wall on the right", {5, 0, 69, 64}, {64, 0, 128, 64}, -5, -64},
        {"one pixel on the floor's right end", {127, 65, 191, 129}, {64, 128, 128, 192}, 1, -1},
        {"one pixel on the floor's left end", {1, 65, 65, 129}, {64, 128, 128, 192}, -1, -1},
        {"below a ceiling", {0, 60, 64, 124}, {0, 0, 64, 64}, -64, 4},
        {"only left and top are read", {0, 0, 0, 0}, {63, 63, 0, 0}, -1, -1},
    };
    for (const Case& c : cases) {
        const Vector2 push = Level::PushOut(c.a, c.b);
        EXPECT_EQ(push, Vector2(c.x, c.y)) << c.name;
    }
}

TEST(PhysicsCells, RangeOfABox) {
    struct Case {
        const char* name;
        Rect box;
        CellRange range;
        bool empty;
    };
    const Case cases[] = {
        {"straddling four cells", {68, 200, 132, 264}, {1, 2, 3, 4}, false},
        {"aligned with the grid", {64, 192, 128, 256}, {1, 1, 3, 3}, false},
        {"partly left and above", {-32, -10, 32, 54}, {0, 0, 0, 0}, false},
        {"partly right and below", {1000, 740, 1064, 804}, {15, 15, 11, 11}, false},
        {"wholly left (right edge 0)", {-64, 0, 0, 64}, {}, true},
        {"wholly left and above", {-100, -100, -36, -36}, {}, true},
        {"wholly below (top 768)", {0, 768, 64, 832}, {}, true},
        {"far right", {2000, 0, 2064, 64}, {}, true},
    };
    for (const Case& c : cases) {
        const CellRange r = CellRangeOf(c.box);
        if (c.empty) {
            EXPECT_TRUE(r.firstColumn > r.lastColumn || r.firstRow > r.lastRow) << c.name;
            EXPECT_GE(r.firstColumn, 0) << c.name;
            EXPECT_LE(r.lastColumn, 15) << c.name;
            EXPECT_GE(r.firstRow, 0) << c.name;
            EXPECT_LE(r.lastRow, 11) << c.name;
            continue;
        }
        EXPECT_EQ(r.firstColumn, c.range.firstColumn) << c.name;
        EXPECT_EQ(r.lastColumn, c.range.lastColumn) << c.name;
        EXPECT_EQ(r.firstRow, c.range.firstRow) << c.name;
        EXPECT_EQ(r.lastRow, c.range.lastRow) << c.name;
    }
}

TEST(PhysicsFanForce, NearAndFarLawsInsideTheColumn) {
    // A fan at (100, 100) blowing right with strength 100: column x -400..600, y 70..130.
    const std::vector<Fan> fans{PlacedAndAimed(100, 100, 400, 100)};
    struct Case {
        const char* name;
        Vector2 point;
        float x;
    };
    const Case cases[] = {
        {"at distance 39.9: direction / 1.6", {139.9f, 100}, 62.5f},
        {"at exactly 40: 2000 / 1600 of it", {140, 100}, 125.0f},
        {"at 200 in front", {300, 100}, 5.0f},
        {"at 40 behind the fan, same law", {60, 100}, 125.0f},
        {"at 400 behind the fan", {-300, 100}, 1.25f},
        {"on the fan itself", {100, 100}, 62.5f},
        {"just inside the near edge", {300, 71}, 4.897039f},
        {"just inside the far edge", {300, 129}, 4.897039f},
        {"just outside the near edge", {300, 69}, 0.0f},
        {"just outside the far edge", {300, 131}, 0.0f},
        {"past the column's front end", {601, 100}, 0.0f},
        {"just before the front end", {599, 100}, 2000.0f * 100.0f / (499.0f * 499.0f)},
        {"past the column's back end", {-401, 100}, 0.0f},
    };
    for (const Case& c : cases) {
        const Vector2 force = Level::FanForce(fans, c.point);
        EXPECT_FLOAT_EQ(force.x, c.x) << c.name;
        EXPECT_NEAR(force.y, 0.0f, 1e-6f) << c.name;
    }
}

TEST(PhysicsFanForce, UnaimedFansPushNothingAndPushesAdd) {
    std::vector<Fan> fans;
    bool aiming = false;
    PlaceFan(fans, aiming, 100, 100);
    EXPECT_EQ(Level::FanForce(fans, Vector2(100, 120)), Vector2(0, 0));

    fans.clear();
    fans.push_back(PlacedAndAimed(100, 100, 100, 300));  // down, strength 100
    fans.push_back(PlacedAndAimed(100, 130, 100, 130));  // on itself: strength 0
    fans.push_back(PlacedAndAimed(100, 500, 100, 300));  // up, strength 100
    // (100, 120): 20 below the first fan (near law, 62.5 down), 380 above the third (far law).
    const Vector2 force = Level::FanForce(fans, Vector2(100, 120));
    EXPECT_NEAR(force.y, 62.5f - 2000.0f * 100.0f / (380.0f * 380.0f), 1e-4f);
    EXPECT_NEAR(force.x, 0.0f, 1e-4f);
}

namespace {

// The sum as the step has always made it: every fan's four crosses, fan after fan. The step may
// pass over fans faster, never to another result.
Vector2 EveryFanTested(const std::vector<Fan>& fans, Vector2 p) {
    auto cross = [&p](const Vector2& a, const Vector2& b) {
        return (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) -
               (static_cast<double>(p.x) - a.x) * (static_cast<double>(b.y) - a.y);
    };
    Vector2 total(0.0f, 0.0f);
    for (const Fan& fan : fans) {
        const std::array<Vector2, 4>& c = fan.corners;
        const bool nonNegative = cross(c[0], c[1]) >= 0.0;
        bool inside = true;
        for (int k = 1; k < 4; ++k) {
            const double value = cross(c[k], c[(k + 1) % 4]);
            inside = inside && !((nonNegative && value < 0.0) || (!nonNegative && value > 0.0));
        }
        if (!inside) {
            continue;
        }
        const double dx = static_cast<double>(p.x) - fan.position.x;
        const double dy = static_cast<double>(p.y) - fan.position.y;
        const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        total += distance < FAN_NEAR_DISTANCE ? fan.direction / FAN_NEAR_DIVISOR
                                              : FAN_FAR_FACTOR * (fan.direction / (distance * distance));
    }
    return total;
}

bool SameBits(Vector2 a, Vector2 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}

}  // namespace

// Random fans, aimed every way as clicks aim them, and points all over and around them: on the
// corners and edges of columns, just outside them, far off, and not a number.
TEST(PhysicsFanForce, SameSumAsTestingEveryFan) {
    std::mt19937 random(18);
    std::uniform_int_distribution<int> click(-200, 1300);
    std::uniform_int_distribution<int> offset(-250, 250);
    std::vector<Fan> fans;
    bool aiming = false;
    for (int i = 0; i < 400; ++i) {
        const int x = click(random), y = click(random);
        PlaceFan(fans, aiming, x, y);
        if (i % 7 != 0) {  // every seventh stays unaimed, as the last one may
            AimFan(fans, aiming, x + offset(random), y + offset(random));
        }
        aiming = false;
    }
    // Columns the clicks never make: a fan moved without its corners made again, and one whose
    // corners are not numbers, which every point is inside.
    fans[3].position = Vector2(5000.0f, 5000.0f);
    fans[5].direction = Vector2(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    fans[5].ComputeCorners();
    std::vector<Fan> withoutNaN = fans;
    withoutNaN.erase(withoutNaN.begin() + 5);

    std::vector<Vector2> points;
    std::uniform_real_distribution<float> anywhere(-1000.0f, 2500.0f);
    for (int i = 0; i < 3000; ++i) {
        points.emplace_back(anywhere(random), anywhere(random));
    }
    for (const Fan& fan : fans) {
        for (const Vector2& corner : fan.corners) {
            points.push_back(corner);
            points.emplace_back(std::nextafter(corner.x, 1e9f), corner.y);
            points.emplace_back(corner.x, std::nextafter(corner.y, -1e9f));
        }
        const Vector2 middle =
            0.5f * Vector2(fan.corners[0].x + fan.corners[1].x, fan.corners[0].y + fan.corners[1].y);
        points.push_back(middle);
        points.push_back(fan.position);
        points.emplace_back(std::round(fan.position.x + 0.4f * static_cast<float>(offset(random))),
                            fan.position.y);
    }
    points.emplace_back(std::numeric_limits<float>::quiet_NaN(), 100.0f);
    points.emplace_back(std::numeric_limits<float>::infinity(), 100.0f);

    int pushed = 0;
    for (const std::vector<Fan>* set : {&fans, &withoutNaN}) {
        for (const Vector2& p : points) {
            const Vector2 expected = EveryFanTested(*set, p);
            const Vector2 got = Level::FanForce(*set, p);
            ASSERT_TRUE(SameBits(got, expected))
                << "at (" << p.x << ", " << p.y << "): " << got.x << ", " << got.y << " instead of "
                << expected.x << ", " << expected.y;
            pushed += set == &withoutNaN && (expected.x != 0.0f || expected.y != 0.0f);
        }
    }
    EXPECT_GT(pushed, 1000) << "the points must reach into columns, not only miss them";
}

TEST(PhysicsStep, NoFansRoundsAfterTheKeyStage) {
    struct Case {
        float x, y;
        float expectedX, expectedY;
    };
    // Mid-air at rest: gravity adds 0.5 to y before rounding; x is rounded by the step.
    const Case cases[] = {
        {100.49f, 300.0f, 100.0f, 301.0f},
        {100.5f, 300.0f, 101.0f, 301.0f},
        {-0.7f, 300.0f, 0.0f, 301.0f},
        {-32.0f, 300.0f, -31.0f, 301.0f},  // toward zero: trunc(-31.5) is -31
    };
    for (const Case& c : cases) {
        Level level;
        FillGrid(level, Rows{});
        StandAt(level, c.x, c.y);
        level.Update(KeySet{});
        EXPECT_EQ(level.player.position.x, c.expectedX) << c.x;
        EXPECT_EQ(level.player.position.y, c.expectedY) << c.x;
        EXPECT_EQ(level.player.velocity.y, 0.5f);
        EXPECT_EQ(level.player.onGround, 0);
    }
}

TEST(PhysicsStep, FanPushMovesThePositionNotTheSpeed) {
    Level level;
    FillGrid(level, Rows{});
    level.placedFans.push_back(PlacedAndAimed(300, 400, 500, 400));
    StandAt(level, 340.0f, 400.0f);
    level.Update(KeySet{});
    // Key stage: y 400.5 -> 401. Push at (340, 401): 2000 * 100 / 1601 = 124.92 -> x 465.
    EXPECT_EQ(level.player.position, Vector2(465.0f, 401.0f));
    EXPECT_EQ(level.player.velocity, Vector2(5.0f, 0.5f));
}

TEST(PhysicsStep, WalkingIntoAWallStopsAtItsEdge) {
    Level level;
    FillGrid(level, Rows{"", "", "", "   #", "################"});
    StandAt(level, 160.0f, 192.0f);  // box (128, 192, 192, 256): touching the wall, on the floor
    for (int step = 0; step < 3; ++step) {
        level.Update(testing_support::Keys({KEY_D}));
        EXPECT_EQ(level.player.position, Vector2(160.0f, 192.0f)) << step;
        EXPECT_EQ(level.player.rect.right, 192);
        EXPECT_EQ(level.player.onGround, 1);
        EXPECT_EQ(level.player.velocity.y, 0.0f);
    }
}

TEST(PhysicsStep, StandingStillOnTwoFloorTiles) {
    Level level;
    FillGrid(level, Rows{"", "", "", "", "################"});
    StandAt(level, 100.0f, 192.0f);  // box (68..132) over floor tiles 1 and 2
    for (int step = 0; step < 4; ++step) {
        level.Update(KeySet{});
        EXPECT_EQ(level.player.position, Vector2(100.0f, 192.0f)) << step;
        EXPECT_EQ(level.player.velocity.y, 0.0f) << step;
        EXPECT_EQ(level.player.onGround, 1) << step;
        EXPECT_EQ(level.player.groundCheckY, 256.0f) << step;
    }
}

TEST(PhysicsStep, OnePixelOnAFloorEdgeSlidesOffAndFalls) {
    struct Case {
        const char* name;
        float x;
        float expectedX;
    };
    // The floor is the single tile at column 2 (x 128..192); the cells beside it are empty.
    const Case cases[] = {
        {"one pixel over the right end", 223.0f, 224.0f},
        {"one pixel over the left end", 97.0f, 96.0f},
    };
    for (const Case& c : cases) {
        Level level;
        FillGrid(level, Rows{"", "", "", "", "  #"});
        StandAt(level, c.x, 192.0f);
        level.Update(KeySet{});
        EXPECT_EQ(level.player.position, Vector2(c.expectedX, 193.0f)) << c.name;
        EXPECT_EQ(level.player.onGround, 0) << c.name;
        EXPECT_EQ(level.player.velocity.y, 0.5f) << c.name;
    }
}

TEST(PhysicsStep, HittingACeilingIsNoLanding) {
    Level level;
    FillGrid(level, Rows{"", "", "  #"});
    StandAt(level, 160.0f, 195.0f);   // box top 195, just below the ceiling tile (128..192)
    level.player.velocity.y = -6.5f;  // -6 after gravity: top at 189, 3 pixels into the tile
    level.player.onGround = 0;
    level.Update(KeySet{});
    EXPECT_EQ(level.player.position, Vector2(160.0f, 192.0f));
    EXPECT_EQ(level.player.onGround, 0);
    EXPECT_EQ(level.player.velocity.y, -6.0f);
}

TEST(PhysicsStep, GoalNeedsTheBoxExactlyOnTheFlag) {
    struct Case {
        const char* name;
        float x;
        bool finished;
    };
    // The flag is at column 5, row 3 (320, 192); the floor below it holds the box in place.
    const Case cases[] = {
        {"exactly on the flag", 352.0f, true},
        {"one pixel to the right", 353.0f, false},
        {"two pixels to the left", 350.0f, false},
        // One pixel onto the floor tile on the left: the tie slides the box right, onto the flag.
        {"one pixel to the left", 351.0f, true},
    };
    for (const Case& c : cases) {
        Level level;
        FillGrid(level, Rows{"", "", "", "     y", "################"});
        StandAt(level, c.x, 192.0f);
        level.Update(KeySet{});
        EXPECT_EQ(level.player.position.y, 192.0f) << c.name;
        EXPECT_EQ(level.IsFinished(), c.finished) << c.name;
    }
}

TEST(PhysicsStep, GoalStaysReachedAndNeedsAVisitedCell) {
    Level level;
    FillGrid(level, Rows{"", "", "", "     y", "################"});
    level.finished = 1;
    StandAt(level, 200.0f, 192.0f);
    level.Update(KeySet{});
    EXPECT_TRUE(level.IsFinished()) << "the step never clears the flag";

    // A box wholly left of the grid matching the flag position visits no cell: no goal, no ground.
    Level offGrid;
    FillGrid(offGrid, Rows{"", "################"});
    StandAt(offGrid, -100.0f, 0.0f);  // after the step x -99, y 1: box (-131, 1, -67, 65)
    offGrid.flagPosition = Vector2(-131.0f, 1.0f);
    offGrid.Update(KeySet{});
    EXPECT_EQ(offGrid.player.rect.right, -67);
    EXPECT_EQ(offGrid.player.rect.top, 1);
    EXPECT_FALSE(offGrid.IsFinished());
    EXPECT_EQ(offGrid.player.onGround, 0);
}

TEST(PhysicsStep, BelowTheGridNothingIsVisited) {
    Level level;
    FillGrid(level, Rows{"", "", "", "", "", "", "", "", "", "", "", "################"});
    StandAt(level, 100.0f, 800.0f);
    level.flagPosition = Vector2(68.0f, 801.0f);  // would match the box after the move
    level.Update(KeySet{});
    EXPECT_EQ(level.player.position.y, 801.0f);
    EXPECT_FALSE(level.IsFinished());
    EXPECT_EQ(level.player.onGround, 0);
}

TEST(PhysicsStep, AnUnloadedLevelIsNotSimulated) {
    Level level;
    level.player.SetPosition(Vector2(100.0f, 100.0f));
    level.Update(testing_support::Keys({KEY_D}));
    EXPECT_EQ(level.player.position, Vector2(100.0f, 100.0f));
}
