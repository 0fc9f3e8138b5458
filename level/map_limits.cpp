// Whether the game reads a level file back whole.
#include "level/map_limits.h"

#include "platform/translate.h"

std::string PastLimits(const LevelPack& pack, std::size_t byteCount, const std::set<int>& levels) {
    if (byteCount > MAP_FILE_LIMIT) {
        return platform::Fill(platform::Tr("the file would be {1} bytes, more than the game reads ({2})"),
                              {std::to_string(byteCount), std::to_string(MAP_FILE_LIMIT)});
    }
    if (levels.empty()) {
        return {};
    }
    if (const auto past = levels.lower_bound(MAX_LEVELS); past != levels.end()) {
        return platform::Fill(platform::Tr("level {1} is past the {2} levels the game plays"),
                              {std::to_string(*past + 1), std::to_string(MAX_LEVELS)});
    }
    // Only a line before a level's first line stops the reader on its way there: the first such line
    // of the file is the one to tell of, with the first level that lies past it.
    const std::size_t last = static_cast<std::size_t>(*levels.rbegin()) * GRID_ROWS;
    for (std::size_t i = 0; i < last && i < pack.lines.size(); ++i) {
        if (pack.lines[i].text.size() > MAP_LINE_LENGTH) {
            const int level = *levels.lower_bound(static_cast<int>(i / GRID_ROWS) + 1);
            return platform::Fill(
                platform::Tr("level {1} comes after line {2} (level {3}), which is longer than {4} "
                             "characters: the game reads no level past it"),
                {std::to_string(level + 1), std::to_string(i + 1), std::to_string(i / GRID_ROWS + 1),
                 std::to_string(MAP_LINE_LENGTH)});
        }
    }
    return {};
}
