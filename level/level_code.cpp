// Level codes. A code is five bits a symbol: the version's symbol, the level's bits, then a check of
// sixteen bits in four symbols. The level's bits are the name (its length in six bits, then its
// bytes), the start's and the flag's cells (eight bits each, in reading order), then the other cells
// in reading order as runs of one tile: the first run's tile in two bits, each run's length in an
// Elias gamma code, and each later run's tile in one bit (it is one of the two it is not). Levels are
// long runs of wall and air, so a level's code is some forty to sixty symbols where its sixteen by
// twelve letters would take ninety even packed; deflate's headers and whole bytes cost more than
// these runs on so little. The check is a CRC-16 of the symbols' values, one byte each: a changed
// symbol changes five bits of one byte and two swapped ones at most thirteen bits in a row, and a
// CRC of sixteen bits finds every such error.
#include "level/level_code.h"

#include <array>
#include <cstdint>
#include <vector>

#include "level/map_file.h"
#include "level/map_letters.h"
#include "level/pack_names.h"
#include "platform/translate.h"

namespace {

constexpr int VERSION = 1;
constexpr int CHECK_SYMBOLS = 4;
constexpr int CELLS = GRID_ROWS * GRID_COLUMNS;
constexpr int NAME_LENGTH_BITS = 6;
constexpr int CELL_BITS = 8;
// The tiles a run is made of, by their number in the code; the start and the flag are air in it.
constexpr std::array<char, 3> RUN_TILES{TILE_WALL, TILE_PASSABLE, TILE_AIR};

std::string Tr(const char* english) {
    return platform::Tr(english);
}

std::uint16_t Crc16(const std::vector<int>& values) {
    std::uint16_t crc = 0xFFFF;
    for (const int value : values) {
        crc = static_cast<std::uint16_t>(crc ^ (static_cast<unsigned>(value) << 8));
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<std::uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
        }
    }
    return crc;
}

// The symbol's value, -1 for a character no code has.
int SymbolValue(char c) {
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const std::size_t at = LEVEL_CODE_SYMBOLS.find(upper);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

class BitWriter {
public:
    void Put(unsigned value, int bits) {
        for (int bit = bits - 1; bit >= 0; --bit) {
            bits_.push_back(((value >> bit) & 1u) != 0);
        }
    }
    void PutGamma(unsigned value) {
        int width = 0;
        while ((value >> (width + 1)) != 0) {
            ++width;
        }
        Put(0, width);
        Put(value, width + 1);
    }
    // The bits in symbols of five, the last filled with zeros.
    std::vector<int> Symbols() const {
        std::vector<int> symbols;
        for (std::size_t at = 0; at < bits_.size(); at += 5) {
            int value = 0;
            for (std::size_t k = at; k < at + 5; ++k) {
                value = value * 2 + (k < bits_.size() && bits_[k] ? 1 : 0);
            }
            symbols.push_back(value);
        }
        return symbols;
    }

private:
    std::vector<bool> bits_;
};

class BitReader {
public:
    BitReader(const std::vector<int>& symbols, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            for (int bit = 4; bit >= 0; --bit) {
                bits_.push_back(((symbols[i] >> bit) & 1) != 0);
            }
        }
    }
    // False past the end.
    bool Take(int bits, unsigned& value) {
        value = 0;
        for (int k = 0; k < bits; ++k) {
            if (at_ == bits_.size()) {
                return false;
            }
            value = value * 2 + (bits_[at_++] ? 1u : 0u);
        }
        return true;
    }
    // A gamma code of at most maxWidth + 1 bits of value; false past the end or for a longer one.
    bool TakeGamma(int maxWidth, unsigned& value) {
        int width = 0;
        unsigned bit = 0;
        while (Take(1, bit) && bit == 0) {
            if (++width > maxWidth) {
                return false;
            }
        }
        if (bit == 0) {
            return false;
        }
        unsigned rest = 0;
        if (!Take(width, rest)) {
            return false;
        }
        value = (1u << width) | rest;
        return true;
    }
    // Whether what is left is the zeros that fill the last symbol.
    bool OnlyFillLeft() const {
        if (bits_.size() - at_ >= 5) {
            return false;
        }
        for (std::size_t k = at_; k < bits_.size(); ++k) {
            if (bits_[k]) {
                return false;
            }
        }
        return true;
    }

private:
    std::vector<bool> bits_;
    std::size_t at_ = 0;
};

