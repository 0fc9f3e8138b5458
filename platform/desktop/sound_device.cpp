// The real window's sound: what each pass sounds like, played through SDL_mixer on the sound device.
// Channel 0 holds the music, the next ones the loops, the rest the effects.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/common/backend.h"
#include "platform/common/sound_files.h"
#include "platform/common/sound_mix.h"
#include "platform/sound.h"

namespace {

constexpr int kMusicChannel = platform::MUSIC_CHANNEL;
constexpr int kFirstLoop = platform::FIRST_LOOP_CHANNEL;
constexpr int kFirstEffect = platform::FIRST_EFFECT_CHANNEL;
constexpr int kChannels = platform::MIXER_CHANNELS;

struct Device {
    bool tried = false;
    bool open = false;
    bool paused = false;
    std::vector<platform::ChunkPtr> chunks;
    platform::SoundId music = platform::NO_SOUND;
    // What each channel plays, and at what volume of its group.
    std::array<platform::SoundCue, kChannels> playing{};
};

// While it lives, standard error goes nowhere: the sound libraries print their own lines (ALSA's
// several) while they look for a device, and the game says what came of it in one line of its own.
class StandardErrorSilenced {
public:
    StandardErrorSilenced() : saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0) {
            dup2(nowhere, STDERR_FILENO);
        }
        if (nowhere >= 0) {
            close(nowhere);
        }
    }
    StandardErrorSilenced(const StandardErrorSilenced&) = delete;
    StandardErrorSilenced& operator=(const StandardErrorSilenced&) = delete;
    ~StandardErrorSilenced() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }

private:
    int saved_;
};

Device& Self() {
    static Device self;
    return self;
}

bool Known(platform::SoundId sound) {
    return sound >= 0 && static_cast<std::size_t>(sound) < Self().chunks.size();
}

// Volumes of 0..100 and 0..100, as SDL_mixer's 0..128.
int MixVolume(int volume, int group) {
    return std::clamp(volume, 0, 100) * std::clamp(group, 0, 100) * MIX_MAX_VOLUME / (100 * 100);
}

// The volume first, so no sample is heard at the one before.
void Start(int channel, const platform::SoundCue& cue, int group, int loops) {
    Device& self = Self();
    platform::Mixer().volume(channel, MixVolume(cue.volume, group));
    if (platform::Mixer().playChannel(channel, self.chunks[static_cast<std::size_t>(cue.sound)].get(),
                                      loops) == channel) {
        self.playing[static_cast<std::size_t>(channel)] = cue;
    }
}

void PlayMusic(const platform::PassSound& sound) {
    Device& self = Self();
    if (sound.music != self.music) {
        platform::Mixer().haltChannel(kMusicChannel);
        self.music = Known(sound.music) ? sound.music : platform::NO_SOUND;
        if (self.music != platform::NO_SOUND) {
            Start(kMusicChannel, platform::SoundCue{self.music, 100}, sound.musicVolume, -1);
        }
    }
    platform::Mixer().volume(kMusicChannel, MixVolume(100, sound.musicVolume));
}

void PlayLoops(const platform::PassSound& sound) {
    Device& self = Self();
    auto listed = [&sound](platform::SoundId id) {
        return std::find_if(sound.loops.begin(), sound.loops.end(),
                            [id](const platform::SoundCue& cue) { return cue.sound == id; });
    };
    for (int channel = kFirstLoop; channel < kFirstEffect; ++channel) {
        platform::SoundCue& cue = self.playing[static_cast<std::size_t>(channel)];
        if (cue.sound == platform::NO_SOUND) {
            continue;
        }
        const auto still = listed(cue.sound);
        if (still == sound.loops.end()) {
            platform::Mixer().haltChannel(channel);
            cue = platform::SoundCue{};
        } else {
            cue.volume = still->volume;
            platform::Mixer().volume(channel, MixVolume(cue.volume, sound.effectsVolume));
        }
    }
    for (const platform::SoundCue& cue : sound.loops) {
        const auto begin = self.playing.begin() + kFirstLoop;
        const auto end = self.playing.begin() + kFirstEffect;
        const auto same = [&cue](const platform::SoundCue& c) { return c.sound == cue.sound; };
        if (!Known(cue.sound) || std::find_if(begin, end, same) != end) {
            continue;
        }
        const auto free = std::find_if(
            begin, end, [](const platform::SoundCue& c) { return c.sound == platform::NO_SOUND; });
        if (free != end) {
            Start(static_cast<int>(free - self.playing.begin()), cue, sound.effectsVolume, -1);
        }
    }
}

void PlayEffects(const platform::PassSound& sound) {
    Device& self = Self();
    for (int channel = kFirstEffect; channel < kChannels; ++channel) {
        platform::SoundCue& cue = self.playing[static_cast<std::size_t>(channel)];
        if (platform::Mixer().playing(channel) == 0) {
            cue = platform::SoundCue{};
        } else {
            platform::Mixer().volume(channel, MixVolume(cue.volume, sound.effectsVolume));
        }
    }
    for (const platform::SoundCue& cue : sound.effects) {
        const auto begin = self.playing.begin() + kFirstEffect;
        const auto free = std::find_if(begin, self.playing.end(), [](const platform::SoundCue& c) {
            return c.sound == platform::NO_SOUND;
        });
        if (Known(cue.sound) && free != self.playing.end()) {
            Start(static_cast<int>(free - self.playing.begin()), cue, sound.effectsVolume, 0);
        }
    }
}

}  // namespace

namespace platform {

bool OpenSound(const std::vector<std::string>& files) {
    Device& self = Self();
    if (self.tried) {
        return self.open;
    }
    self.tried = true;
    std::string error;
    bool opened = false;
    {
        const StandardErrorSilenced quiet;
        opened = OpenMixer(nullptr, error);
    }
    if (!opened) {
        std::fprintf(stderr, "driftle: warning: no sound device (%s); the game plays in silence\n",
                     error.c_str());
        return false;
    }
    if (!DecodeFiles(files, self.chunks, error)) {
        std::fprintf(stderr, "driftle: warning: %s; the game plays in silence\n", error.c_str());
        CloseMixer();
        return false;
    }
    self.open = true;
    return true;
}

void PlayPass(const PassSound& sound) {
    Device& self = Self();
    if (!self.open) {
        return;
    }
    // Minimised, nothing is heard; everything goes on from where it was once the window is back.
    if (!screen.windowShown) {
        if (!self.paused) {
            platform::Mixer().pause(-1);
            self.paused = true;
        }
        return;
    }
    if (self.paused) {
        platform::Mixer().resume(-1);
        self.paused = false;
    }
    PlayMusic(sound);
    PlayLoops(sound);
    PlayEffects(sound);
}

void CloseSound() {
    Device& self = Self();
    if (self.open) {
        platform::Mixer().haltChannel(-1);
        self.chunks.clear();  // before the mixer they were decoded for
        CloseMixer();
    }
    self = Device{};
}

}  // namespace platform
