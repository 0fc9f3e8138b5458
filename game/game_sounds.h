// What the game sounds like: each pass's sounds from what the pass did (its PassEvents), and the music
// and the air's loop from what the game is in, the one place that decides them, for the window, the
// editor's test play, a watched run and the replay program alike. Only listens: nothing here
// changes the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/pass_events.h"
#include "game/sound_settings.h"
#include "platform/platform.h"
#include "platform/sound.h"

// The game's sounds, by their place in GameSoundFiles.
enum class GameSound : platform::SoundId {
    Jump,
    Land,
    FanPlaced,
    FanAimedSoft,
    FanAimedMedium,
    FanAimedStrong,
    FanAir,
    LevelCleared,
    Tick,
    TimeOut,
    Restart,
    Pause,
    Resume,
    MenuMove,
    MenuConfirm,
    EndScreen,
    MenuTheme,
    LevelTheme,  // the last
};

// The files of the asset folder's sounds/, in GameSound's order.
std::vector<std::string> GameSoundFiles();

// While paused the music plays at this share of its volume.
inline constexpr int PAUSED_MUSIC_PERCENT = 35;
// How long the word of M (sound off, sound on) stays on the screen.
inline constexpr int MUTE_NOTICE_PASSES = 90;

// What of the game as a pass leaves it its sounds follow: the music of the state, the air's loop, and
// how long the character has been off the ground (a landing after a short fall is not heard).
struct SoundState {
    GameState state = STATE_MAIN_MENU;
    bool onGround = true;
    float airPush = 0;  // how hard the fans' air pushes the player, 0 outside it
};
SoundState SoundStateOf(const Game& game);

// What a pass that did events and left the game at now sounds like, at the player's settings;
// airPasses counts the passes the player had been off the ground before it.
platform::PassSound PassSoundOf(const PassEvents& events, const SoundState& now, int airPasses,
                                const SoundSettings& settings);

// Beside a Game: told of each of its passes once it has run.
class GameSounds {
public:
    SoundSettings settings;

    explicit GameSounds(SoundSettings chosen);

    // Each of the pass's presses of M (Act::Mute) turns the sound off or on; then the sounds of the
    // pass that did events go to the platform.
    void Pass(const Game& game, int mutes, const PassEvents& events);
    // The word of M, for a moment after it was pressed (drawn only).
    void DrawNotice() const;
    bool NoticeShown() const { return noticePasses_ > 0; }

private:
    int airPasses_ = 0;
    int noticePasses_ = 0;
    platform::Font font_;
};
