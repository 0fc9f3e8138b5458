// Any map text: the reader never crashes, always builds a whole grid, and agrees with the check.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "level/level_pack.h"
#include "fuzz/fuzz_target.h"
#include "level/level.h"
#include "level/map_file.h"

namespace {

constexpr float kTile = static_cast<float>(TILE_SIZE);

bool IsCellCorner(Vector3 p) {
    return std::fmod(p.x, kTile) == 0.0f && std::fmod(p.y, kTile) == 0.0f && p.x >= 0.0f &&
           p.x < kTile * GRID_COLUMNS && p.y >= 0.0f && p.y < kTile * GRID_ROWS && p.z == 0.0f;
}

// Whether the check names this level with this fault ("has no start \"x\"", ...).
bool Reports(const std::vector<std::string>& problems, int levelIndex, const std::string& fault) {
    const std::string where = "level " + std::to_string(levelIndex + 1) + " (";
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& problem) {
        return problem.starts_with(where) && problem.ends_with(fault);
    });
}

void LoadAndCheck(const std::string& text, int levelIndex, const std::vector<std::string>& problems) {
    // Empty images: only where they lie matters, the cells point at them.
    const std::array<platform::Image, 4> images{};
    Level level;
    level.SetTextures(images);
    level.LoadMapText(text, levelIndex);

    FUZZ_CHECK(level.grid.has_value());
    for (int r = 0; r < GRID_ROWS; ++r) {
        for (int c = 0; c < GRID_COLUMNS; ++c) {
            const Tile& tile = (*level.grid)[r][c];
            const Rect expected{TILE_SIZE * c, TILE_SIZE * r, TILE_SIZE * (c + 1), TILE_SIZE * (r + 1)};
            FUZZ_CHECK(tile.rect == expected);
            FUZZ_CHECK(tile.position == Vector3(kTile * c, kTile * r, 0.0f));
            FUZZ_CHECK(tile.solid <= 1 && tile.hidden <= 1);
            FUZZ_CHECK(tile.texture == nullptr || tile.texture == &images[TEXTURE_FLAG] ||
                       tile.texture == &images[TEXTURE_TILE]);
            // Only a wall blocks, and a wall is always drawn.
            FUZZ_CHECK(tile.solid == 0 || (tile.hidden == 0 && tile.texture == &images[TEXTURE_TILE]));
        }
    }
    FUZZ_CHECK(IsCellCorner(level.playerStart));
    FUZZ_CHECK(level.player.GetPosition() == level.playerStart);
    const bool noFlag = std::isnan(level.flagPosition.x);
    FUZZ_CHECK(noFlag ? std::isnan(level.flagPosition.y) : IsCellCorner(level.flagPosition));
    if (!noFlag) {
        const Tile& flag = (*level.grid)[static_cast<int>(level.flagPosition.y) / TILE_SIZE]
                                        [static_cast<int>(level.flagPosition.x) / TILE_SIZE];
        FUZZ_CHECK(flag.texture == &images[TEXTURE_FLAG] && flag.hidden == 0 && flag.solid == 0);
    }
    if (levelIndex >= 0 && levelIndex < 3) {
        // The start-up check and the loader read the same cells.
        FUZZ_CHECK(Reports(problems, levelIndex, "has no flag \"y\"") == noFlag);
        FUZZ_CHECK(!Reports(problems, levelIndex, "has no start \"x\"") || level.playerStart == Vector3());
    }
}

// The level checker names only levels and lines the file has.
void CheckTheChecker(const std::string& text) {
    const int levels = CountLevels(text);
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const LevelProblem& problem : CheckLevels(text)) {
        FUZZ_CHECK(problem.level >= 0 && problem.level <= levels);
        FUZZ_CHECK(problem.line >= 0 && problem.line <= lines);
        FUZZ_CHECK(!problem.what.empty());
    }
}

// The editor's hold of a file gives back its bytes exactly, and putting a level back changes no
// other level's lines.
void CheckThePack(const std::string& bytes) {
    const LevelPack pack = LevelPack::FromBytes(bytes);
    FUZZ_CHECK(pack.Bytes() == bytes);
    const int count = pack.Count();
    for (int index : {0, count - 1, count}) {
        if (index < 0) {
            continue;
        }
        LevelPack edited = pack;
        edited.SetLevel(index, index < count ? pack.Rows(index) : WalledLevel());
        FUZZ_CHECK(edited.Count() == std::max(count, index + 1));
        for (int other = 0; other < count; ++other) {
            if (other != index) {
                FUZZ_CHECK(edited.Rows(other) == pack.Rows(other));
            }
        }
        // The lines of the levels before this one, up to the empty lines that end the file (which
        // stay at its end).
        std::size_t body = pack.lines.size();
        while (body > 0 && pack.lines[body - 1].text.empty()) {
            --body;
        }
        const std::size_t before = static_cast<std::size_t>(std::min(index, count)) * GRID_ROWS;
        for (std::size_t line = 0; line < before && line < body; ++line) {
            FUZZ_CHECK(edited.lines[line].text == pack.lines[line].text);
            // A level added after a last line without a line end gives that line one.
            const bool gainsLineEnd =
                index == count && line + 1 == pack.lines.size() && pack.lines[line].end.empty();
            FUZZ_CHECK(edited.lines[line].end == pack.lines[line].end || gainsLineEnd);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> problems = CheckMapText(text, 3);
    for (int levelIndex : {0, 1, 2}) {
        LoadAndCheck(text, levelIndex, problems);
    }
    // The last level the text reaches into, whole or cut.
    const auto lines = std::count(text.begin(), text.end(), '\n');
    LoadAndCheck(text, static_cast<int>(lines / GRID_ROWS), problems);
    CheckTheChecker(text);
    CheckThePack(text);
    return 0;
}
