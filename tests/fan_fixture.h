// A fan placed at one click and aimed at the next, as the player makes it.
#pragma once

#include <vector>

#include "gameplay/fan.h"

inline Fan PlacedAndAimed(int x, int y, int aimX, int aimY) {
    std::vector<Fan> fans;
    bool aiming = false;
    PlaceFan(fans, aiming, x, y);
    AimFan(fans, aiming, aimX, aimY);
    return fans.back();
}
