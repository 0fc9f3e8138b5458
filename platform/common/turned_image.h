// Inside the platform only: an image's turned copies, one per angle it is drawn at, kept up to a
// bound and given up least recently drawn first.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "platform/common/backend.h"

namespace platform {

// The image turned by one angle, cut to the part that shows; box is where that part lies in the
// square the turned image fits in (TurnedSide).
struct TurnedCopy {
    Texture texture;
    SDL_Rect box{};
};

class TurnedCopies {
public:
    // Enough for a thousand fans all aimed differently, and a bound on their memory.
    static constexpr std::size_t MOST_COPIES = 1024;

    // The copy for angle, now the most recently drawn; none when there is none yet.
    const TurnedCopy* Find(float angle);
    // Keeps copy for angle as the most recently drawn, giving up the least recently drawn one when
    // there are already MOST_COPIES.
    const TurnedCopy& Keep(float angle, TurnedCopy copy);
    std::size_t Size() const { return byAngle_.size(); }

private:
    struct Entry {
        std::uint32_t angle;  // the float's bits: every angle is its own, NaN included
        TurnedCopy copy;
    };
    std::list<Entry> recent_;  // most recently drawn first
    std::unordered_map<std::uint32_t, std::list<Entry>::iterator> byAngle_;
};

}  // namespace platform
