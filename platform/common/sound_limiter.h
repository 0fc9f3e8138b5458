// What keeps the mix under full scale, whatever plays at once at whatever volume: a fixed headroom,
// then a gain that falls at once to hold a louder frame at the ceiling and comes back slowly, so that
// a pile of effects is turned down smoothly instead of clipped, and what stays under the ceiling is
// only ever the headroom quieter. Whole numbers only, so every machine makes the same samples; and
// no look-ahead, so an effect still starts at the first sample of its pass.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// No sample of the mix goes past this: -1 dBFS. The window and the browser hand the mix to a device
// that may convert it to a rate of its own, and a converted wave can peak a little between our
// samples; a dB is room enough for that.
inline constexpr std::int16_t MIX_CEILING = 29203;  // 32767 x 10^(-1/20), rounded down

// Gains in 1/2^30.
inline constexpr std::int64_t UNIT_GAIN = std::int64_t{1} << 30;
// Every sum is first turned down by a quarter, 2.5 dB: the loudest effect over the loudest piece of
// music, both at full volume, then stays under the ceiling, so the limiter acts only when sounds
// pile up.
inline constexpr std::int64_t HEADROOM_GAIN = UNIT_GAIN * 3 / 4;

struct Limiter {
    // The gain now: HEADROOM_GAIN at rest, less while a loud passage is held down.
    std::int64_t gain = HEADROOM_GAIN;

    // The sums of left and right, interleaved, as samples added to the end of out. Left and right
    // share one gain, so a sound keeps its place between them.
    void Apply(const std::vector<std::int32_t>& sums, std::vector<std::int16_t>& out);
};

// What a sum comes out as while the limiter is at rest: any sum it leaves alone, up to 38,937 either
// way.
std::int16_t AtHeadroom(std::int32_t sum);

}  // namespace platform
