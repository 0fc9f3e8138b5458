// Inside the platform only: SDL_mixer opened at the game's sound format, and sound files decoded
// whole into its chunks.
#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/common/sdl_owners.h"
#include "platform/common/sound_mix.h"

namespace platform {

// The music, the loops and the effects, each on channels of their own.
inline constexpr int MUSIC_CHANNEL = 0;
inline constexpr int FIRST_LOOP_CHANNEL = 1;
inline constexpr int FIRST_EFFECT_CHANNEL = FIRST_LOOP_CHANNEL + static_cast<int>(MAX_LOOPS);
inline constexpr int MIXER_CHANNELS = FIRST_EFFECT_CHANNEL + static_cast<int>(MAX_EFFECTS);

// The calls of SDL_mixer the game makes. On the desktop the library is loaded as the sound is
// first opened, not with the program: it brings a score of libraries of its own (a MIDI synthesiser
// among them) that start-up, and a run without sound, would load and never use. The browser's
// build has it linked in.
struct MixerLibrary {
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
};
// SDL_mixer's calls, once OpenMixer has opened it.
const MixerLibrary& Mixer();

struct FreeChunk {
    void operator()(Mix_Chunk* chunk) const { Mixer().freeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, FreeChunk>;

// Opens the mixer at SOUND_RATE, 16-bit, stereo, with as many channels as the game mixes at once, on
// the audio driver SDL chooses, or on driver when one is named, loading SDL_mixer first if need
// be. False, with why in error.
bool OpenMixer(const char* driver, std::string& error);
// Closes the mixer and the audio that OpenMixer opened.
void CloseMixer();

// Each file decoded to the mixer's format, in order. False, with the file and why in error.
bool DecodeFiles(const std::vector<std::string>& files, std::vector<ChunkPtr>& chunks, std::string& error);

}  // namespace platform
