// Which event of a pass makes which sound, and the music under each state.
#include "game/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/asset_directory.h"
#include "platform/translate.h"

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
    state.state = game.State();
    if (game.LevelIndex() < 0 || static_cast<std::size_t>(game.LevelIndex()) >= game.Levels().size()) {
        return state;
    }
    const Level& level = game.CurrentLevel();
    state.onGround = level.player.onGround;
    state.airPush = Length(Level::FanForce(level.placedFans, level.player.position));
    return state;
}

GameSounds::GameSounds(SoundSettings chosen)
    : settings(chosen), font_(platform::OpenFont("Arial", 20, true)) {}

platform::PassSound PassSoundOf(const PassEvents& events, const SoundState& now, int airPasses,
                                const SoundSettings& settings) {
    platform::PassSound sound;
    std::vector<platform::SoundCue>& effects = sound.effects;
    // A level's own sounds are heard while it stays the level it was: not in a pass that loaded it
    // or another, cleared it, started it again or went back to the main menu. A jump, a landing and
    // a tick besides need the pass to stay in play.
    const bool sameLevel =
        !events.levelLoaded && !events.cleared && !events.restarted && !events.backToMainMenu;
    const bool playing = sameLevel && !events.paused && !events.timeOut;

    if (playing && events.jumped) {
        effects.push_back(Cue(GameSound::Jump));
    }
    if (playing && events.landed && airPasses >= kLandingAfterPasses) {
        effects.push_back(Cue(GameSound::Land));
    }
    // A click places or aims a fan whatever the state, and is heard whatever the state.
    if (sameLevel && events.fanPlaced) {
        effects.push_back(Cue(GameSound::FanPlaced));
    }
    if (sameLevel && events.fanAimed) {
        effects.push_back(AimCue(*events.fanAimed));
    }
    if (playing && events.tick) {
        effects.push_back(Cue(GameSound::Tick));
    }
    if (events.cleared) {
        effects.push_back(Cue(GameSound::LevelCleared));
    }
    // Heard whenever they happen, in this order.
    constexpr struct {
        bool PassEvents::*happened;
        GameSound sound;
    } kAlways[] = {
        {&PassEvents::endScreenShown, GameSound::EndScreen}, {&PassEvents::timeOut, GameSound::TimeOut},
        {&PassEvents::restarted, GameSound::Restart},        {&PassEvents::paused, GameSound::Pause},
        {&PassEvents::resumed, GameSound::Resume},           {&PassEvents::menuMoved, GameSound::MenuMove}};
    for (const auto& cue : kAlways) {
        if (events.*cue.happened) {
            effects.push_back(Cue(cue.sound));
        }
    }
    // Resume from the pause menu has a sound of its own.
    if (events.menuConfirmed && !events.resumed) {
        effects.push_back(Cue(GameSound::MenuConfirm));
    }

    if (now.state == STATE_PLAYING && now.airPush > 0.0f) {
        sound.loops.push_back(
            Cue(GameSound::FanAir, 40 + static_cast<int>(std::min(now.airPush * 6.0f, 60.0f))));
    }
    if (now.state == STATE_MAIN_MENU) {
        sound.music = static_cast<platform::SoundId>(GameSound::MenuTheme);
    } else if (InLevel(now.state)) {
        sound.music = static_cast<platform::SoundId>(GameSound::LevelTheme);
    }
    const int music = std::clamp(settings.musicVolume, 0, 100);
    sound.musicVolume = settings.muted              ? 0
                        : now.state == STATE_PAUSED ? music * PAUSED_MUSIC_PERCENT / 100
                                                    : music;
    sound.effectsVolume = settings.muted ? 0 : std::clamp(settings.effectsVolume, 0, 100);
    return sound;
}

void GameSounds::Pass(const Game& game, int mutes, const PassEvents& events) {
    if (mutes > 0) {
        settings.muted = settings.muted != (mutes % 2 != 0);  // each press turns it over
        noticePasses_ = MUTE_NOTICE_PASSES;
    } else if (noticePasses_ > 0) {
        --noticePasses_;
    }
    const SoundState now = SoundStateOf(game);
    platform::PlayPass(PassSoundOf(events, now, airPasses_, settings));
    airPasses_ = now.onGround ? 0 : airPasses_ + 1;
}

void GameSounds::DrawNotice() const {
    if (noticePasses_ <= 0) {
        return;
    }
    const char* const text = settings.muted ? platform::Tr("Sound off (M)") : platform::Tr("Sound on (M)");
    const Rect box{824, 16, 1008, 52};
    platform::FillRect(box, 0xC0101820);
    platform::DrawText(font_, text, Rect{box.left + 14, box.top + 7, box.right, box.bottom}, WHITE);
}
