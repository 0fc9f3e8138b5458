// The game's mixer: whole numbers only, so every machine mixes the same samples.
#include "platform/common/sound_mix.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kFullGain = 100 * 100;

// Adds a voice's next samples to the mix at gain (0..kFullGain); looping voices wrap round, others
// end. False once it has ended.
bool MixVoice(const Samples& samples, SoundMix::Voice& voice, int gain, bool loop,
              std::vector<std::int32_t>& mix) {
    if (samples.empty()) {
        return false;
    }
    for (std::int32_t& sum : mix) {
        if (voice.at >= samples.size()) {
            if (!loop) {
                return false;
            }
            voice.at = 0;
        }
        sum += samples[voice.at++] * gain / kFullGain;
    }
    return loop || voice.at < samples.size();
}

int Clamped(int volume) {
    return std::clamp(volume, 0, 100);
}

void Append(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

bool SoundMix::Known(SoundId sound) const {
    return sound >= 0 && static_cast<std::size_t>(sound) < bank.size();
}

void SoundMix::Start(const PassSound& sound) {
    if (sound.music != music.sound) {
        music = Voice{Known(sound.music) ? sound.music : NO_SOUND, 0, 100};
    }
    // A loop listed again goes on where it was, at the volume of this pass.
    std::vector<Voice> playing;
    for (const SoundCue& cue : sound.loops) {
        if (!Known(cue.sound) || playing.size() == MAX_LOOPS) {
            continue;
        }
        const auto was = std::find_if(loops.begin(), loops.end(),
                                      [&cue](const Voice& voice) { return voice.sound == cue.sound; });
        playing.push_back(Voice{cue.sound, was == loops.end() ? 0 : was->at, Clamped(cue.volume)});
    }
    loops = std::move(playing);
    for (const SoundCue& cue : sound.effects) {
        if (Known(cue.sound) && effects.size() < MAX_EFFECTS) {
            effects.push_back(Voice{cue.sound, 0, Clamped(cue.volume)});
        }
    }
    musicVolume = Clamped(sound.musicVolume);
    effectsVolume = Clamped(sound.effectsVolume);
}

void SoundMix::Mix(std::size_t frames, bool heard, Samples& out) {
    if (!heard) {
        out.resize(out.size() + frames * 2, 0);
        return;
    }
    sums_.assign(frames * 2, 0);
    if (music.sound != NO_SOUND) {
        MixVoice(bank[static_cast<std::size_t>(music.sound)], music, musicVolume * 100, true, sums_);
    }
    for (Voice& voice : loops) {
        MixVoice(bank[static_cast<std::size_t>(voice.sound)], voice, voice.volume * effectsVolume, true,
                 sums_);
    }
    std::erase_if(effects, [&](Voice& voice) {
        return !MixVoice(bank[static_cast<std::size_t>(voice.sound)], voice, voice.volume * effectsVolume,
                         false, sums_);
    });
    limiter.Apply(sums_, out);
}

void SoundMix::Pass(const PassSound& sound, bool heard, Samples& out) {
    if (heard) {
        Start(sound);
    }
    Mix(static_cast<std::size_t>(SAMPLES_PER_PASS), heard, out);
}

void SoundMix::Stop() {
    effects.clear();
    loops.clear();
    music = Voice{};
    limiter = Limiter{};
}

std::string WavHeader(std::size_t samples) {
    constexpr std::uint32_t kChannels = 2;
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto data = static_cast<std::uint32_t>(samples * kBytesPerSample);
    std::string bytes = "RIFF";
    Append(bytes, 36 + data, 4);
    bytes += "WAVEfmt ";
    Append(bytes, 16, 4);
    Append(bytes, 1, 2);  // plain integer samples
    Append(bytes, kChannels, 2);
    Append(bytes, SOUND_RATE, 4);
    Append(bytes, SOUND_RATE * kChannels * kBytesPerSample, 4);
    Append(bytes, kChannels * kBytesPerSample, 2);
    Append(bytes, 8 * kBytesPerSample, 2);
    bytes += "data";
    Append(bytes, data, 4);
    return bytes;
}

void AppendWavSamples(std::string& bytes, const Samples& samples) {
    bytes.reserve(bytes.size() + samples.size() * 2);
    for (const std::int16_t sample : samples) {
        Append(bytes, static_cast<std::uint16_t>(sample), 2);
    }
}

std::string WavBytes(const Samples& samples) {
    std::string bytes = WavHeader(samples.size());
    AppendWavSamples(bytes, samples);
    return bytes;
}

}  // namespace platform
