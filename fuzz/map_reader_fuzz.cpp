// Any map file: the reader never crashes and always builds a whole grid; it reads a level the checker
// passes exactly as its lines hold it, and a file's bytes as it reads their text.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "level/level.h"
#include "level/level_count.h"
#include "level/level_pack.h"
#include "level/line_characters.h"
#include "level/map_file.h"
#include "level/map_letters.h"

namespace {

constexpr float kTile = static_cast<float>(TILE_SIZE);

bool IsCellCorner(Vector2 p) {
    return std::fmod(p.x, kTile) == 0.0f && std::fmod(p.y, kTile) == 0.0f && p.x >= 0.0f &&
           p.x < kTile * GRID_COLUMNS && p.y >= 0.0f && p.y < kTile * GRID_ROWS;
}

Vector2 Corner(int row, int column) {
    return Vector2(kTile * static_cast<float>(column), kTile * static_cast<float>(row));
}

// The same tiles, start and flag (both without one alike).
bool SameLevel(const Level& a, const Level& b) {
    for (int r = 0; r < GRID_ROWS; ++r) {
        for (int c = 0; c < GRID_COLUMNS; ++c) {
            const Tile& x = (*a.grid)[r][c];
            const Tile& y = (*b.grid)[r][c];
            if (x.solid != y.solid || x.hidden != y.hidden || x.texture != y.texture ||
                x.color.ToArgb() != y.color.ToArgb() || !(x.rect == y.rect)) {
                return false;
            }
        }
    }
    const bool sameFlag =
        std::isnan(a.flagPosition.x) ? std::isnan(b.flagPosition.x) : a.flagPosition == b.flagPosition;
    return a.playerStart == b.playerStart && sameFlag;
}

void LoadAndCheck(const std::string& text, int levelIndex) {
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
            FUZZ_CHECK(tile.position == Vector2(kTile * c, kTile * r));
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
    // Loading reads the text a line at a time; the cells of its pack are the same level.
    Level fromPack;
    fromPack.SetTextures(images);
    fromPack.LoadCells(LevelCells(LevelPack::FromText(text), levelIndex));
    FUZZ_CHECK(SameLevel(level, fromPack));
}

// Up to the first level the checker names, every level plays as its lines hold it: the start and the
// flag where their letters are, and the flag standing on a wall that holds the player up.
void CheckSoundLevels(const LevelPack& pack, const std::vector<LevelProblem>& problems) {
    // The checker judges the levels played only.
    int sound = std::min(pack.Count(), MAX_LEVELS);
    for (const LevelProblem& problem : problems) {
        if (problem.level > 0) {
            sound = std::min(sound, problem.level - 1);
        }
    }
    // The first few and the last: the reader skips every level before the one it reads.
    for (int index = 0; index < sound; index = index < 7 ? index + 1 : std::max(index + 1, sound - 1)) {
        const LevelRows cells = LevelCells(pack, index);
        FUZZ_CHECK(cells == pack.Rows(index));
        Level level;
        level.LoadCells(cells);
        for (int r = 0; r < GRID_ROWS; ++r) {
            for (int c = 0; c < GRID_COLUMNS; ++c) {
                if (cells[r][c] == TILE_START) {
                    FUZZ_CHECK(level.playerStart == Corner(r, c));
                } else if (cells[r][c] == TILE_FLAG) {
                    FUZZ_CHECK(level.flagPosition == Corner(r, c));
                    FUZZ_CHECK(r + 1 < GRID_ROWS && (*level.grid)[r + 1][c].solid == 1);
                }
            }
        }
    }
}

bool SameProblems(const std::vector<LevelProblem>& a, const std::vector<LevelProblem>& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const LevelProblem& x, const LevelProblem& y) {
            return x.level == y.level && x.line == y.line && x.column == y.column && x.what == y.what;
        });
}

// A file's bytes and its text (carriage returns before line feeds dropped) are one file to the reader,
// the counting and the checker.
void CheckBytesAndText(const LevelPack& file, const std::vector<int>& indices) {
    const std::string text = file.Text();
    const LevelPack asText = LevelPack::FromText(text);
    FUZZ_CHECK(asText.Count() == file.Count() && CountLevels(text) == file.Count());
    FUZZ_CHECK(SameProblems(CheckLevels(text), CheckLevels(file)));
    for (int index : indices) {
        FUZZ_CHECK(LevelCells(asText, index) == LevelCells(file, index));
    }
}

// The level checker names only levels, lines and columns the file has, and never shows a control
// byte raw.
void CheckTheChecker(const std::string& text, const std::vector<LevelProblem>& problems) {
    const LevelPack pack = LevelPack::FromText(text);
    const int levels = pack.Count();
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const LevelProblem& problem : problems) {
        FUZZ_CHECK(problem.level >= 0 && problem.level <= levels);
        FUZZ_CHECK(problem.line >= 0 && problem.line <= lines);
        FUZZ_CHECK(problem.column >= 0);
        FUZZ_CHECK(problem.column == 0 ||
                   (problem.line > 0 &&
                    static_cast<std::size_t>(problem.column) <=
                        CountCharacters(pack.lines[static_cast<std::size_t>(problem.line - 1)].text)));
        FUZZ_CHECK(!problem.what.empty());
        // Whole UTF-8 characters only, and no control byte among them.
        for (std::size_t i = 0, size = 0; i < problem.what.size(); i += size) {
            size = CharacterSize(problem.what, i);
            const auto c = static_cast<unsigned char>(problem.what[i]);
            FUZZ_CHECK(size > 1 || (c >= 0x20 && c < 0x7F));
        }
    }
}

// The editor's hold of a file gives back its bytes exactly, and putting a level back changes no
// other level's lines.
void CheckThePack(const std::string& bytes) {
    const LevelPack pack = LevelPack::FromBytes(bytes);
    FUZZ_CHECK(pack.Bytes() == bytes);
    const int count = pack.Count();
    // The level select's count, taken a few bytes at a time, is the reader's.
    LevelCounter counter;
    for (std::size_t at = 0; at < bytes.size() && counter.Take(std::string_view(bytes).substr(at, 7));
         at += 7) {
    }
    FUZZ_CHECK(bytes.size() > MAP_FILE_LIMIT || counter.Levels() == std::min(count, MAX_LEVELS));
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
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The last level the bytes reach into, whole or cut.
    const int last = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n') / GRID_ROWS);
    const std::vector<int> indices = {0, 1, 2, last};
    // As text, the way the editor's test play hands a level over.
    for (int levelIndex : indices) {
        LoadAndCheck(bytes, levelIndex);
    }
    const std::vector<LevelProblem> problems = CheckLevels(bytes);
    CheckTheChecker(bytes, problems);
    CheckSoundLevels(LevelPack::FromText(bytes), problems);
    // As a file, the way the game reads one.
    const LevelPack file = LevelPack::FromBytes(bytes);
    CheckSoundLevels(file, CheckLevels(file));
    CheckBytesAndText(file, indices);
    CheckThePack(bytes);
    return 0;
}
