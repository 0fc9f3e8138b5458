// Reading the map file: a level's 16 by 12 cells as the game plays them, what each letter makes,
// and the level checker.
#include "level/map_file.h"

#include <algorithm>
#include <limits>

#include "level/level.h"
#include "level/line_characters.h"
#include "level/map_letters.h"
#include "platform/files.h"
#include "ui/counted.h"

bool ReadMapFile(const std::string& path, std::string& text, std::string& error) {
    LevelPack pack;
    const bool read = ReadLevelPack(path, pack, error);
    text = pack.Text();
    return read;
}

bool ReadLevelPack(const std::string& path, LevelPack& pack, std::string& error) {
    std::string bytes;
    bool cut = false;
    const bool read = platform::ReadRegularFile(path, MAP_FILE_LIMIT, bytes, error, cut);
    pack = LevelPack::FromBytes(read ? bytes : std::string());
    pack.cutAt = read && cut ? bytes.size() : 0;
    return read;
}

namespace {

// The game's reading of level levelIndex (see LevelCells) from lines handed over in file order:
// next(text) gives the next line's text, false after the last.
template <typename NextLine>
LevelRows ReadCells(NextLine next, int levelIndex) {
    LevelRows cells;
    cells.fill(std::string(GRID_COLUMNS, TILE_AIR));
    // A level before the first (there is none) reads from the top, as the first does.
    const std::size_t first = levelIndex > 0 ? static_cast<std::size_t>(levelIndex) * GRID_ROWS : 0;
    std::string_view text;
    // The game has always skipped earlier lines into a buffer of sixteen bytes: a longer line
    // stops its reading there. Fewer lines than that, and there is nothing left to read.
    for (std::size_t i = 0; i < first; ++i) {
        if (!next(text) || text.size() > MAP_LINE_LENGTH) {
            return cells;
        }
    }
    // Then it takes characters one by one, passing over line feeds, and runs on into the lines
    // after the level's own when they are short.
    constexpr std::size_t kCells = static_cast<std::size_t>(GRID_ROWS) * GRID_COLUMNS;
    for (std::size_t cell = 0; cell < kCells && next(text);) {
        for (std::size_t k = 0; k < text.size() && cell < kCells; ++k, ++cell) {
            cells[cell / GRID_COLUMNS][cell % GRID_COLUMNS] = text[k];
        }
    }
    return cells;
}

// The same straight from the data, a line at a time: loading a level copies no line of the file.
LevelRows ReadCells(std::string_view data, bool crlfEnds, int levelIndex) {
    std::size_t begin = 0;
    auto next = [&](std::string_view& text) {
        if (begin >= data.size()) {
            return false;
        }
        const LineSpan line = LineAt(data, begin, crlfEnds);
        text = line.text;
        begin += line.text.size() + line.end.size();
        return true;
    };
    return ReadCells(next, levelIndex);
}

}  // namespace

LevelRows LevelCells(const LevelPack& pack, int levelIndex) {
    std::size_t i = 0;
    auto next = [&](std::string_view& text) {
        if (i == pack.lines.size()) {
            return false;
        }
        text = pack.lines[i++].text;
        return true;
    };
    return ReadCells(next, levelIndex);
}

void Level::LoadMap(const std::string& path, int levelIndex) {
    // A file that went away since start-up gives an empty level, as a file without cells does.
    std::string bytes;
    std::string error;
    if (!platform::ReadRegularFile(path, MAP_FILE_LIMIT, bytes, error)) {
        bytes.clear();
    }
    LoadCells(ReadCells(bytes, true, levelIndex));
}

void Level::LoadMapText(const std::string& text, int levelIndex) {
    LoadCells(ReadCells(text, false, levelIndex));
}

