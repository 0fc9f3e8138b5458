// Fans placed and aimed with the mouse, and the air column each one blows along.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core.h"

inline constexpr double FAN_COLUMN_HALF_LENGTH = 500.0;
inline constexpr double FAN_COLUMN_HALF_WIDTH = 30.0;
inline constexpr double FAN_MAX_AIM_DISTANCE = 200.0;

// Where the column's corners lie seen from the fan. Inline here, each file that can build a fan
// builds these before its own globals, so no fan is ever made before them.
inline const double FAN_CORNER_ANGLE = std::atan(30.0 / 500.0);
inline const double FAN_CORNER_RADIUS = std::sqrt(500.0 * 500.0 + 30.0 * 30.0);

// A plain value: a copy keeps the corners of its source, so whoever moves or aims a fan
// recomputes them (ComputeCorners) before the fan is stored.
class Fan {
public:
    bool aimed = false;
    Vector2 direction;               // push per step, strength 0..100 along the aim
    Vector2 position;                // the click point the fan stands on
    std::array<Vector2, 4> corners;  // the air column, in cyclic order
    float angle = 0.0f;              // radians, for drawing only

    Fan();

    Vector2 GetPosition() const { return position; }
    Vector2 GetDirection() const { return direction; }
    std::array<Vector2, 4> GetCorners() const { return corners; }
    float GetAngle() const { return angle; }

    void SetPosition(float x, float y) { position = Vector2(x, y); }
    void SetDirection(float x, float y) { direction = Vector2(x, y); }
    void SetAngle(float value) { angle = value; }

    void ComputeCorners();
    static void CornerPoint(Vector2 centre, Vector2& out, double angle, double radius);
};

// First click: an unaimed fan at (x, y); sets aiming.
void PlaceFan(std::vector<Fan>& fans, bool& aiming, int x, int y);
// Second click: aims the last fan toward (x, y); clears aiming. False when there was no fan to aim.
bool AimFan(std::vector<Fan>& fans, bool& aiming, int x, int y);
