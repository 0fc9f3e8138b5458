// Medals: what a pack's names file asks of a clear of each of its levels (a target time, a target
// count of fans) and what a clear earns against it. Drawn only: no rule reads a medal, and a trace
// never holds one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class Medal : std::uint8_t { None, Bronze, Silver, Gold };

struct MedalTargets {
    std::optional<std::int64_t> hundredths;  // met by a clear shown at this time or faster
    std::optional<int> fans;                 // met by a clear with this many fans or fewer
    bool Any() const { return hundredths.has_value() || fans.has_value(); }
    bool operator==(const MedalTargets&) const = default;
};

// The most fans a target may allow; a target time is under 1000 minutes.
inline constexpr int MOST_TARGET_FANS = 999;

// The hundredths a clear of passes shows, cut as the game shows every time ("0:07.35").
std::int64_t ShownHundredths(std::int64_t passes);

// What a clear of passes with fans earns: gold when it meets every target the level sets, silver
// when it meets one of two, bronze when it meets none. None for a level that sets no target, whose
// clears earn no medal.
Medal MedalOf(const MedalTargets& targets, std::int64_t passes, int fans);

// The targets of a names file's line, "TIME FANS" (such as "0:09.50 1"; either "-" for none): TIME
// as the game shows times, M:SS.cc. False, with why in error, for anything else.
bool ReadMedalTargets(std::string_view text, MedalTargets& targets, std::string& error);

// The medal's name in the player's language ("Gold"); empty for none.
const char* MedalName(Medal medal);
// The banner's line on a clear: what it earned and what the next medal needs ("Silver: time met  ·
// gold needs 1 fan or fewer"). Empty for a level that sets no target.
std::string MedalVerdict(const MedalTargets& targets, std::int64_t passes, int fans);
// What gold asks, for a level not cleared yet ("gold: 0:09.50, 1 fan"); empty with no target.
std::string GoldAsks(const MedalTargets& targets);