void Level::LoadCells(const LevelRows& cells) {
    // Rebuilding a loaded level replaces its grid; the old one is freed.
    grid.emplace();

    // A level without an "x" starts the player at (0, 0); without a "y" it has no flag, and a NaN
    // flag position is equal to no box edge, so such a level can never be finished.
    playerStart = Vector2(0.0f, 0.0f);
    player.SetPosition(playerStart);
    const float noFlag = std::numeric_limits<float>::quiet_NaN();
    flagPosition = Vector2(noFlag, noFlag);

    // In reading order, so that of two starts (or flags) the later one counts.
    for (int r = 0; r < GRID_ROWS; ++r) {
        const std::string& row = cells[r];
        for (int c = 0; c < GRID_COLUMNS; ++c) {
            const char cell = static_cast<std::size_t>(c) < row.size() ? row[c] : TILE_AIR;
            const auto x = static_cast<std::int16_t>(TILE_SIZE * c);
            const auto y = static_cast<std::int16_t>(TILE_SIZE * r);
            (*grid)[r][c] = TileFromChar(x, y, cell);
            PlaceMarker(x, y, cell);
        }
    }
}

Tile Level::TileFromChar(std::int16_t x, std::int16_t y, char input) const {
    Tile temp;
    temp.position = Vector2(static_cast<float>(x), static_cast<float>(y));
    temp.rect = Rect{x, y, x + TILE_SIZE, y + TILE_SIZE};
    const platform::Image* const flagTexture = textures ? (*textures)[TEXTURE_FLAG] : nullptr;
    const platform::Image* const tileTexture = textures ? (*textures)[TEXTURE_TILE] : nullptr;
    switch (input) {
        case TILE_WALL:
            temp.solid = true;
            temp.hidden = false;
            temp.texture = tileTexture;
            temp.color = Color(WHITE);
            break;
        case TILE_START:
            temp.solid = false;
            temp.hidden = true;
            break;
        case TILE_FLAG:
            temp.solid = false;
            temp.hidden = false;
            temp.texture = flagTexture;
            temp.color = Color(WHITE);
            break;
        case TILE_PASSABLE:
            temp.solid = false;
            temp.hidden = false;
            temp.passable = true;
            temp.texture = tileTexture;
            temp.color = Color(WHITE);
            break;
        default:
            // " " and any character the map does not know: an empty cell.
            temp.solid = false;
            temp.hidden = true;
            temp.texture = nullptr;
            temp.color = Color(0x00FFFFFF);
            break;
    }
    return temp;
}

void Level::PlaceMarker(std::int16_t x, std::int16_t y, char input) {
    const Vector2 corner(static_cast<float>(x), static_cast<float>(y));
    if (input == TILE_START) {
        playerStart = corner;
        player.SetPosition(playerStart);
    } else if (input == TILE_FLAG) {
        flagPosition = corner;
    }
}