// Of the two run tiles other than tile, the lower and the higher number.
int LowerOther(int tile) {
    return tile == 0 ? 1 : 0;
}
int HigherOther(int tile) {
    return tile == 2 ? 1 : 2;
}

int RunTileNumber(char cell) {
    return cell == TILE_WALL ? 0 : cell == TILE_PASSABLE ? 1 : 2;
}

}  // namespace

bool EncodeLevel(const CodedLevel& level, std::string& code, std::string& error) {
    int start = -1;
    int flag = -1;
    std::array<int, CELLS> tiles{};
    for (int r = 0; r < GRID_ROWS; ++r) {
        const std::string& row = level.rows[static_cast<std::size_t>(r)];
        if (row.size() != static_cast<std::size_t>(GRID_COLUMNS)) {
            error = Tr("a level code holds only rows of sixteen cells");
            return false;
        }
        for (int c = 0; c < GRID_COLUMNS; ++c) {
            const char cell = row[static_cast<std::size_t>(c)];
            const int at = r * GRID_COLUMNS + c;
            if (!IsMapLetter(cell)) {
                error = Tr("a level code holds only map letters");
                return false;
            }
            if ((cell == TILE_START && start >= 0) || (cell == TILE_FLAG && flag >= 0)) {
                error = Tr("a level code holds one start and one flag");
                return false;
            }
            start = cell == TILE_START ? at : start;
            flag = cell == TILE_FLAG ? at : flag;
            tiles[static_cast<std::size_t>(at)] = RunTileNumber(cell);
        }
    }
    if (start < 0 || flag < 0) {
        error = Tr("a level code holds one start and one flag");
        return false;
    }
    const std::string name = CleanName(level.name);
    BitWriter bits;
    bits.Put(static_cast<unsigned>(name.size()), NAME_LENGTH_BITS);
    for (const char byte : name) {
        bits.Put(static_cast<unsigned char>(byte), 8);
    }
    bits.Put(static_cast<unsigned>(start), CELL_BITS);
    bits.Put(static_cast<unsigned>(flag), CELL_BITS);
    bits.Put(static_cast<unsigned>(tiles[0]), 2);
    for (int at = 0; at < CELLS;) {
        int end = at + 1;
        while (end < CELLS && tiles[static_cast<std::size_t>(end)] == tiles[static_cast<std::size_t>(at)]) {
            ++end;
        }
        bits.PutGamma(static_cast<unsigned>(end - at));
        if (end < CELLS) {
            // The next tile is one of the two others: the higher of them is a 1.
            const int now = tiles[static_cast<std::size_t>(at)];
            bits.Put(tiles[static_cast<std::size_t>(end)] == HigherOther(now) ? 1u : 0u, 1);
        }
        at = end;
    }
    std::vector<int> symbols{VERSION};
    for (const int value : bits.Symbols()) {
        symbols.push_back(value);
    }
    const std::uint16_t check = Crc16(symbols);
    for (int k = CHECK_SYMBOLS - 1; k >= 0; --k) {
        symbols.push_back((check >> (5 * k)) & 31);
    }
    code.clear();
    for (const int value : symbols) {
        code += LEVEL_CODE_SYMBOLS[static_cast<std::size_t>(value)];
    }
    error.clear();
    return true;
}

