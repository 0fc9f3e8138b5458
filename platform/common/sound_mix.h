// Our own mixer, over sounds decoded whole: the headless backend's, so that a run's sound is the
// same on every machine, every effect starting at the first sample of the pass that asked for it.
// Also what the device plays, at most: as many effects at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace platform {

// A sound at SOUND_RATE, left and right interleaved.
using Samples = std::vector<std::int16_t>;

// The most effects heard at once; a further one is left out until one ends.
inline constexpr std::size_t MAX_EFFECTS = 11;
inline constexpr std::size_t MAX_LOOPS = 4;

class SoundMix {
public:
    // Where a sound has got to, and its volume, 0..100 of its group's.
    struct Voice {
        SoundId sound = NO_SOUND;
        std::size_t at = 0;  // the next sample, counting left and right apiece
        int volume = 0;
    };

    std::vector<Samples> bank;  // by SoundId
    std::vector<Voice> effects;
    std::vector<Voice> loops;
    Voice music;

    // Starts and stops what the pass asks, then adds its SAMPLES_PER_PASS samples to the end of
    // out. Not heard (the window minimised): silence, and nothing starts, stops or moves on.
    void Pass(const PassSound& sound, bool heard, Samples& out);

private:
    bool Known(SoundId sound) const;
};

// A WAV file of samples: 16-bit stereo at SOUND_RATE.
std::string WavBytes(const Samples& samples);
// The same file made as the sound comes: the header of a file of that many samples, which a file
// written before its length is known takes first and has written over at the end, and the bytes of
// each further run of samples, added to bytes.
std::string WavHeader(std::size_t samples);
void AppendWavSamples(std::string& bytes, const Samples& samples);

}  // namespace platform
