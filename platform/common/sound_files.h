// Inside the platform only: SDL_mixer opened at the game's sound format, and sound files decoded
// whole by it into the samples our own mixer takes. Nothing plays on SDL_mixer's own channels.
#pragma once

#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "platform/common/sound_mix.h"

namespace platform {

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
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_HookMusic) hookMusic = nullptr;
};
// SDL_mixer's calls, once OpenMixer has opened it.
const MixerLibrary& Mixer();

// Opens the mixer at SOUND_RATE, 16-bit, stereo, on the audio driver SDL chooses, or on driver when
// one is named, loading SDL_mixer first if need be. False, with why in error.
bool OpenMixer(const char* driver, std::string& error);
// Closes the mixer and the audio that OpenMixer opened.
void CloseMixer();

// Each file decoded to the mixer's format, in order, while the mixer is open. False, with the file
// and why in error, and bank empty.
bool DecodeFiles(const std::vector<std::string>& files, std::vector<Samples>& bank, std::string& error);

}  // namespace platform
