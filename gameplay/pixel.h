// Bringing single-precision coordinates to whole pixels the way the physics expects.
#pragma once

#include <cstdint>

// Truncation toward zero. Far-off values saturate at +-2^30 pixels so that no conversion or box
// edge computed from the result can overflow.
inline std::int32_t TruncToInt32(double v) {
    constexpr double limit = 1073741824.0;
    if (v != v) {
        return 0;
    }
    if (v > limit) {
        return static_cast<std::int32_t>(limit);
    }
    if (v < -limit) {
        return -static_cast<std::int32_t>(limit);
    }
    return static_cast<std::int32_t>(v);
}

// trunc(v + 0.5) with the half added in double: non-negative values round half up, and everything
// between -1.5 and 0.5 becomes 0.
inline float RoundToPixel(float v) {
    return static_cast<float>(TruncToInt32(static_cast<double>(v) + 0.5));
}