bool DecodeLevel(std::string_view code, CodedLevel& level, std::string& error) {
    if (code.empty()) {
        error = Tr("the level code is empty");
        return false;
    }
    if (code.size() > LEVEL_CODE_LIMIT) {
        error = Tr("the level code is longer than any level's") + " (" + std::to_string(code.size()) + " " +
                Tr("characters") + ")";
        return false;
    }
    std::vector<int> symbols;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const int value = SymbolValue(code[i]);
        if (value < 0) {
            const char c = code[i];
            const bool shown = c > ' ' && c < 0x7F;
            error = Tr("character") + " " + std::to_string(i + 1) + " " +
                    (shown ? "\"" + std::string(1, c) + "\" " : std::string()) +
                    Tr("of the level code is not one it uses (the digits and the letters but I, L, O and U)");
            return false;
        }
        symbols.push_back(value);
    }
    // The shortest level's code: the version, the fewest bits a level takes, and the check.
    constexpr std::size_t shortest = 1 + (NAME_LENGTH_BITS + 2 * CELL_BITS + 2 + 15 + 4) / 5 + CHECK_SYMBOLS;
    if (symbols.size() < shortest) {
        error = Tr("the level code is cut short");
        return false;
    }
    const std::size_t body = symbols.size() - CHECK_SYMBOLS;
    unsigned check = 0;
    for (std::size_t i = body; i < symbols.size(); ++i) {
        check = check * 32 + static_cast<unsigned>(symbols[i]);
    }
    if (check !=
        Crc16(std::vector<int>(symbols.begin(), symbols.begin() + static_cast<std::ptrdiff_t>(body)))) {
        error = Tr("the level code does not match its check: a character is mistyped, missing or swapped");
        return false;
    }
    if (symbols[0] != VERSION) {
        error = Tr("the level code was made by a newer version of the game");
        return false;
    }
    const std::string broken = Tr("the level code matches its check but holds no level");
    BitReader bits(symbols, 1, body);
    unsigned length = 0;
    if (!bits.Take(NAME_LENGTH_BITS, length) || length > NAME_LENGTH) {
        error = broken;
        return false;
    }
    std::string name;
    for (unsigned k = 0; k < length; ++k) {
        unsigned byte = 0;
        if (!bits.Take(8, byte)) {
            error = broken;
            return false;
        }
        name += static_cast<char>(byte);
    }
    unsigned start = 0;
    unsigned flag = 0;
    unsigned first = 0;
    if (!bits.Take(CELL_BITS, start) || !bits.Take(CELL_BITS, flag) || !bits.Take(2, first) ||
        start >= static_cast<unsigned>(CELLS) || flag >= static_cast<unsigned>(CELLS) || start == flag ||
        first >= RUN_TILES.size()) {
        error = broken;
        return false;
    }
    std::string cells;
    for (unsigned tile = first;;) {
        unsigned run = 0;
        // A run never reaches past the level's last cell.
        if (!bits.TakeGamma(7, run) || cells.size() + run > static_cast<std::size_t>(CELLS)) {
            error = broken;
            return false;
        }
        cells.append(run, RUN_TILES[tile]);
        if (cells.size() == static_cast<std::size_t>(CELLS)) {
            break;
        }
        unsigned higher = 0;
        if (!bits.Take(1, higher)) {
            error = broken;
            return false;
        }
        const int now = static_cast<int>(tile);
        tile = static_cast<unsigned>(higher != 0 ? HigherOther(now) : LowerOther(now));
    }
    if (!bits.OnlyFillLeft()) {
        error = broken;
        return false;
    }
    cells[start] = TILE_START;
    cells[flag] = TILE_FLAG;
    constexpr auto columns = static_cast<std::size_t>(GRID_COLUMNS);
    for (std::size_t r = 0; r < level.rows.size(); ++r) {
        level.rows[r] = cells.substr(r * columns, columns);
    }
    level.name = CleanName(name);
    error.clear();
    return true;
}

std::string LevelTextOf(const CodedLevel& level) {
    std::string text;
    for (const std::string& row : level.rows) {
        text += row + "\n";
    }
    return text;
}

namespace {

// The checker's words for what makes the one level of text unplayable; empty when nothing does.
std::string LevelErrors(const LevelPack& pack, int index) {
    std::string errors;
    for (LevelProblem problem : CheckOneLevel(pack, index)) {
        if (!problem.warning) {
            errors += (errors.empty() ? "" : "; ") + DescribeProblem(problem);
        }
    }
    return errors;
}

}  // namespace

bool LevelCodeOf(const LevelPack& pack, int index, const std::string& name, std::string& code,
                 std::string& error) {
    if (index < 0 || index >= pack.Count()) {
        error = Tr("no such level");
        return false;
    }
    if (std::string errors = LevelErrors(pack, index); !errors.empty()) {
        error = Tr("the level cannot be played, so it has no code:") + " " + errors;
        return false;
    }
    return EncodeLevel({LevelCells(pack, index), name}, code, error);
}

bool LevelOfCode(std::string_view code, CodedLevel& level, std::string& error) {
    if (!DecodeLevel(code, level, error)) {
        return false;
    }
    // The level's lines are its own: its problems are told by its line, not by a level number.
    std::string errors;
    for (LevelProblem problem : CheckOneLevel(LevelPack::FromText(LevelTextOf(level)), 0)) {
        if (!problem.warning) {
            problem.level = 0;
            errors += (errors.empty() ? "" : "; ") + DescribeProblem(problem);
        }
    }
    if (!errors.empty()) {
        error = Tr("the level of the code cannot be played:") + " " + errors;
        return false;
    }
    return true;
}