namespace {

std::string Quoted(char c) {
    return ShownCharacter(std::string_view(&c, 1));
}

// The map letters, as a problem lists them.
std::string MapLetters() {
    return "(" + Quoted(TILE_AIR) + ", " + Quoted(TILE_WALL) + ", " + Quoted(TILE_START) + ", " +
           Quoted(TILE_FLAG) + ", " + Quoted(TILE_PASSABLE) + ")";
}

// The first character of row that is not a map letter, at its column, with what the game reads
// there (a byte is a cell to it, so a letter of two bytes or more is as many cells, and the line
// longer than a player counts it), and how many more the row holds; false when each is a map letter.
bool StrangeLetters(const std::string& row, long& column, std::string& what) {
    std::size_t count = 0;
    std::string_view first;
    long at = 0;
    for (std::size_t k = 0, size = 0; k < row.size(); k += size) {
        size = CharacterSize(row, k);
        ++at;
        if (size == 1 && IsMapLetter(row[k])) {
            continue;
        }
        if (count++ == 0) {
            first = std::string_view(row).substr(k, size);
            column = at;
        }
    }
    if (count == 0) {
        return false;
    }
    what = ShownCharacter(first) + " is not a map letter " + MapLetters();
    if (first.size() == 1) {
        what += ": the game reads it as air";
    } else {
        // The line's length as the game reads it: what a player counts as sixteen may be more.
        what += ": the game reads its " + Counted(static_cast<long long>(first.size()), "byte") + " as " +
                Counted(static_cast<long long>(first.size()), "cell") + " of air, and the line as " +
                Counted(static_cast<long long>(row.size()), "cell");
    }
    if (count > 1) {
        what += (count == 2 ? "; so is " : "; so are ") +
                Counted(static_cast<long long>(count - 1), "more character") + " of the line";
    }
    return true;
}

// The errors of level (from 0) of the pack, whose body is its lines that hold levels, added to
// problems.
void CheckLevel(const LevelPack& pack, int level, std::size_t body, std::vector<LevelProblem>& problems) {
    const std::size_t first = static_cast<std::size_t>(level) * GRID_ROWS;
    const std::size_t end = std::min(first + GRID_ROWS, body);
    const std::string span = "lines " + std::to_string(first + 1) + "-" + std::to_string(first + GRID_ROWS);
    const int number = level + 1;
    auto report = [&](std::size_t line, long column, std::string what) {
        problems.push_back({number, static_cast<long>(line), column, std::move(what)});
    };
    int starts = 0;
    int flags = 0;
    for (std::size_t i = first; i < end; ++i) {
        const std::string& row = pack.lines[i].text;
        const std::size_t characters = CountCharacters(row);
        if (characters != MAP_LINE_LENGTH) {
            report(i + 1, 0,
                   "has " + Counted(static_cast<long long>(characters), "character") + ", not " +
                       std::to_string(MAP_LINE_LENGTH));
        }
        long column = 0;
        std::string strange;
        if (StrangeLetters(row, column, strange)) {
            report(i + 1, column, std::move(strange));
        }
        // Character by character, so that a flag's column is the one a player sees; the start and
        // the flag are ASCII, never a byte of a longer character.
        long at = 0;
        for (std::size_t c = 0, size = 0; c < row.size(); c += size) {
            size = CharacterSize(row, c);
            ++at;
            if (size != 1) {
                continue;
            }
            starts += row[c] == TILE_START ? 1 : 0;
            if (row[c] != TILE_FLAG) {
                continue;
            }
            ++flags;
            // The character wins standing on the flag's cell, so a wall must hold it up there.
            const std::string* const below = i + 1 < end ? &pack.lines[i + 1].text : nullptr;
            if (below == nullptr || c >= below->size() || (*below)[c] != TILE_WALL) {
                report(i + 1, 0,
                       "the flag " + Quoted(TILE_FLAG) + " in column " + std::to_string(at) +
                           " does not stand on a wall " + Quoted(TILE_WALL));
            }
        }
    }
    if (end - first < static_cast<std::size_t>(GRID_ROWS)) {
        report(0, 0, "the file ends at line " + std::to_string(body) + ", inside the level (" + span + ")");
    }
    if (starts != 1) {
        report(0, 0,
               starts == 0
                   ? "no start " + Quoted(TILE_START) + " in " + span
                   : Counted(starts, "start") + " " + Quoted(TILE_START) + " in " + span + ", not one");
    }
    if (flags != 1) {
        report(0, 0,
               flags == 0 ? "no flag " + Quoted(TILE_FLAG) + " in " + span
                          : Counted(flags, "flag") + " " + Quoted(TILE_FLAG) + " in " + span + ", not one");
    }
}

// The warnings of level (from 0), as LevelWarnings finds them, added to warnings.
void WarnOfLevel(const LevelPack& pack, int level, std::size_t body, std::vector<LevelProblem>& warnings) {
    const std::size_t first = static_cast<std::size_t>(level) * GRID_ROWS;
    const std::size_t end = std::min(first + GRID_ROWS, body);
    for (std::size_t i = first; i < end; ++i) {
        const std::string& row = pack.lines[i].text;
        // The floor is the next row of the same level: a level's bottom row has none.
        const std::string* const below = i + 1 < end ? &pack.lines[i + 1].text : nullptr;
        long at = 0;
        for (std::size_t c = 0, size = 0; c < row.size(); c += size) {
            size = CharacterSize(row, c);
            ++at;
            if (size != 1 || row[c] != TILE_FLAG || below == nullptr || c >= below->size() ||
                (*below)[c] != TILE_WALL) {
                continue;  // not a flag, or one the checker already finds in the air
            }
            // The game reads a byte as a cell: the walls that matter are the bytes beside the flag's.
            const bool wallLeft = c > 0 && row[c - 1] == TILE_WALL;
            const bool wallRight = c + 1 < row.size() && row[c + 1] == TILE_WALL;
            if (!wallLeft && !wallRight) {
                warnings.push_back({level + 1, static_cast<long>(i + 1), at,
                                    "the character must stop exactly on the flag", true});
            }
        }
    }
}

}  // namespace

