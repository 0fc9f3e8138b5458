// Ghosts written as the trace writes its numbers ("%.9g", so -0 stays -0) and read back strictly.
#include "progress/ghost.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

void AppendNumber(float value, std::string& text) {
    char number[32];
    std::snprintf(number, sizeof number, "%.9g", static_cast<double>(value));
    text += number;
}

// What "%.9g" writes: a sign, digits with a point, an exponent; nothing else strtof would take (blanks,
// hexadecimal, "inf").
bool WrittenAsNumber(std::string_view word) {
    return !word.empty() && word[0] != '+' &&
           word.find_first_not_of("0123456789+-.eE") == std::string_view::npos &&
           word.find_first_of("0123456789") != std::string_view::npos;
}

// The whole of word as a finite float, as "%.9g" writes one. strtof in the C locale, which the game
// never leaves, rounds as exactly as from_chars, which not every C++ library has for floats.
bool ReadNumber(std::string_view word, float& value) {
    if (!WrittenAsNumber(word) || word.size() > 63) {
        return false;
    }
    char number[64];
    word.copy(number, word.size());
    number[word.size()] = '\0';
    // Subnormal places read back exactly too, though strtof says ERANGE of them: only an overflow,
    // to infinity, is refused.
    char* stop = nullptr;
    value = std::strtof(number, &stop);
    return stop == number + word.size() && std::isfinite(value);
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
