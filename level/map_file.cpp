// Reading a level's 16 by 12 cells from the map file, and what each map character makes.
#include "level/map_file.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "level/level.h"
#include "platform/files.h"

namespace {

// The map file as a text stream reads it: a carriage return just before a line feed belongs to the
// line end; every other byte, a lone carriage return included, stays.
std::string AsText(const std::string& raw) {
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

// Hands each cell of the level to visit(row, column, character, pastEnd) as the reader takes it
// from the text; pastEnd tells a cell the text ran out before.
template <typename Visit>
void WalkLevel(const std::string& text, int levelIndex, Visit visit) {
    std::istringstream ifInFile(text);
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
            const bool pastEnd = input == std::char_traits<char>::eof();
            visit(r, c, pastEnd ? ' ' : static_cast<char>(input), pastEnd);
        }
    }
}

}  // namespace

bool ReadMapFile(const std::string& path, std::string& text, std::string& error) {
    std::string raw;
    if (!platform::ReadRegularFile(path, MAP_FILE_LIMIT, raw, error)) {
        text.clear();
        return false;
    }
    text = AsText(raw);
    return true;
}

std::vector<std::string> CheckMapText(const std::string& text, int levelCount) {
    std::vector<std::string> problems;
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) +
                       (text.empty() || text.back() == '\n' ? 0 : 1);
    for (int level = 0; level < levelCount; ++level) {
        bool start = false;
        bool flag = false;
        bool cut = false;
        WalkLevel(text, level, [&](int, int, char cell, bool pastEnd) {
            start = start || cell == 'x';
            flag = flag || cell == 'y';
            cut = cut || pastEnd;
        });
        const long first = static_cast<long>(GRID_ROWS) * level + 1;
        const std::string where = "level " + std::to_string(level + 1) + " (lines " + std::to_string(first) +
                                  "-" + std::to_string(first + GRID_ROWS - 1) + ")";
        if (cut) {
            problems.push_back("the file ends at line " + std::to_string(lines) + ", before the end of " +
                               where);
        }
        if (!start) {
            problems.push_back(where + " has no start \"x\"");
        }
        if (!flag) {
            problems.push_back(where + " has no flag \"y\"");
        }
    }
    return problems;
}

void Level::LoadMap(const std::string& path, int levelIndex) {
    // A file that went away since start-up gives an empty level, as a file without cells does.
    std::string text;
    std::string error;
    ReadMapFile(path, text, error);
    LoadMapText(text, levelIndex);
}

void Level::LoadMapText(const std::string& text, int levelIndex) {
    // Rebuilding a loaded level replaces its grid; the old one is freed.
    grid.emplace();

    // A level without an "x" starts the player at (0, 0); without a "y" it has no flag, and a NaN
    // flag position is equal to no box edge, so such a level can never be finished.
    playerStart = Vector3(0.0f, 0.0f, 0.0f);
    player.SetPosition(playerStart);
    const float noFlag = std::numeric_limits<float>::quiet_NaN();
    flagPosition = Vector3(noFlag, noFlag, 0.0f);

    WalkLevel(text, levelIndex, [this](int r, int c, char cell, bool) {
        const auto x = static_cast<std::int16_t>(TILE_SIZE * c);
        const auto y = static_cast<std::int16_t>(TILE_SIZE * r);
        (*grid)[r][c] = TileFromChar(x, y, cell);
        PlaceMarker(x, y, cell);
    });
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
