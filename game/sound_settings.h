// What the player chose to hear, from the command line (and M while playing).
#pragma once

struct SoundSettings {
    bool muted = false;       // --mute, and M
    int musicVolume = 70;     // --music-volume, 0..100: under the effects by default
    int effectsVolume = 100;  // --effects-volume, 0..100
    bool operator==(const SoundSettings&) const = default;
};
