// The maps file of the shell tests: three small, identical levels.
#pragma once

#include <string>

namespace shell_maps {

// The player starts on the floor at (128, 640); the flag stands far away on the same row.
inline const char* const kLevel =
    "################\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "# x          y #\n"
    "################\n";

// The start on the floor at the left, the flag at the right against the wall: walking right stops
// the character exactly on it, and finishes the level.
inline const char* const kWalkLevel =
    "################\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "#              #\n"
    "# x           y#\n"
    "################\n";

inline std::string ThreeLevels() {
    return std::string(kLevel) + kLevel + kLevel;
}

}  // namespace shell_maps
