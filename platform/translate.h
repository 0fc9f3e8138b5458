// The words the game shows, in the player's language. Every text drawn or printed goes through
// Tr, with its English as the key; until a catalogue is loaded it is the English itself.
#pragma once

namespace platform {

// The text to show for english. The pointer lives as long as the program.
inline const char* Tr(const char* english) {
    return english;
}

}  // namespace platform
