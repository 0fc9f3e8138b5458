// Which change of the game's state makes which sound, and the music under each state.
#include "game/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/asset_directory.h"

namespace {

// A fall shorter than this is a step down a seam, not a landing worth hearing.
constexpr int kLandingAfterPasses = 4;

platform::SoundCue Cue(GameSound sound, int volume = 100) {
    return platform::SoundCue{static_cast<platform::SoundId>(sound), volume};
}

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The aim's strength is heard three ways at once: a longer, brighter and louder whoosh.
platform::SoundCue AimCue(float strength) {
    const GameSound sound = strength < 34.0f   ? GameSound::FanAimedSoft
                            : strength < 67.0f ? GameSound::FanAimedMedium
                                               : GameSound::FanAimedStrong;
    return Cue(sound, 60 + static_cast<int>(std::clamp(strength, 0.0f, 100.0f) * 0.4f));
}

bool InLevel(GameState state) {
    return state == STATE_PLAYING || state == STATE_PAUSED || state == STATE_RESTART;
}

}  // namespace

std::vector<std::string> GameSoundFiles() {
    // In GameSound's order.
    constexpr const char* kNames[] = {
        "jump",    "land",          "fan_placed",   "fan_aimed_soft", "fan_aimed_medium", "fan_aimed_strong",
        "fan_air", "level_cleared", "tick",         "time_out",       "restart",          "pause",
        "resume",  "menu_move",     "menu_confirm", "end_screen",     "music_menu",       "music_level"};
    static_assert(std::size(kNames) == static_cast<std::size_t>(GameSound::LevelTheme) + 1, "a file a sound");
    std::vector<std::string> files;
    for (const char* name : kNames) {
        files.push_back(AssetPath(std::string("sounds/") + name + ".ogg"));
    }
    return files;
}

SoundState SoundStateOf(const Game& game) {
    SoundState state;
    state.state = game.gameState;
    state.level = game.currentLevel;
    state.loaded = game.levelLoaded;
    state.aiming = game.aimingFan;
    state.seconds = game.gameTimer.GetSeconds();
    state.mainSelection = game.mainMenu.selectedIndex;
    state.pauseSelection = game.pauseMenu.selectedIndex;
    if (game.currentLevel < 0 || static_cast<std::size_t>(game.currentLevel) >= game.levels.size()) {
        return state;
    }
    const Level& level = game.CurrentLevel();
    state.onGround = level.player.onGround;
    state.jumpCounter = level.player.jumpCounter;
    state.fans = level.placedFans.size();
    if (!level.placedFans.empty()) {
        state.lastFanStrength = Length(level.placedFans.back().direction);
    }
    state.airPush = Length(Level::FanForce(level.placedFans, level.player.position));
    return state;
}

GameSounds::GameSounds(const Game& game, SoundSettings chosen)
    : settings(chosen), last_(SoundStateOf(game)), font_(platform::OpenFont("Arial", 20, true)) {}

platform::PassSound PassSoundOf(const SoundState& before, const SoundState& after, int airPasses,
                                const SoundSettings& settings) {
    platform::PassSound sound;
    std::vector<platform::SoundCue>& effects = sound.effects;
    const bool sameLevel = before.level == after.level && before.loaded && after.loaded;
    const bool playing = sameLevel && before.state == STATE_PLAYING && after.state == STATE_PLAYING;

    if (playing && before.jumpCounter == 0.0f && after.jumpCounter > 0.0f) {
        effects.push_back(Cue(GameSound::Jump));
    }
    if (playing && !before.onGround && after.onGround && airPasses >= kLandingAfterPasses) {
        effects.push_back(Cue(GameSound::Land));
    }
    // A click places or aims a fan whatever the state, and is heard whatever the state.
    if (sameLevel && after.fans > before.fans) {
        effects.push_back(Cue(GameSound::FanPlaced));
    }
    if (sameLevel && before.aiming && !after.aiming && after.fans == before.fans && after.fans > 0) {
        effects.push_back(AimCue(after.lastFanStrength));
    }
    if (playing && after.seconds != before.seconds && after.seconds >= 1 &&
        after.seconds <= TICKING_SECONDS) {
        effects.push_back(Cue(GameSound::Tick));
    }
    if (before.state == STATE_PLAYING && before.loaded &&
        (after.level != before.level || after.state == STATE_END_SCREEN)) {
        effects.push_back(Cue(GameSound::LevelCleared));
    }
    if (before.state != STATE_END_SCREEN && after.state == STATE_END_SCREEN) {
        effects.push_back(Cue(GameSound::EndScreen));
    }
    if (before.state == STATE_PLAYING && after.state == STATE_RESTART) {
        effects.push_back(Cue(GameSound::TimeOut));
    }
    if (before.state == STATE_RESTART && after.state == STATE_PLAYING) {
        effects.push_back(Cue(GameSound::Restart));
    }
    if (before.state == STATE_PLAYING && after.state == STATE_PAUSED) {
        effects.push_back(Cue(GameSound::Pause));
    }
    if (before.state == STATE_PAUSED && after.state == STATE_PLAYING) {
        effects.push_back(Cue(GameSound::Resume));
    }
    const bool menuMoved = before.state == after.state &&
                           ((after.state == STATE_MAIN_MENU && after.mainSelection != before.mainSelection) ||
                            (after.state == STATE_PAUSED && after.pauseSelection != before.pauseSelection));
    if (menuMoved) {
        effects.push_back(Cue(GameSound::MenuMove));
    }
    // Resume from the pause menu has a sound of its own.
    if ((before.state == STATE_MAIN_MENU && after.state != STATE_MAIN_MENU) ||
        (before.state == STATE_PAUSED && (after.state == STATE_RESTART || after.state == STATE_QUIT))) {
        effects.push_back(Cue(GameSound::MenuConfirm));
    }

    if (after.state == STATE_PLAYING && after.airPush > 0.0f) {
        sound.loops.push_back(
            Cue(GameSound::FanAir, 40 + static_cast<int>(std::min(after.airPush * 6.0f, 60.0f))));
    }
    if (after.state == STATE_MAIN_MENU) {
        sound.music = static_cast<platform::SoundId>(GameSound::MenuTheme);
    } else if (InLevel(after.state)) {
        sound.music = static_cast<platform::SoundId>(GameSound::LevelTheme);
    }
    const int music = std::clamp(settings.musicVolume, 0, 100);
    sound.musicVolume = settings.muted                ? 0
                        : after.state == STATE_PAUSED ? music * PAUSED_MUSIC_PERCENT / 100
                                                      : music;
    sound.effectsVolume = settings.muted ? 0 : std::clamp(settings.effectsVolume, 0, 100);
    return sound;
}

void GameSounds::Pass(const Game& game, int mutes) {
    if (mutes > 0) {
        settings.muted = settings.muted != (mutes % 2 != 0);  // each press turns it over
        noticePasses_ = MUTE_NOTICE_PASSES;
    } else if (noticePasses_ > 0) {
        --noticePasses_;
    }
    const SoundState now = SoundStateOf(game);
    platform::PlayPass(PassSoundOf(last_, now, airPasses_, settings));
    airPasses_ = now.onGround ? 0 : airPasses_ + 1;
    last_ = now;
}

void GameSounds::DrawNotice() const {
    if (noticePasses_ <= 0) {
        return;
    }
    const char* const text = settings.muted ? "Sound off (M)" : "Sound on (M)";
    const Rect box{824, 16, 1008, 52};
    platform::FillRect(box, 0xC0101820);
    platform::DrawText(font_, text, Rect{box.left + 14, box.top + 7, box.right, box.bottom}, WHITE);
}
