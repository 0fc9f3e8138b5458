// The sound device's side of the mixer: each side holds the lock only as long as it takes to tell or
// mix, so the game never waits on more than one of the device's short mixes.
#include "platform/common/sound_feed.h"

#include <cstring>
#include <utility>

namespace platform {

SoundFeed::SoundFeed(std::vector<Samples> bank) {
    mix_.bank = std::move(bank);
}

void SoundFeed::Play(const PassSound& sound, bool heard) {
    const std::lock_guard<std::mutex> lock(mutex_);
    heard_ = heard;
    if (heard) {
        mix_.Start(sound);
    }
}

void SoundFeed::Fill(unsigned char* stream, std::size_t bytes) {
    const std::size_t frames = bytes / (2 * sizeof(std::int16_t));
    mixed_.clear();
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        mix_.Mix(frames, heard_, mixed_);
    }
    if (!mixed_.empty()) {
        std::memcpy(stream, mixed_.data(), mixed_.size() * sizeof(std::int16_t));
    }
    // A piece of a frame, which the device never asks for, is silence.
    std::memset(stream + mixed_.size() * sizeof(std::int16_t), 0,
                bytes - mixed_.size() * sizeof(std::int16_t));
}

}  // namespace platform
