// The mix's limiter: frame by frame, the gain comes back a little towards the headroom's, then falls
// at once as far as this frame needs to stay at the ceiling.
#include "platform/common/sound_limiter.h"

#include <algorithm>
#include <cstdlib>

#include "platform/sound.h"

namespace platform {

namespace {

// How far the gain comes back each frame, of what it still lacks: a time constant of 150 ms, long
// against a period of the lowest notes, so the gain does not follow the wave itself, and short
// enough that the music is back up soon after an effect ends.
constexpr std::int64_t kRelease = UNIT_GAIN / (SOUND_RATE * 15 / 100);
constexpr std::int64_t kHighest = std::int64_t{MIX_CEILING} * UNIT_GAIN;

// sum at gain, rounded to the nearest whole sample (UNIT_GAIN is 2^30).
std::int16_t Scaled(std::int32_t sum, std::int64_t gain) {
    return static_cast<std::int16_t>((sum * gain + UNIT_GAIN / 2) >> 30);
}

}  // namespace

void Limiter::Apply(const std::vector<std::int32_t>& sums, std::vector<std::int16_t>& out) {
    const std::size_t first = out.size();
    out.resize(first + sums.size() / 2 * 2);
    for (std::size_t i = 0; i + 1 < sums.size(); i += 2) {
        if (gain < HEADROOM_GAIN) {
            // Rounded up, so that the gain comes all the way back.
            gain = std::min(HEADROOM_GAIN,
                            gain + ((HEADROOM_GAIN - gain) * kRelease + UNIT_GAIN - 1) / UNIT_GAIN);
        }
        const std::int64_t peak = std::max(std::abs(sums[i]), std::abs(sums[i + 1]));
        if (peak * gain > kHighest) {
            gain = kHighest / peak;  // rounded down: the frame at most at the ceiling
        }
        out[first + i] = Scaled(sums[i], gain);
        out[first + i + 1] = Scaled(sums[i + 1], gain);
    }
}

std::int16_t AtHeadroom(std::int32_t sum) {
    return Scaled(sum, HEADROOM_GAIN);
}

}  // namespace platform
