// The per-frame physics step: keys, fan pushes, tile collisions and the goal test.
#include "level/physics_step.h"

#include <cmath>

#include "gameplay/pixel.h"
#include "level/level.h"

namespace {

// The grid cell holding a box edge: the quotient is taken to single precision before rounding.
int CellFloor(std::int32_t edge) {
    return static_cast<int>(std::floor(static_cast<float>(edge / static_cast<double>(TILE_SIZE))));
}
int CellCeil(std::int32_t edge) {
    return static_cast<int>(std::ceil(static_cast<float>(edge / static_cast<double>(TILE_SIZE))));
}

// Which side of the edge from a to b the point p lies on, in double from the float coordinates.
double Cross(const Vector2& p, const Vector2& a, const Vector2& b) {
    return (static_cast<double>(p.y) - a.y) * (static_cast<double>(b.x) - a.x) -
           (static_cast<double>(p.x) - a.x) * (static_cast<double>(b.y) - a.y);
}

bool InsideColumn(const std::array<Vector2, 4>& a, const Vector2& p) {
    const bool nonNegative = Cross(p, a[0], a[1]) >= 0.0;
    for (int k = 1; k < 4; ++k) {
        const double cross = Cross(p, a[k], a[(k + 1) % 4]);
        if ((nonNegative && cross < 0.0) || (!nonNegative && cross > 0.0)) {
            return false;
        }
    }
    return true;
}

// True when p lies beyond the column's corners on one side (left of all four, right of all four,
// above or below all four): the column is a convex quadrilateral (a long, narrow rectangle), and
// every point InsideColumn accepts lies within the box of its corners. Most fans are far from the
// player, and this test is cheaper than the four crosses. A comparison with a corner that is not
// a number is false: such a column is never passed over here.
bool BeyondCorners(const std::array<Vector2, 4>& a, const Vector2& p) {
    return (p.x < a[0].x && p.x < a[1].x && p.x < a[2].x && p.x < a[3].x) ||
           (p.x > a[0].x && p.x > a[1].x && p.x > a[2].x && p.x > a[3].x) ||
           (p.y < a[0].y && p.y < a[1].y && p.y < a[2].y && p.y < a[3].y) ||
           (p.y > a[0].y && p.y > a[1].y && p.y > a[2].y && p.y > a[3].y);
}

}  // namespace

CellRange CellRangeOf(const Rect& box) {
    CellRange range{CellFloor(box.left), CellCeil(box.right) - 1, CellFloor(box.top),
                    CellCeil(box.bottom) - 1};
    if (range.firstColumn < 0) {
        range.firstColumn = 0;
    }
    if (range.lastColumn >= GRID_COLUMNS) {
        range.lastColumn = GRID_COLUMNS - 1;
    }
    if (range.firstRow < 0) {
        range.firstRow = 0;
    }
    if (range.lastRow >= GRID_ROWS) {
        range.lastRow = GRID_ROWS - 1;
    }
    return range;
}

LevelStep Level::Update(const KeySet& keys) {
    LevelStep step;
    // An unloaded level has no cells to stand on: there is nothing to simulate.
    if (!grid) {
        return step;
    }
    const bool wasOnGround = player.onGround;
    step.jumped = player.MoveFromKeys(keys);

    Vector2 tFanTotal(0.0f, 0.0f);
    Vector2 tPos = player.GetPosition();
    tFanTotal += FanForce(placedFans, tPos);
    tPos += tFanTotal;
    tPos.x = RoundToPixel(tPos.x);
    tPos.y = RoundToPixel(tPos.y);
    player.SetPosition(tPos);

    Rect playerRec = player.GetRect();
    player.SetOnGround(0);

    const CellRange range = CellRangeOf(playerRec);
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            const Tile& tile = (*grid)[row][column];
            if (tile.solid) {
                const Vector2 push = PushOut(playerRec, tile.rect);
                player.Collide(tile.rect, push);
                playerRec = player.GetRect();
            }
            if (static_cast<float>(playerRec.right) == flagPosition.x + static_cast<float>(TILE_SIZE) &&
                static_cast<float>(playerRec.bottom) == flagPosition.y + static_cast<float>(TILE_SIZE)) {
                finished = true;
            }
        }
    }

    player.EndFrame();
    player.StopIfStill();
    step.landed = !wasOnGround && player.onGround;
    return step;
}

Vector2 Level::FanForce(const std::vector<Fan>& fans, Vector2 point) {
    Vector2 totalForce(0.0f, 0.0f);
    for (const Fan& fan : fans) {
        const Vector2 fanPos = fan.GetPosition();
        const Vector2 fanDir = fan.GetDirection();
        if (BeyondCorners(fan.corners, point) || !InsideColumn(fan.corners, point)) {
            continue;
        }
        const double dx = static_cast<double>(point.x) - fanPos.x;
        const double dy = static_cast<double>(point.y) - fanPos.y;
        const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        Vector2 force;
        if (distance < FAN_NEAR_DISTANCE) {
            force = fanDir / FAN_NEAR_DIVISOR;
        } else {
            force = FAN_FAR_FACTOR * (fanDir / (distance * distance));
        }
        totalForce += force;
    }
    return totalForce;
}

Vector2 Level::PushOut(Rect a, Rect b) {
    Vector2 temp(0.0f, 0.0f);
    // Both boxes are a tile's size.
    constexpr int half = TILE_SIZE / 2;
    constexpr float size = static_cast<float>(TILE_SIZE);
    const Vector2 centerA(static_cast<float>(a.left + half), static_cast<float>(a.top + half));
    const Vector2 centerB(static_cast<float>(b.left + half), static_cast<float>(b.top + half));
    const float dx = centerA.x - centerB.x;
    const float dy = centerA.y - centerB.y;
    if (std::fabs(dx) < size && std::fabs(dy) < size) {
        temp.x = dx > 0.0f ? size - dx : -size - dx;
        temp.y = dy > 0.0f ? size - dy : -size - dy;
    }
    return temp;
}
