// Splitting a level file into lines and putting an edited level back among them.
#include "level/level_pack.h"

#include <algorithm>

#include "level/map_letters.h"

// Cuts a level file into lines and joins them again. Split walks the data with LineAt and stores
// each line's text apart from its end, so Bytes can give back what was read while Text writes
// plain line feeds. BodyLines leaves out the empty lines at the end; Count, Rows and SetLevel all
// build on it, with a level starting at line index * GRID_ROWS.
LevelRows WalledLevel() {
    LevelRows rows;
    const std::string wall(GRID_COLUMNS, TILE_WALL);
    const std::string inside = TILE_WALL + std::string(GRID_COLUMNS - 2, TILE_AIR) + TILE_WALL;
    for (int r = 0; r < GRID_ROWS; ++r) {
        rows[r] = r == 0 || r == GRID_ROWS - 1 ? wall : inside;
    }
    return rows;
}

// The two views are adjacent, so their sizes added to begin give the next line's start. For
// "ab\r\ncd" from 0 with crlfEnds, feed is 3 and textEnd is 2, giving "ab" and "\r\n".
LineSpan LineAt(std::string_view data, std::size_t begin, bool crlfEnds) {
    const std::size_t feed = data.find('\n', begin);
    if (feed == std::string_view::npos) {
        return {data.substr(begin), {}};
    }
    // Without feed > begin, an empty line would look at the byte before it, which lies outside the
    // data when begin is 0.
    const bool crlf = crlfEnds && feed > begin && data[feed - 1] == '\r';
    const std::size_t textEnd = crlf ? feed - 1 : feed;
    return {data.substr(begin, textEnd - begin), data.substr(textEnd, feed + 1 - textEnd)};
}

namespace {

LevelPack Split(const std::string& data, bool crlfEnds) {
    LevelPack pack;
    // One line more than there are line feeds at most: a file of short lines grows no copies.
    pack.lines.reserve(static_cast<std::size_t>(std::count(data.begin(), data.end(), '\n')) + 1);
    // Each pass takes at least one byte, so the loop ends, and data ending in a line feed yields
    // no extra empty line.
    for (std::size_t begin = 0; begin < data.size();) {
        const LineSpan line = LineAt(data, begin, crlfEnds);
        pack.lines.push_back({std::string(line.text), std::string(line.end)});
        begin += line.text.size() + line.end.size();
    }
    if (!pack.lines.empty() && !pack.lines.front().end.empty()) {
        pack.lineEnd = pack.lines.front().end;
    }
    return pack;
}

}  // namespace

LevelPack LevelPack::FromBytes(const std::string& bytes) {
    return Split(bytes, true);
}

LevelPack LevelPack::FromText(const std::string& text) {
    return Split(text, false);
}

std::string LevelPack::Bytes() const {
    std::string bytes;
    for (const Line& line : lines) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

std::string LevelPack::Text() const {
    std::string text;
    for (const Line& line : lines) {
        text += line.text;
        text += line.end.empty() ? "" : "\n";
    }
    return text;
}

std::size_t LevelPack::BodyLines() const {
    std::size_t body = lines.size();
    while (body > 0 && lines[body - 1].text.empty()) {
        --body;
    }
    return body;
}

int LevelPack::Count() const {
    // Rounds up: 25 body lines give (25 + 11) / 12 = 3 levels, 24 give 2.
    return static_cast<int>((BodyLines() + GRID_ROWS - 1) / GRID_ROWS);
}

LevelRows LevelPack::Rows(int index) const {
    LevelRows rows;
    const std::size_t first = static_cast<std::size_t>(index) * GRID_ROWS;
    const std::size_t body = BodyLines();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string text = first + r < body ? lines[first + r].text : "";
        text.resize(GRID_COLUMNS, TILE_AIR);
        rows[r] = text;
    }
    return rows;
}

void LevelPack::SetLevel(int index, const LevelRows& rows) {
    const std::size_t first = static_cast<std::size_t>(index) * GRID_ROWS;
    std::size_t body = BodyLines();
    if (first + GRID_ROWS <= body) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            lines[first + r].text = rows[r];
        }
        return;
    }
    // The level reaches past the lines there are: a new level, or a last level cut short.
    const bool endsWithFeed = lines.empty() || !lines.back().end.empty();
    std::vector<Line> added;
    // With 20 body lines and index 2, first is 24, so 4 lines of air go in ahead of the level's
    // 12.
    for (std::size_t i = body; i < first; ++i) {
        added.push_back({std::string(GRID_COLUMNS, TILE_AIR), lineEnd});
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (first + r < body) {
            lines[first + r].text = rows[r];
        } else {
            added.push_back({rows[r], lineEnd});
        }
    }
    // Inserting at body keeps the indexes below it valid and leaves the file's empty last lines
    // behind the new level.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(body), added.begin(), added.end());
    body += added.size();
    // The line that was last without a line end is last no more; the new last line takes its place.
    for (std::size_t i = 0; i < body; ++i) {
        if (lines[i].end.empty()) {
            lines[i].end = lineEnd;
        }
    }
    if (!endsWithFeed) {
        lines.back().end.clear();
    }
}
