// What the game asks of the machine's sound: the sounds loaded from their files, and what each pass
// sounds like, handed over once as the pass ends. The real window plays it through the sound device;
// the headless backend can mix it, sample for sample, into a recording of the whole run; both with
// the same mixer, whose limiter keeps every sample under full scale.
#pragma once

#include <string>
#include <vector>

#include "platform/core.h"

namespace platform {

// Every sound is mixed at this rate, so a pass lasts 735 samples exactly.
inline constexpr int SOUND_RATE = 44100;
inline constexpr int SAMPLES_PER_PASS = SOUND_RATE / PASSES_PER_SECOND;
static_assert(SAMPLES_PER_PASS * PASSES_PER_SECOND == SOUND_RATE, "a pass is a whole number of samples");

// A sound by its place in the list OpenSound was given.
using SoundId = int;
inline constexpr SoundId NO_SOUND = -1;

// A sound played at volume, 0..100 of its group's volume.
struct SoundCue {
    SoundId sound = NO_SOUND;
    int volume = 100;
    bool operator==(const SoundCue&) const = default;
};

// What one pass sounds like. Volumes are 0..100.
struct PassSound {
    // Each starts at this pass and plays once.
    std::vector<SoundCue> effects;
    // Each plays round and round while it is listed, from its start when it was not in the last pass;
    // its volume follows the cue of every pass.
    std::vector<SoundCue> loops;
    // Round and round; from its start whenever it changes. NO_SOUND: none.
    SoundId music = NO_SOUND;
    int musicVolume = 100;
    // Of the effects and the loops, those already playing too.
    int effectsVolume = 100;
    bool operator==(const PassSound&) const = default;
};

// Opens the sound device and loads the files (OGG Vorbis or WAV), in that order. Without a device,
// or with one that fails, or with a file that cannot be read, says so in one warning and returns
// false: the game plays on in silence. Asking again while it is open keeps it; after a failure it
// stays silent until CloseSound.
bool OpenSound(const std::vector<std::string>& files);
// The pass's sound. While the window is minimised or hidden nothing is heard and no effect starts.
void PlayPass(const PassSound& sound);
// Stops every sound and closes the device.
void CloseSound();

}  // namespace platform
