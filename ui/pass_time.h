// A run's length in passes, as a player reads it: minutes, seconds and hundredths.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core.h"

// "0:12.35" for 741 passes. Hundredths are cut, not rounded: a run a pass faster never shows slower.
inline std::string PassesAsTime(std::int64_t passes) {
    const std::int64_t hundredths = passes * 100 / PASSES_PER_SECOND;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
    return text;
}
