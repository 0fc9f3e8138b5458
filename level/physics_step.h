// Tuning of the per-frame physics step (Level::Update, Level::FanForce, Level::PushOut).
#pragma once

#include "platform/core.h"

inline constexpr float FAN_NEAR_DISTANCE = 40.0f;  // below this the near law applies
inline constexpr float FAN_FAR_FACTOR = 2000.0f;   // numerator of the far law
inline constexpr float FAN_NEAR_DIVISOR = 1.6f;    // divisor of the near law

// The grid cells a box covers, clamped to the grid; empty (a first index above its last)
// when the box lies wholly outside it.
struct CellRange {
    int firstColumn;
    int lastColumn;
    int firstRow;
    int lastRow;
};
CellRange CellRangeOf(const Rect& box);
