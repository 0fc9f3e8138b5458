// What the game sounds like: each pass's sounds judged from the game's state before and after the
// pass, the one place that decides them, for the window, the editor's test play and the replay
// program alike. Only listens: nothing here changes the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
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

// The last ten seconds of a level's countdown tick.
inline constexpr int TICKING_SECONDS = 10;
// While paused the music plays at this share of its volume.
inline constexpr int PAUSED_MUSIC_PERCENT = 35;
// How long the word of M (sound off, sound on) stays on the screen.
inline constexpr int MUTE_NOTICE_PASSES = 90;

// What of the game's state its sounds follow.
struct SoundState {
    GameState state = STATE_MAIN_MENU;
    int level = -1;
    bool loaded = false;
    bool onGround = true;
    float jumpCounter = 0;
    std::size_t fans = 0;
    bool aiming = false;
    float lastFanStrength = 0;  // 0..100, of the fan placed last
    int seconds = 0;
    int mainSelection = 0;
    int pauseSelection = 0;
    float airPush = 0;  // how hard the fans' air pushes the player, 0 outside it
};
SoundState SoundStateOf(const Game& game);

// What the pass from before to after sounds like, at the player's settings; airPasses counts the
// passes the player had been off the ground before it.
platform::PassSound PassSoundOf(const SoundState& before, const SoundState& after, int airPasses,
                                const SoundSettings& settings);

// Beside a Game: told of each of its passes once it has run.
class GameSounds {
public:
    SoundSettings settings;

    GameSounds(const Game& game, SoundSettings chosen);

    // Each of the pass's presses of M (Act::Mute) turns the sound off or on; then the pass's sounds go
    // to the platform.
    void Pass(const Game& game, int mutes);
    // The word of M, for a moment after it was pressed (drawn only).
    void DrawNotice() const;
    bool NoticeShown() const { return noticePasses_ > 0; }

private:
    SoundState last_;
    int airPasses_ = 0;
    int noticePasses_ = 0;
    platform::Font font_;
};
