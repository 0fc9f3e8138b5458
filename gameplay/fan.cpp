// Fans: their air column, and placing and aiming them with two clicks.
#include "gameplay/fan.h"

#include <cmath>

namespace {

// The fan code's value of pi, kept to the precision the aiming has always used.
constexpr double FAN_PI = 3.1415926;

}  // namespace

Fan::Fan() {
    ComputeCorners();
}

void Fan::CornerPoint(Vector2 centre, Vector2& out, double angle, double radius) {
    out.x = static_cast<float>(std::cos(angle) * radius + centre.x);
    out.y = static_cast<float>(std::sin(angle) * radius + centre.y);
}

void Fan::ComputeCorners() {
    // The axis in (-pi/2, pi/2]; the column is the same for theta and theta + pi.
    double theta;
    if (direction.x != 0.0f) {
        theta = std::atan(direction.y / direction.x);
    } else {
        theta = direction.y < 0.0f ? 1.5 * FAN_PI : 0.5 * FAN_PI;
    }
    CornerPoint(position, corners[0], theta + FAN_CORNER_ANGLE, FAN_CORNER_RADIUS);
    CornerPoint(position, corners[1], theta - FAN_CORNER_ANGLE + FAN_PI, FAN_CORNER_RADIUS);
    CornerPoint(position, corners[2], theta + FAN_CORNER_ANGLE + FAN_PI, FAN_CORNER_RADIUS);
    CornerPoint(position, corners[3], theta - FAN_CORNER_ANGLE, FAN_CORNER_RADIUS);
}

void PlaceFan(std::vector<Fan>& fans, bool& aiming, int x, int y) {
    Fan newFan;
    newFan.SetPosition(static_cast<float>(x), static_cast<float>(y));
    newFan.SetAngle(0.0f);
    newFan.aimed = false;
    newFan.ComputeCorners();  // around (x, y), with a zero direction
    fans.push_back(newFan);
    aiming = true;
}

bool AimFan(std::vector<Fan>& fans, bool& aiming, int x, int y) {
    // A restart or a level change can empty the fans while a fan waited for its aim: such a click
    // aims nothing and only ends the aiming.
    if (fans.empty()) {
        aiming = false;
        return false;
    }
    Fan newFan = fans.back();
    fans.pop_back();
    const Vector2 temp = newFan.GetPosition();
    const double dx = static_cast<double>(x) - temp.x;
    const double dy = static_cast<double>(y) - temp.y;
    double distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    if (distance > FAN_MAX_AIM_DISTANCE) {
        distance = FAN_MAX_AIM_DISTANCE;
    }
    double strength = distance / 2.0;

    const double clickX = static_cast<double>(x);
    const double clickY = static_cast<double>(y);
    float angle;
    if (clickX == temp.x && clickY < temp.y) {
        angle = static_cast<float>(1.5 * FAN_PI);
    } else if (clickX == temp.x && clickY > temp.y) {
        angle = static_cast<float>(0.5 * FAN_PI);
    } else if (clickX == temp.x && clickY == temp.y) {
        angle = 0.0f;
        strength = 0.0;
    } else {
        angle = std::atan((temp.y - static_cast<float>(y)) / (temp.x - static_cast<float>(x)));
        if (clickX < temp.x) {
            angle += FAN_PI;
        }
    }

    newFan.SetDirection(static_cast<float>(std::cos(angle) * strength),
                        static_cast<float>(std::sin(angle) * strength));
    newFan.ComputeCorners();
    newFan.SetAngle(angle);
    newFan.aimed = aiming;
    fans.push_back(newFan);
    aiming = false;
    return true;
}
