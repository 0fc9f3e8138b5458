// The settings screen's keys, its changes to the running game, and its picture.
#include "settings/settings_screen.h"

#include <algorithm>
#include <cstdio>

#include "game/game_sounds.h"
#include "game/setup.h"
#include "platform/key_names.h"
#include "platform/platform.h"
#include "platform/translate.h"

namespace {

constexpr Argb BACKGROUND = 0xFF141C28;
constexpr Argb ROW_LIT = 0xFF2C4A78;
constexpr Argb TEXT = 0xFFE8ECF2;
constexpr Argb DIM = 0xFF7C889A;
constexpr int LIST_TOP = 78;
constexpr int ROW_HEIGHT = 24;  // every row above the message, the pad's five buttons too
constexpr int GROUP_GAP = 10;   // above the keys, and above the pad's buttons

const char* OnOff(bool on) {
    return on ? platform::Tr("on") : platform::Tr("off");
}

Action ActionOf(int row) {
    return static_cast<Action>(row - SettingsScreen::ROW_FIRST_KEY);
}

bool IsKeyRow(int row) {
    return row >= SettingsScreen::ROW_FIRST_KEY && row < SettingsScreen::ROW_PAD_JUMP;
}

// Whether the row is shown and can be chosen: the renderer's only where a renderer can be chosen.
bool Offered(int row) {
    return row != SettingsScreen::ROW_RENDERER || platform::RendererMayBeChosen();
}

// The nearest row offered from row on, step -1 up or +1 down; row itself at the top or the bottom.
int NextRow(int row, int step) {
    for (int next = row + step; next >= 0 && next < SettingsScreen::ROW_COUNT; next += step) {
        if (Offered(next)) {
            return next;
        }
    }
    return row;
}

// Where the row is drawn, in rows from the top: one not offered takes no place.
int SlotOf(int row) {
    int slot = 0;
    for (int i = 0; i < row; ++i) {
        slot += Offered(i) ? 1 : 0;
    }
    return slot;
}

PadControl& PadButtonOf(Settings& settings, int row) {
    return row == SettingsScreen::ROW_PAD_JUMP    ? settings.padJump
           : row == SettingsScreen::ROW_PAD_PAUSE ? settings.padPause
           : row == SettingsScreen::ROW_PAD_CLICK ? settings.padClick
           : row == SettingsScreen::ROW_PAD_STEER ? settings.padSteer
                                                  : settings.padConfirm;
}

}  // namespace

SettingsScreen::SettingsScreen(Game& game, SettingsSession& session, Bindings& bindings, SoundSettings* sound)
    : game_(game),
      session_(session),
      bindings_(bindings),
      sound_(sound),
      font_(platform::OpenFont("Arial", 20, true)),
      titleFont_(platform::OpenFont("Arial", 34, true)) {
    // What M, G and F11 changed since is what the rows start from.
    Settings& live = session_.live;
    if (sound_ != nullptr) {
        live.sound = *sound_;
    }
    live.ghostShown = game_.Info().ghostShown;
    live.fullscreen = platform::Fullscreen();
}

std::string SettingsScreen::RowName(int index) const {
    switch (index) {
        case ROW_MUSIC:
            return platform::Tr("Music volume");
        case ROW_EFFECTS:
            return platform::Tr("Effects volume");
        case ROW_MUTED:
            return platform::Tr("Sound");
        case ROW_FULLSCREEN:
            return platform::Tr("Fullscreen");
        case ROW_INTEGER_SCALE:
            return platform::Tr("Whole multiples only");
        case ROW_RENDERER:
            return platform::Tr("Renderer");
        case ROW_LANGUAGE:
            return platform::Tr("Language");
        case ROW_GHOST:
            return platform::Tr("Ghost of the best run");
        case ROW_FRAME_COUNTER:
            return platform::Tr("Frame counter");
        case ROW_FIRST_HINTS:
            return platform::Tr("First-time hints");
        case ROW_RULES:
            return platform::Tr("Rules");
        case ROW_SPEED:
            return platform::Tr("Game speed");
        case ROW_PASSABLE:
            return platform::Tr("Walls you can pass");
        case ROW_PAD_JUMP:
            return platform::Tr("Pad: jump");
        case ROW_PAD_PAUSE:
            return platform::Tr("Pad: pause");
        case ROW_PAD_CONFIRM:
            return platform::Tr("Pad: confirm");
        case ROW_PAD_CLICK:
            return platform::Tr("Pad: click at the pointer");
        case ROW_PAD_STEER:
            return platform::Tr("Pad: held, the d-pad moves the pointer");
        case ROW_RESET_KEYS:
            return platform::Tr("Every key and button as it first was");
        default:
            return platform::Tr(ACTIONS[static_cast<std::size_t>(ActionOf(index))].shown);
    }
}

