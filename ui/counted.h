// A count with its noun, one of a thing or many: "1 level", "0 levels", "2 levels".
#pragma once

#include <string>
#include <string_view>

// The count and the noun, which takes an "s" for every count but one; plural names the noun for
// the others where that is not its plural.
inline std::string Counted(long long count, std::string_view noun, std::string_view plural = {}) {
    std::string text = std::to_string(count) + " ";
    if (count == 1) {
        text += noun;
    } else if (!plural.empty()) {
        text += plural;
    } else {
        text += noun;
        text += 's';
    }
    return text;
}
