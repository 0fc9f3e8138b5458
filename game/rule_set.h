// The rules a game plays by. Every run recorded before there was a choice plays by the first set,
// and always will, so that its recording replays to the same trace; the second mends what a new
// player trips over, each mend one switch where its rule acts.
#pragma once

#include <optional>
#include <string_view>

enum class RuleSet { Rules1030, Mended };

// The word a script's "rules" line and --rules give for each set.
inline constexpr const char* RuleSetName(RuleSet rules) {
    return rules == RuleSet::Mended ? "mended" : "1030";
}

// The set of that word; none for any other.
inline std::optional<RuleSet> RuleSetNamed(std::string_view name) {
    if (name == "1030") {
        return RuleSet::Rules1030;
    }
    if (name == "mended") {
        return RuleSet::Mended;
    }
    return std::nullopt;
}
