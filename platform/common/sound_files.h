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

using ChunkPtr = std::unique_ptr<Mix_Chunk, FreedBy<Mix_FreeChunk>>;

// Opens the mixer at SOUND_RATE, 16-bit, stereo, with as many channels as the game mixes at once, on
// the audio driver SDL chooses, or on driver when one is named. False, with why in error.
bool OpenMixer(const char* driver, std::string& error);
// Closes the mixer and the audio that OpenMixer opened.
void CloseMixer();

// Each file decoded to the mixer's format, in order. False, with the file and why in error.
bool DecodeFiles(const std::vector<std::string>& files, std::vector<ChunkPtr>& chunks, std::string& error);

}  // namespace platform
