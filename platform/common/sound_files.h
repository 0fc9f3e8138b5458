// Inside the platform only: SDL_mixer opened at the game's sound format, and sound files decoded
// whole by it into the samples our own mixer takes. Nothing plays on SDL_mixer's own channels.
#pragma once

#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "platform/common/sound_mix.h"

namespace platform {

// Opens the mixer at SOUND_RATE, 16-bit, stereo, on the audio driver SDL chooses, or on driver when
// one is named. False, with why in error.
bool OpenMixer(const char* driver, std::string& error);
// Closes the mixer and the audio that OpenMixer opened.
void CloseMixer();

// Each file decoded to the mixer's format, in order, while the mixer is open. False, with the file
// and why in error, and bank empty.
bool DecodeFiles(const std::vector<std::string>& files, std::vector<Samples>& bank, std::string& error);

}  // namespace platform
