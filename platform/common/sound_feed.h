// The mixer as a sound device pulls it: the game tells it each pass as the pass ends, and the
// device's own thread takes as many samples as it wants whenever it wants them. What the window and
// the browser play is so mixed as a recording of the run is, limiter and all.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/common/sound_mix.h"
#include "platform/sound.h"

namespace platform {

class SoundFeed {
public:
    explicit SoundFeed(std::vector<Samples> bank);

    // On the game's thread: what the pass asks, started at once. Not heard (the window minimised):
    // nothing starts, and the device is given silence with nothing moving on until it is heard.
    void Play(const PassSound& sound, bool heard);
    // On the device's thread: its next bytes, 16-bit samples in the machine's own order, left and
    // right interleaved.
    void Fill(unsigned char* stream, std::size_t bytes);

private:
    std::mutex mutex_;
    SoundMix mix_;
    bool heard_ = true;
    Samples mixed_;  // the samples Fill copies out, kept for its room
};

}  // namespace platform
