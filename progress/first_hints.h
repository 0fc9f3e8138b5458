// Level 1's first-time hints: what to do there, one step at a time (walk, jump, put a fan down, aim
// it), each shown until the player has done it once, as the pass's events tell. Drawn only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/pass_events.h"

enum class HintStep : std::uint8_t { Walk, Jump, PlaceFan, AimFan };
inline constexpr std::size_t HINT_STEPS = 4;

struct FirstHints {
    // By HintStep: done once.
    std::array<bool, HINT_STEPS> done{};

    // What the pass did: each step it did is done, whichever is shown.
    void Take(const PassEvents& events);
    bool AllDone() const;
    // What the hint says now, in the player's language: the first step not done; empty once all are.
    const char* Text() const;
};
