// Fans placed and aimed with the mouse, and the air column each one blows along.
#pragma once

#include <array>
#include <vector>

#include "platform/d3dx9.h"

inline constexpr double FAN_COLUMN_HALF_LENGTH = 500.0;
inline constexpr double FAN_COLUMN_HALF_WIDTH = 30.0;
inline constexpr double FAN_MAX_AIM_DISTANCE = 200.0;

// atan(30 / 500) and sqrt(500 * 500 + 30 * 30): where the column's corners lie seen from the fan.
extern const double FAN_CORNER_ANGLE;
extern const double FAN_CORNER_RADIUS;

class Fan {
public:
    BYTE aimed = 0;
    D3DXVECTOR3 direction;               // push per step, strength 0..100 along the aim
    D3DXVECTOR3 position;                // the click point the fan stands on
    std::array<D3DXVECTOR3, 4> corners;  // the air column, in cyclic order
    float angle = 0.0f;                  // radians, for drawing only

    Fan();
    Fan(const Fan& source);
    Fan& operator=(const Fan& source);

    D3DXVECTOR3 GetPosition() const { return position; }
    D3DXVECTOR3 GetDirection() const { return direction; }
    std::array<D3DXVECTOR3, 4> GetCorners() const { return corners; }
    float GetAngle() const { return angle; }

    void SetPosition(float x, float y, float z) { position = D3DXVECTOR3(x, y, z); }
    void SetDirection(float x, float y, float z) { direction = D3DXVECTOR3(x, y, z); }
    void SetAngle(float value) { angle = value; }

    void ComputeCorners();
    static void CornerPoint(D3DXVECTOR3 centre, D3DXVECTOR3& out, double angle, double radius);
};

// First click: an unaimed fan at (x, y); sets aiming.
void PlaceFan(std::vector<Fan>& fans, bool& aiming, int x, int y);
// Second click: aims the last fan toward (x, y); clears aiming.
void AimFan(std::vector<Fan>& fans, bool& aiming, int x, int y);
