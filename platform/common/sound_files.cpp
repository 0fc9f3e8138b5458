// Opening SDL_mixer at the game's sound format, and decoding the sound files.
#include "platform/common/sound_files.h"

#include <SDL.h>
#include <SDL_loadso.h>

#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/sound.h"

namespace platform {

namespace {

MixerLibrary mixer;

#ifdef __EMSCRIPTEN__
bool LoadMixer(std::string&) {
    mixer = MixerLibrary{
        &Mix_Init,       &Mix_Quit,      &Mix_OpenAudioDevice, &Mix_CloseAudio, &Mix_AllocateChannels,
        &Mix_LoadWAV_RW, &Mix_FreeChunk, &Mix_HaltChannel,     &Mix_HookMusic};
    return true;
}
#else
// Loaded once, for the rest of the program.
bool LoadMixer(std::string& error) {
    if (mixer.init != nullptr) {
        return true;
    }
    void* const library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (library == nullptr) {
        error = SDL_GetError();
        return false;
    }
    MixerLibrary found;
    bool all = true;
    auto take = [library, &all](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)> >(SDL_LoadFunction(library, name));
        all = all && call != nullptr;
    };
    take(found.init, "Mix_Init");
    take(found.quit, "Mix_Quit");
    take(found.openAudioDevice, "Mix_OpenAudioDevice");
    take(found.closeAudio, "Mix_CloseAudio");
    take(found.allocateChannels, "Mix_AllocateChannels");
    take(found.loadWavRw, "Mix_LoadWAV_RW");
    take(found.freeChunk, "Mix_FreeChunk");
    take(found.haltChannel, "Mix_HaltChannel");
    take(found.hookMusic, "Mix_HookMusic");
    if (!all) {
        error = std::string("SDL_mixer lacks a call the game makes (") + SDL_GetError() + ")";
        SDL_UnloadObject(library);
        return false;
    }
    mixer = found;
    return true;
}
#endif

struct FreeChunk {
    void operator()(Mix_Chunk* chunk) const { mixer.freeChunk(chunk); }
};

}  // namespace

const MixerLibrary& Mixer() {
    return mixer;
}

bool OpenMixer(const char* driver, std::string& error) {
    if (!LoadMixer(error)) {
        return false;
    }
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
    mixer.init(MIX_INIT_OGG);
    // No format changes allowed: SDL converts to the device's own, and every chunk is decoded to
    // exactly this format.
    if (mixer.openAudioDevice(SOUND_RATE, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        mixer.quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer.allocateChannels(0);  // our own mixer plays everything
    return true;
}

void CloseMixer() {
    mixer.haltChannel(-1);
    mixer.closeAudio();
    mixer.quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool DecodeFiles(const std::vector<std::string>& files, std::vector<Samples>& bank, std::string& error) {
    using ChunkPtr = std::unique_ptr<Mix_Chunk, FreeChunk>;
    bank.clear();
    for (const std::string& file : files) {
        // Opened apart, so that a file missing is said as such, not as a stream the mixer was not given.
        SDL_RWops* const stream = SDL_RWFromFile(file.c_str(), "rb");
        if (stream == nullptr) {
            error = file + " cannot be read (" + SDL_GetError() + ")";
            bank.clear();
            return false;
        }
        ChunkPtr chunk(mixer.loadWavRw(stream, 1));  // which closes the stream, whatever comes of it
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