std::string SettingsScreen::RowValue(int index) const {
    const Settings& live = session_.live;
    switch (index) {
        case ROW_MUSIC:
            return std::to_string(live.sound.musicVolume);
        case ROW_EFFECTS:
            return std::to_string(live.sound.effectsVolume);
        case ROW_MUTED:
            return live.sound.muted ? platform::Tr("off (muted)") : platform::Tr("on");
        case ROW_FULLSCREEN:
            return OnOff(live.fullscreen);
        case ROW_INTEGER_SCALE:
            // What the picture is shown at now, and why, whichever the setting: at most sizes of the
            // window both show the same.
            return std::string(OnOff(live.integerScale)) + "   " + platform::ScalingNow().said;
        case ROW_RENDERER:
            return platform::Fill(
                platform::Tr("{1}  (from the next start)"),
                {live.renderer == RendererChoice::Automatic     ? platform::Tr("automatic")
                 : live.renderer == RendererChoice::Accelerated ? platform::Tr("accelerated (GPU)")
                                                                : platform::Tr("software")});
        case ROW_LANGUAGE:
            // Each language by its own name, as a player who cannot read the one shown finds theirs.
            return platform::Fill(platform::Tr("{1}  (from the next start)"),
                                  {live.language == "en"   ? "English"
                                   : live.language == "fr" ? "Fran\u00e7ais"
                                   : live.language == "de" ? "Deutsch"
                                                           : platform::Tr("automatic")});
        case ROW_GHOST:
            return live.ghostShown ? platform::Tr("shown") : platform::Tr("hidden");
        case ROW_FRAME_COUNTER:
            return OnOff(live.frameCounter);
        case ROW_FIRST_HINTS:
            return OnOff(live.firstHints);
        case ROW_RULES:
            return platform::Fill(platform::Tr("{1}  (from the next game)"),
                                  {live.rules == RuleSet::Mended ? platform::Tr("mended rules")
                                                                 : platform::Tr("classic rules")});
        case ROW_SPEED:
            return std::to_string(live.speed) + " %" +
                   (live.speed < platform::FULL_SPEED ? platform::Tr("  (bests kept as assisted)") : "");
        case ROW_PASSABLE:
            return live.passableShown ? platform::Tr("shown  (bests kept as assisted)")
                                      : platform::Tr("like walls");
        case ROW_PAD_JUMP:
            return platform::Fill(platform::Tr("{1} button"), {PadButtonName(live.padJump)});
        case ROW_PAD_PAUSE:
            return platform::Fill(platform::Tr("{1} button"), {PadButtonName(live.padPause)});
        case ROW_PAD_CONFIRM:
            return platform::Fill(platform::Tr("{1} button"), {PadButtonName(live.padConfirm)});
        case ROW_PAD_CLICK:
        case ROW_PAD_STEER:
            return platform::Fill(platform::Tr("{1} button"),
                                  {PadButtonName(index == ROW_PAD_CLICK ? live.padClick : live.padSteer)});
        case ROW_RESET_KEYS:
            return "Enter";
        default: {
            if (waitingForKey && index == row) {
                return platform::Tr("press a key  (Escape: keep them)");
            }
            std::string text;
            for (const std::string& name : live.KeysOf(ActionOf(index))) {
                text += (text.empty() ? "" : ",  ") + name;
            }
            return text;
        }
    }
}

