// The headless backend's sound: silent, unless the program asks for a recording of it; then each pass
// is mixed by our own mixer into one recording of the whole run, kept in memory for the tests or
// written to its WAV file as the run goes.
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
// Written out whenever this many samples are waiting: about a second and a half of sound.
constexpr std::size_t kSamplesAWrite = std::size_t{1} << 17;

struct Recording {
    bool wanted = false;
    bool open = false;
    bool tooLong = false;
    std::vector<std::string> decoded;  // the files the mixer's bank holds, decoded once per program
    platform::SoundMix mix;
    platform::Samples samples;  // the whole run, or when written to a file what waits to be written
    // The file the run is written to, when it is; the samples already in it, and why it failed.
    platform::AtomicFileWriter file;
    bool toFile = false;
    std::size_t written = 0;
    std::string error;
};

Recording& Self() {
    static Recording self;
    return self;
}

// Adds the samples waiting to the file. A failed write abandons it, saying why in error.
void WriteOut(Recording& self) {
    std::string bytes;
    platform::AppendWavSamples(bytes, self.samples);
    if (self.file.Append(bytes, self.error)) {
        self.written += self.samples.size();
    }
    self.samples.clear();
}

// Decoded on a device that plays nothing, which goes again at once: the recording never needs it.
bool Decode(const std::vector<std::string>& files, std::vector<platform::Samples>& bank, std::string& error) {
    if (!platform::OpenMixer("dummy", error)) {
        return false;
    }
    const bool decoded = platform::DecodeFiles(files, bank, error);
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
    self.mix.Stop();
    // Without its sounds the recording is silence, as long as the run.
    self.open = true;
    return !self.mix.bank.empty();
}

void PlayPass(const PassSound& sound) {
    Recording& self = Self();
    if (!self.open || self.tooLong) {
        return;
    }
    if (self.toFile && !self.file.IsOpen()) {
        return;  // a write failed: nothing more is heard
    }
    if (self.written + self.samples.size() + 2 * static_cast<std::size_t>(SAMPLES_PER_PASS) > kMostSamples) {
        self.tooLong = true;
        if (self.toFile) {
            // None of it can be saved: the disk is given back at once.
            self.file.Abandon();
            self.samples.clear();
        }
        return;
    }
    self.mix.Pass(sound, screen.windowShown, self.samples);
    if (self.toFile && self.samples.size() >= kSamplesAWrite) {
        WriteOut(self);
    }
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
    self.file.Abandon();
    self.toFile = false;
    self.written = 0;
    self.error.clear();
}

bool RecordSoundTo(const std::string& path, std::string& error) {
    RecordSound(true);
    Recording& self = Self();
    self.toFile = true;
    // The header's sizes are those of no sound yet; the end writes the real ones over them.
    if (!self.file.Open(path, error) || !self.file.Append(platform::WavHeader(0), error)) {
        RecordSound(false);
        return false;
    }
    return true;
}

bool FinishRecordedSound(std::string& error) {
    Recording& self = Self();
    bool saved = false;
    if (self.tooLong) {
        error = "the run is longer than a WAV file holds (6 hours 45 minutes)";
    } else if (self.file.IsOpen()) {
        WriteOut(self);
        saved = self.file.IsOpen() && self.file.WriteAt(0, platform::WavHeader(self.written), self.error) &&
                self.file.Commit(self.error);
        error = self.error;
    } else {
        error = self.error.empty() ? "no recording is written to a file" : self.error;
    }
    RecordSound(false);
    return saved;
}

const std::vector<std::int16_t>& RecordedSound() {
    return Self().samples;
}

}  // namespace headless
