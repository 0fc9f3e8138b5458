// Ghosts written as the trace writes its numbers ("%.9g", so -0 stays -0) and read back strictly.
#include "app/ghost.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace {

void AppendNumber(float value, std::string& text) {
    char number[32];
    std::snprintf(number, sizeof number, "%.9g", static_cast<double>(value));
    text += number;
}

// The whole of word as a finite float, as "%.9g" writes one.
bool ReadNumber(std::string_view word, float& value) {
    const char* end = word.data() + word.size();
    const auto [stop, failure] = std::from_chars(word.data(), end, value, std::chars_format::general);
    return !word.empty() && failure == std::errc() && stop == end && std::isfinite(value);
}

}  // namespace

bool GhostText(const std::vector<Vector2>& ghost, std::string& text, std::string& error) {
    text.clear();
    for (std::size_t update = 0; update < ghost.size(); ++update) {
        const Vector2& place = ghost[update];
        if (!std::isfinite(place.x) || !std::isfinite(place.y)) {
            error = "the ghost's place after update " + std::to_string(update + 1) + " is not a number";
            return false;
        }
        AppendNumber(place.x, text);
        text += ' ';
        AppendNumber(place.y, text);
        text += '\n';
    }
    return true;
}

bool ReadGhostText(std::string_view text, std::vector<Vector2>& ghost) {
    ghost.clear();
    if (text.empty() || text.back() != '\n') {
        return false;
    }
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const std::size_t space = line.find(' ');
        Vector2 place;
        if (space == std::string_view::npos || !ReadNumber(line.substr(0, space), place.x) ||
            !ReadNumber(line.substr(space + 1), place.y)) {
            ghost.clear();
            return false;
        }
        ghost.push_back(place);
    }
    return true;
}