bool SettingsScreen::Change(int step) {
    Settings& live = session_.live;
    Settings& saved = session_.file.saved;
    switch (row) {
        case ROW_MUSIC:
        case ROW_EFFECTS: {
            int& volume = row == ROW_MUSIC ? live.sound.musicVolume : live.sound.effectsVolume;
            volume = std::clamp(volume + step * VOLUME_STEP, 0, 100);
            (row == ROW_MUSIC ? saved.sound.musicVolume : saved.sound.effectsVolume) = volume;
            break;
        }
        case ROW_MUTED:
            saved.sound.muted = live.sound.muted = !live.sound.muted;
            break;
        case ROW_FULLSCREEN:
            saved.fullscreen = live.fullscreen = !live.fullscreen;
            platform::SetFullscreen(live.fullscreen);
            break;
        case ROW_INTEGER_SCALE:
            saved.integerScale = live.integerScale = !live.integerScale;
            platform::SetIntegerScaling(live.integerScale);
            break;
        case ROW_RENDERER: {
            constexpr RendererChoice kOrder[] = {RendererChoice::Automatic, RendererChoice::Accelerated,
                                                 RendererChoice::Software};
            const int at = static_cast<int>(std::find(std::begin(kOrder), std::end(kOrder), live.renderer) -
                                            std::begin(kOrder));
            saved.renderer = live.renderer = kOrder[(at + step + 3) % 3];
            break;
        }
        case ROW_LANGUAGE: {
            static const std::string kOrder[] = {"", "en", "fr", "de"};
            const int at = static_cast<int>(std::find(std::begin(kOrder), std::end(kOrder), live.language) -
                                            std::begin(kOrder));
            saved.language = live.language = kOrder[(at + step + 4) % 4];
            break;
        }
        case ROW_GHOST:
            saved.ghostShown = live.ghostShown = !live.ghostShown;
            game_.ShowGhost(live.ghostShown);
            break;
        case ROW_FRAME_COUNTER:
            saved.frameCounter = live.frameCounter = !live.frameCounter;
            break;
        case ROW_FIRST_HINTS:
            saved.firstHints = live.firstHints = !live.firstHints;
            break;
        case ROW_RULES:
            // The game is not told: a level under way keeps the rules it began with, and the next
            // game started takes these.
            saved.rules = live.rules = live.rules == RuleSet::Mended ? RuleSet::Rules1030 : RuleSet::Mended;
            break;
        case ROW_SPEED:
            saved.speed = live.speed = std::clamp(live.speed + step * platform::SPEED_STEP,
                                                  platform::SLOWEST_SPEED, platform::FULL_SPEED);
            platform::SetSpeed(live.speed);
            game_.ShowAssists(live.speed, live.passableShown);
            break;
        case ROW_PASSABLE:
            saved.passableShown = live.passableShown = !live.passableShown;
            game_.ShowAssists(live.speed, live.passableShown);
            break;
        case ROW_PAD_JUMP:
        case ROW_PAD_PAUSE:
        case ROW_PAD_CONFIRM:
        case ROW_PAD_CLICK:
        case ROW_PAD_STEER: {
            // The next button that leaves pausing apart from jumping and confirming.
            const int count = static_cast<int>(std::size(PAD_BUTTONS));
            PadControl& button = PadButtonOf(live, row);
            int at = static_cast<int>(std::find(std::begin(PAD_BUTTONS), std::end(PAD_BUTTONS), button) -
                                      std::begin(PAD_BUTTONS));
            do {
                at = (at + step + count) % count;
                button = PAD_BUTTONS[at];
            } while (!PadProblem(live).empty());
            PadButtonOf(saved, row) = button;
            UseBindings();
            break;
        }
        default:
            return false;
    }
    if (sound_ != nullptr) {
        *sound_ = live.sound;
    }
    return true;
}

void SettingsScreen::Bind(const std::string& key) {
    const Action action = ActionOf(row);
    Settings& live = session_.live;
    if (const std::string why = BindingProblem(live, action, key); !why.empty()) {
        message = why;
        return;
    }
    // The new key comes first; the one that was first stays as the second.
    std::vector<std::string>& keys = live.KeysOf(action);
    keys = keys.empty() ? std::vector<std::string>{key} : std::vector<std::string>{key, keys.front()};
    session_.file.saved.keys = live.keys;
    UseBindings();
}

void SettingsScreen::ClearSecondKey() {
    std::vector<std::string>& keys = session_.live.KeysOf(ActionOf(row));
    if (keys.size() < KEYS_PER_ACTION) {
        message = platform::Tr("An action keeps at least one key");
        return;
    }
    keys.pop_back();
    session_.file.saved.keys = session_.live.keys;
    UseBindings();
}

void SettingsScreen::UseBindings() {
    bindings_.SetKeys(KeyBindingsOf(session_.live));
    bindings_.SetPad(PadButtonsOf(session_.live));
}

bool SettingsScreen::Leave(const KeySet& held, ScreenStack& screens) {
    std::string error;
    if (saveFailed_ || session_.file.Save(error)) {
        // The Escape that leaves is held as the game's next pass begins: the game takes it as held
        // already, or it would resume the paused level too.
        game_.HoldKeys(held);
        screens.Pop();
        return true;
    }
    saveFailed_ = true;
    message = platform::Fill(
        platform::Tr("Not saved: {1}.\nEscape again leaves; the settings last until the game ends."),
        {error});
    return false;
}

