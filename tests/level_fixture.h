// A level's grid built cell by cell from rows of map characters, and small solid images.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "level/level.h"
#include "tests/png_fixture.h"
#include "tests/test_support.h"

namespace level_fixture {

using Rows = std::array<std::string, GRID_ROWS>;

// What LoadMap does with each cell, without a file: the cell, then the start or flag it marks.
// Short rows are padded with " ".
inline void FillGrid(Level& level, const Rows& rows) {
    level.grid.emplace();
    for (int r = 0; r < GRID_ROWS; ++r) {
        const std::string row = rows[r] + std::string(GRID_COLUMNS, ' ');
        for (int c = 0; c < GRID_COLUMNS; ++c) {
            const auto x = static_cast<std::int16_t>(TILE_SIZE * c);
            const auto y = static_cast<std::int16_t>(TILE_SIZE * r);
            (*level.grid)[r][c] = level.TileFromChar(x, y, row[c]);
            level.PlaceMarker(x, y, row[c]);
        }
    }
}

// A width by height image of one colour, loaded on the test screen (opened here if need be).
inline platform::Image SolidImage(const std::string& name, int width, int height, std::uint32_t argb) {
    testing_support::OpenScreen();
    return platform::LoadImage(png_fixture::WritePng(name, width, height, [argb](int, int) { return argb; }));
}

}  // namespace level_fixture
