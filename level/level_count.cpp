// Counting levels a piece of a file at a time.
#include "level/level_count.h"

#include <algorithm>
#include <cstring>

#include "level/map_limits.h"

namespace {

// Lines enough to hold every level the game plays: the first line of the last of them is this.
constexpr std::size_t kLastLevelsLine = static_cast<std::size_t>(MAX_LEVELS - 1) * GRID_ROWS;

}  // namespace

bool LevelCounter::Take(std::string_view piece) {
    piece = piece.substr(0, MAP_FILE_LIMIT - taken_);
    for (std::size_t at = 0; at < piece.size();) {
        const void* found = std::memchr(piece.data() + at, '\n', piece.size() - at);
        const std::size_t feed =
            found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - piece.data())
                             : piece.size();
        if (lineBytes_ == 0 && feed > at) {
            lineOpensWithReturn_ = piece[at] == '\r';
        }
        lineBytes_ += feed - at;
        if (found == nullptr) {
            at = feed;
            break;
        }
        // A line is empty when nothing stands before its line feed but the return of a CRLF.
        if (lineBytes_ > 1 || (lineBytes_ == 1 && !lineOpensWithReturn_)) {
            body_ = lines_ + 1;
        }
        ++lines_;
        lineBytes_ = 0;
        at = feed + 1;
        if (body_ > kLastLevelsLine) {
            taken_ += at;
            return false;
        }
    }
    taken_ += piece.size();
    return taken_ < MAP_FILE_LIMIT;
}

int LevelCounter::Levels() const {
    // A last line without a line feed is all text, a return in it too.
    const std::size_t body = lineBytes_ > 0 ? lines_ + 1 : body_;
    const std::size_t levels = (body + GRID_ROWS - 1) / GRID_ROWS;
    return static_cast<int>(std::min(levels, static_cast<std::size_t>(MAX_LEVELS)));
}

int CountPackLevels(std::string_view bytes) {
    LevelCounter counter;
    counter.Take(bytes);
    return counter.Levels();
}