void SettingsScreen::Take(const Press& press, const KeySet& held, ScreenStack& screens, bool& changed,
                          bool& left) {
    const Acts& acts = press.acts;
    if (waitingForKey && press.key.code < 0) {
        // A pad has no key to give: its way back lets the keys be.
        if (acts.Has(Act::Back)) {
            waitingForKey = false;
            changed = true;
        }
    } else if (waitingForKey) {
        // By the key's own name: whatever it stands for in the game now, it is the one to bind.
        const std::string name = platform::KeyNameOf(press.key.code);
        if (!name.empty()) {
            waitingForKey = false;
            if (name != "Escape") {
                Bind(name);
            }
            changed = true;
        }
    } else if (acts.Has(Act::Back)) {
        left = Leave(held, screens);
    } else if (acts.Has(Act::Down)) {
        row = NextRow(row, 1);
        message.clear();
    } else if (acts.Has(Act::Up)) {
        row = NextRow(row, -1);
        message.clear();
    } else if (acts.Has(Act::Right) || acts.Has(Act::Left)) {
        message.clear();
        changed = Change(acts.Has(Act::Right) ? 1 : -1) || changed;
    } else if (acts.Has(Act::Confirm)) {
        message.clear();
        if (IsKeyRow(row)) {
            waitingForKey = true;
        } else if (row == ROW_RESET_KEYS) {
            const Settings first;
            for (Settings* settings : {&session_.live, &session_.file.saved}) {
                settings->keys = first.keys;
                settings->padJump = first.padJump;
                settings->padPause = first.padPause;
                settings->padConfirm = first.padConfirm;
                settings->padClick = first.padClick;
                settings->padSteer = first.padSteer;
            }
            UseBindings();
            changed = true;
        } else {
            changed = Change(1) || changed;
        }
    } else if (IsKeyRow(row) && acts.Has(Act::ClearKey)) {
        message.clear();
        ClearSecondKey();
        changed = true;
    }
}

void SettingsScreen::Update(const platform::PassInput& input, ScreenStack& screens) {
    const int rowBefore = row;
    bool changed = false;
    if (input.close || input.terminate) {
        if (std::string error; !session_.file.Save(error)) {
            std::fprintf(stderr, "driftle: %s\n",
                         platform::Fill(platform::Tr("the settings are not saved: {1}"), {error}).c_str());
        }
        platform::CloseWindow();
        game_.EndRun();
        screens.Pop();
        screens.Pop();  // the game's screen, which is not run while this one is on top
    } else {
        // Each press in its turn: two quick ones are two steps, whenever the pass came.
        const KeySet held = bindings_.GameKeysHeld(input.keyboard);
        bool left = false;
        for (const Press& press : bindings_.Presses(input)) {
            Take(press, held, screens, changed, left);
            if (left) {
                break;
            }
        }
    }
    PlaySound(row != rowBefore || changed);
}

FramePicture SettingsScreen::Picture() const {
    // Drawn again only when what it shows changed, or the window lost the picture.
    return FramePicture::Still(Shows());
}

Argb SettingsScreen::Background() const {
    return BACKGROUND;
}

// The music of the state the game waits in, at the volumes as they now are, and a menu's click for
// each move and change: the effects' volume is heard as it is set.
void SettingsScreen::PlaySound(bool moved) const {
    if (sound_ == nullptr) {
        return;
    }
    platform::PassSound sound = PassSoundOf(PassEvents{}, SoundStateOf(game_), 0, *sound_);
    if (moved) {
        sound.effects.push_back(platform::SoundCue{static_cast<platform::SoundId>(GameSound::MenuMove), 100});
    }
    platform::PlayPass(sound);
}

std::string SettingsScreen::Shows() const {
    std::string picture = std::to_string(row) + (waitingForKey ? "w" : "") + "\n" + message;
    for (int i = 0; i < ROW_COUNT; ++i) {
        picture += Offered(i) ? "\n" + RowValue(i) : "\n";
    }
    return picture;
}

void SettingsScreen::Draw() const {
    platform::DrawText(titleFont_, platform::Tr("Settings"), Rect{60, 30, PICTURE_WIDTH, 80}, GOLD);
    for (int i = 0; i < ROW_COUNT; ++i) {
        if (!Offered(i)) {
            continue;
        }
        const int top = LIST_TOP + SlotOf(i) * ROW_HEIGHT + (i >= ROW_FIRST_KEY ? GROUP_GAP : 0) +
                        (i >= ROW_PAD_JUMP ? GROUP_GAP : 0);
        if (i == row) {
            platform::FillRect(Rect{50, top - 4, PICTURE_WIDTH - 50, top + ROW_HEIGHT - 6}, ROW_LIT);
        }
        platform::DrawText(font_, RowName(i).c_str(), Rect{70, top, 420, top + ROW_HEIGHT}, TEXT);
        platform::DrawText(font_, RowValue(i).c_str(), Rect{430, top, PICTURE_WIDTH - 60, top + ROW_HEIGHT},
                           IsKeyRow(i) && !(i == row && waitingForKey) ? TEXT : GOLD);
    }
    if (!message.empty()) {
        platform::DrawText(font_, message.c_str(), Rect{60, 778, PICTURE_WIDTH - 40, 828}, RED);
    }
    const char* footer =
        IsKeyRow(row)
            ? platform::Tr(
                  "W S: choose    Enter: bind a key    Backspace: clear the second    Escape: save, back")
            : platform::Tr("W S: choose    A D: change    Escape: save and go back");
    platform::DrawText(font_, footer, Rect{60, 830, PICTURE_WIDTH, 860}, DIM);
}
