// Reading a level's 16 by 12 cells from the map file, and what each map character makes.
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "level/level.h"

namespace {

// The map file as a text stream reads it: a carriage return just before a line feed belongs to the
// line end; every other byte, a lone carriage return included, stays. A missing file reads empty.
std::string ReadAsText(const std::string& path) {
    std::ifstream ifInFile(path, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(ifInFile)), std::istreambuf_iterator<char>());
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            continue;
        }
        text.push_back(raw[i]);
    }
    return text;
}

}  // namespace

void Level::LoadMap(const std::string& path, int levelIndex) {
    std::istringstream ifInFile(ReadAsText(path));
    // Rebuilding a loaded level replaces its grid; the old one is freed.
    grid.emplace();

    // A level without an "x" starts the player at (0, 0); without a "y" it has no flag, and a NaN
    // flag position is equal to no box edge, so such a level can never be finished.
    playerStart = Vector3(0.0f, 0.0f, 0.0f);
    player.SetPosition(playerStart);
    const float noFlag = std::numeric_limits<float>::quiet_NaN();
    flagPosition = Vector3(noFlag, noFlag, 0.0f);

    // Earlier levels' lines, each at most 16 characters: a longer one fails the stream, and then
    // every cell still to come is read as empty.
    char temp[GRID_COLUMNS + 1];
    for (long skipped = 0; skipped < static_cast<long>(GRID_ROWS) * levelIndex && ifInFile; ++skipped) {
        ifInFile.getline(temp, sizeof temp);
    }

    for (int r = 0; r < GRID_ROWS; ++r) {
        for (int c = 0; c < GRID_COLUMNS; ++c) {
            // A line feed never fills a cell; past the end of the file (or after a failed read)
            // the cells are empty, so the grid is always complete.
            int input = ifInFile.get();
            while (input == '\n') {
                input = ifInFile.get();
            }
            const char cell = input == std::char_traits<char>::eof() ? ' ' : static_cast<char>(input);
            const auto x = static_cast<std::int16_t>(TILE_SIZE * c);
            const auto y = static_cast<std::int16_t>(TILE_SIZE * r);
            (*grid)[r][c] = TileFromChar(x, y, cell);
            PlaceMarker(x, y, cell);
        }
    }
}

Tile Level::TileFromChar(std::int16_t x, std::int16_t y, char input) const {
    Tile temp;
    temp.position = Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f);
    temp.rect = Rect{x, y, x + TILE_SIZE, y + TILE_SIZE};
    const platform::Image* const flagTexture = textures ? (*textures)[TEXTURE_FLAG] : nullptr;
    const platform::Image* const tileTexture = textures ? (*textures)[TEXTURE_TILE] : nullptr;
    switch (input) {
        case '#':
            temp.solid = 1;
            temp.hidden = 0;
            temp.texture = tileTexture;
            temp.color = Color(WHITE);
            break;
        case 'x':
            temp.solid = 0;
            temp.hidden = 1;
            break;
        case 'y':
            temp.solid = 0;
            temp.hidden = 0;
            temp.texture = flagTexture;
            temp.color = Color(WHITE);
            break;
        case 'z':
            temp.solid = 0;
            temp.hidden = 0;
            temp.texture = tileTexture;
            temp.color = Color(WHITE);
            break;
        default:
            // " " and any character the map does not know: an empty cell.
            temp.solid = 0;
            temp.hidden = 1;
            temp.texture = nullptr;
            temp.color = Color(0x00FFFFFF);
            break;
    }
    return temp;
}

void Level::PlaceMarker(std::int16_t x, std::int16_t y, char input) {
    const Vector3 corner(static_cast<float>(x), static_cast<float>(y), 0.0f);
    if (input == 'x') {
        playerStart = corner;
        player.SetPosition(playerStart);
    } else if (input == 'y') {
        flagPosition = corner;
    }
}
