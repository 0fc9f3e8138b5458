// The headless backend's sound: silent, unless the program asks for a recording of it; then each pass
// is mixed by our own mixer into one recording of the whole run.
#include <cstdio>
#include <limits>

#include "platform/common/backend.h"
#include "platform/common/sound_files.h"
#include "platform/common/sound_mix.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/sound.h"

namespace {

// What a WAV file's sizes can count: some six and three-quarter hours.
constexpr std::size_t kMostSamples = (std::numeric_limits<std::uint32_t>::max() - 64) / 2;

struct Recording {
    bool wanted = false;
    bool open = false;
    bool tooLong = false;
    std::vector<std::string> decoded;  // the files the mixer's bank holds, decoded once per program
    platform::SoundMix mix;
    platform::Samples samples;
};

Recording& Self() {
    static Recording self;
    return self;
}

// Decoded on a device that plays nothing, which goes again at once: the recording never needs it.
bool Decode(const std::vector<std::string>& files, std::vector<platform::Samples>& bank, std::string& error) {
    if (!platform::OpenMixer("dummy", error)) {
        return false;
    }
    std::vector<platform::ChunkPtr> chunks;
    const bool decoded = platform::DecodeFiles(files, chunks, error);
    bank.clear();
    for (const platform::ChunkPtr& chunk : chunks) {
        const auto* first = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        bank.emplace_back(first, first + chunk->alen / sizeof(std::int16_t));
    }
    chunks.clear();
    platform::CloseMixer();
    return decoded;
}

}  // namespace

namespace platform {

bool OpenSound(const std::vector<std::string>& files) {
    Recording& self = Self();
    if (!self.wanted || self.open) {
        return self.open;
    }
    if (files != self.decoded) {
        std::string error;
        self.decoded.clear();
        if (!Decode(files, self.mix.bank, error)) {
            std::fprintf(stderr, "driftle: warning: %s; the run is recorded in silence\n", error.c_str());
            self.mix.bank.clear();
        } else {
            self.decoded = files;
        }
    }
    self.mix.effects.clear();
    self.mix.loops.clear();
    self.mix.music = SoundMix::Voice{};
    // Without its sounds the recording is silence, as long as the run.
    self.open = true;
    return !self.mix.bank.empty();
}

void PlayPass(const PassSound& sound) {
    Recording& self = Self();
    if (!self.open || self.tooLong) {
        return;
    }
    if (self.samples.size() + 2 * static_cast<std::size_t>(SAMPLES_PER_PASS) > kMostSamples) {
        self.tooLong = true;
        return;
    }
    self.mix.Pass(sound, screen.windowShown, self.samples);
}

void CloseSound() {
    Self().open = false;
}

}  // namespace platform

namespace headless {

void RecordSound(bool record) {
    Recording& self = Self();
    self.wanted = record;
    self.tooLong = false;
    self.samples.clear();
    self.samples.shrink_to_fit();
}

const std::vector<std::int16_t>& RecordedSound() {
    return Self().samples;
}

bool SaveRecordedSound(const std::string& path, std::string& error) {
    if (Self().tooLong) {
        error = "the run is longer than a WAV file holds (6 hours 45 minutes)";
        return false;
    }
    return platform::WriteFileAtomically(path, platform::WavBytes(Self().samples), error);
}

}  // namespace headless
