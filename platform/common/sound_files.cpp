// Opening SDL_mixer at the game's sound format, and decoding the sound files.
#include "platform/common/sound_files.h"

#include <cstdint>
#include <memory>

#include "platform/common/sdl_owners.h"
#include "platform/sound.h"

namespace platform {

bool OpenMixer(const char* driver, std::string& error) {
    if (driver != nullptr) {
        // Over any driver the environment names: this one is asked for on purpose.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    }
    const bool audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (driver != nullptr) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!audio) {
        error = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // No format changes allowed: SDL converts to the device's own, and every chunk is decoded to
    // exactly this format.
    if (Mix_OpenAudioDevice(SOUND_RATE, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(0);  // our own mixer plays everything
    return true;
}

void CloseMixer() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool DecodeFiles(const std::vector<std::string>& files, std::vector<Samples>& bank, std::string& error) {
    using ChunkPtr = std::unique_ptr<Mix_Chunk, FreedBy<Mix_FreeChunk>>;
    bank.clear();
    for (const std::string& file : files) {
        // Opened apart, so that a file missing is said as such, not as a stream the mixer was not given.
        SDL_RWops* const stream = SDL_RWFromFile(file.c_str(), "rb");
        if (stream == nullptr) {
            error = file + " cannot be read (" + SDL_GetError() + ")";
            bank.clear();
            return false;
        }
        ChunkPtr chunk(Mix_LoadWAV_RW(stream, 1));  // which closes the stream, whatever comes of it
        if (!chunk) {
            error = file + " cannot be decoded (" + Mix_GetError() + ")";
            bank.clear();
            return false;
        }
        const auto* first = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        bank.emplace_back(first, first + chunk->alen / sizeof(std::int16_t));
    }
    return true;
}

}  // namespace platform
