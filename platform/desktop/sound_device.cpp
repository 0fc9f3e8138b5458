// The real window's sound: what each pass sounds like, mixed by our own mixer as the sound device
// asks for it. SDL_mixer opens the device and decodes the files; its own channels play nothing, and
// what it mixes is only what our hook gives it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "platform/common/backend.h"
#include "platform/common/sound_feed.h"
#include "platform/common/sound_files.h"
#include "platform/sound.h"

namespace {

struct Device {
    bool tried = false;
    std::unique_ptr<platform::SoundFeed> feed;  // while the device is open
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

// SDL_mixer's hook, on the device's thread.
void SDLCALL Fill(void* feed, Uint8* stream, int bytes) {
    static_cast<platform::SoundFeed*>(feed)->Fill(stream, static_cast<std::size_t>(bytes));
}

}  // namespace

namespace platform {

bool OpenSound(const std::vector<std::string>& files) {
    Device& self = Self();
    if (self.tried) {
        return self.feed != nullptr;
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
    std::vector<Samples> bank;
    if (!DecodeFiles(files, bank, error)) {
        std::fprintf(stderr, "driftle: warning: %s; the game plays in silence\n", error.c_str());
        CloseMixer();
        return false;
    }
    self.feed = std::make_unique<SoundFeed>(std::move(bank));
    Mixer().hookMusic(Fill, self.feed.get());
    return true;
}

// Minimised, nothing is heard; everything goes on from where it was once the window is back.
void PlayPass(const PassSound& sound) {
    Device& self = Self();
    if (self.feed) {
        self.feed->Play(sound, screen.windowShown);
    }
}

void CloseSound() {
    Device& self = Self();
    if (self.feed) {
        Mixer().hookMusic(nullptr, nullptr);  // which waits for the device's thread to leave the hook
        CloseMixer();
    }
    self = Device{};
}

}  // namespace platform