int CountLevels(const std::string& text) {
    return LevelPack::FromText(text).Count();
}

std::vector<LevelProblem> CheckLevels(const std::string& text) {
    return CheckLevels(LevelPack::FromText(text));
}

std::vector<LevelProblem> CheckLevels(const LevelPack& pack) {
    std::vector<LevelProblem> problems;
    if (pack.cutAt > 0) {
        problems.push_back({0, 0, 0,
                            "the file is larger than the game reads, and is cut at " +
                                Counted(static_cast<long long>(pack.cutAt), "byte")});
    }
    const std::size_t body = pack.BodyLines();
    if (body == 0) {
        problems.push_back({0, 0, 0, "the file holds no level"});
        return problems;
    }
    const int levelCount = pack.Count();
    if (levelCount > MAX_LEVELS) {
        problems.push_back({0, 0, 0,
                            "the file holds " + Counted(levelCount, "level") + "; only the first " +
                                std::to_string(MAX_LEVELS) + " are played"});
    }
    // Levels past those played are left out, as the problem above says; judging them would only
    // bury the file in problems of levels no one plays.
    for (int level = 0; level < std::min(levelCount, MAX_LEVELS); ++level) {
        CheckLevel(pack, level, body, problems);
    }
    return problems;
}

std::vector<LevelProblem> LevelWarnings(const LevelPack& pack) {
    std::vector<LevelProblem> warnings;
    const std::size_t body = pack.BodyLines();
    for (int level = 0; level < std::min(pack.Count(), MAX_LEVELS); ++level) {
        WarnOfLevel(pack, level, body, warnings);
    }
    return warnings;
}

std::vector<LevelProblem> CheckLevelsAndWarnings(const LevelPack& pack) {
    std::vector<LevelProblem> all;
    const std::vector<LevelProblem> warnings = LevelWarnings(pack);
    std::size_t next = 0;
    for (LevelProblem& problem : CheckLevels(pack)) {
        // A level's warnings go after its own errors, before the next level's.
        while (problem.level > 0 && next < warnings.size() && warnings[next].level < problem.level) {
            all.push_back(warnings[next++]);
        }
        all.push_back(std::move(problem));
    }
    all.insert(all.end(), warnings.begin() + static_cast<std::ptrdiff_t>(next), warnings.end());
    return all;
}

std::vector<LevelProblem> CheckOneLevel(const LevelPack& pack, int index) {
    std::vector<LevelProblem> problems;
    if (index < 0 || index >= pack.Count()) {
        return problems;
    }
    const std::size_t body = pack.BodyLines();
    CheckLevel(pack, index, body, problems);
    WarnOfLevel(pack, index, body, problems);
    return problems;
}

std::string DescribeProblem(const LevelProblem& problem) {
    std::string where;
    if (problem.level > 0) {
        where = "level " + std::to_string(problem.level);
    }
    if (problem.line > 0) {
        where += (where.empty() ? "" : ", ") + std::string("line ") + std::to_string(problem.line);
    }
    if (problem.column > 0) {
        where += (where.empty() ? "" : ", ") + std::string("column ") + std::to_string(problem.column);
    }
    return where.empty() ? problem.what : where + ": " + problem.what;
}
