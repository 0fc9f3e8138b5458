// Our own mixer, over sounds decoded whole, with its limiter: one mix for the window's and the
// browser's sound device (through SoundFeed) and for the headless backend's recording, whose samples
// are the same on every machine, every effect starting at the first sample of the pass that asked
// for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/sound_limiter.h"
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
    // Of the pass last started, 0..100.
    int musicVolume = 100;
    int effectsVolume = 100;
    Limiter limiter;

    // Starts and stops what the pass asks, and takes its volumes.
    void Start(const PassSound& sound);
    // Adds the next frames (a sample left and one right apiece) to the end of out. Not heard (the
    // window minimised): silence, and nothing moves on.
    void Mix(std::size_t frames, bool heard, Samples& out);
    // A pass as a recording hears it: what it asks started, unless not heard, then its
    // SAMPLES_PER_PASS frames.
    void Pass(const PassSound& sound, bool heard, Samples& out);
    // Nothing playing, the limiter at rest; the bank stays.
    void Stop();

private:
    bool Known(SoundId sound) const;
    std::vector<std::int32_t> sums_;  // the frames being mixed, kept for its room
};

// A WAV file of samples: 16-bit stereo at SOUND_RATE.
std::string WavBytes(const Samples& samples);
// The same file made as the sound comes: the header of a file of that many samples, which a file
// written before its length is known takes first and has written over at the end, and the bytes of
// each further run of samples, added to bytes.
std::string WavHeader(std::size_t samples);
void AppendWavSamples(std::string& bytes, const Samples& samples);

}  // namespace platform
