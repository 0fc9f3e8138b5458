// The player's settings: what is heard, how the window shows the game, what is drawn over it, and
// which keys of the keyboard do what; read from and written to the text of settings.ini.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/bindings.h"
#include "game/rule_set.h"
#include "game/setup.h"
#include "game/sound_settings.h"
#include "platform/core.h"
#include "platform/key_names.h"
#include "platform/platform.h"
#include "platform/translate.h"
#include "platform/window_place.h"
#include "ui/pad_keys.h"

// What a player can bind: each action is one key of the game, the key a recording writes. Jump and
// menu up are both W to the game, so a key of either does both.
enum class Action : std::uint8_t { WalkLeft, WalkRight, Jump, Pause, MenuUp, MenuDown, Confirm };
inline constexpr std::size_t ACTION_COUNT = 7;
// How many keyboard keys one action may have.
inline constexpr std::size_t KEYS_PER_ACTION = 2;

struct ActionInfo {
    const char* fileName;  // its name in the file's [keys]
    const char* shown;     // in the settings screen
    Key key;               // the game's key it stands for
};
inline constexpr std::array<ActionInfo, ACTION_COUNT> ACTIONS{
    {{"walk left", platform::TrLater("Walk left"), KEY_A},
     {"walk right", platform::TrLater("Walk right"), KEY_D},
     {"jump", platform::TrLater("Jump"), KEY_W},
     {"pause", platform::TrLater("Pause"), KEY_ESCAPE},
     {"menu up", platform::TrLater("Menu up"), KEY_W},
     {"menu down", platform::TrLater("Menu down"), KEY_S},
     {"confirm", platform::TrLater("Confirm"), KEY_ENTER}}};

struct Settings {
    SoundSettings sound;
    bool fullscreen = false;
    bool integerScale = false;
    RendererChoice renderer = RendererChoice::Automatic;
    // Where the window was left, out of fullscreen, as the game last ended; none: it opens at its
    // first place and size. Written only once there is one: a file of an older game has none.
    std::optional<platform::WindowPlace> window;
    bool ghostShown = true;
    bool frameCounter = false;
    // The language the game speaks from its next start: "en", "fr" or "de"; empty: the machine's.
    std::string language;
    // Level 1 of the game's own levels shows what to do, step by step, until the player has done it.
    bool firstHints = true;
    // The rules of the games the player starts; a game under way keeps its own.
    RuleSet rules = RuleSet::Mended;
    // The assists: the game's speed, in percent of 60 passes a second (platform::IsSpeed), and the
    // walls one can pass through drawn as the editor tints them. A best made with either is kept as
    // assisted.
    int speed = platform::FULL_SPEED;
    bool passableShown = false;
    // By Action: one or two keyboard keys each, by their platform names, the first the main one.
    std::array<std::vector<std::string>, ACTION_COUNT> keys{{{"A", "Left"},
                                                             {"D", "Right"},
                                                             {"W", "Space"},
                                                             {"Escape"},
                                                             {"W", "Up"},
                                                             {"S", "Down"},
                                                             {"Enter", "Keypad Enter"}}};

    std::vector<std::string>& KeysOf(Action action) { return keys[static_cast<std::size_t>(action)]; }
    const std::vector<std::string>& KeysOf(Action action) const {
        return keys[static_cast<std::size_t>(action)];
    }
    // The gamepad's buttons: one each, of the face buttons, Start, Back and the shoulders; padClick
    // clicks at the pad's pointer and padSteer, held, moves it with the d-pad.
    PadControl padJump = PadControl::South;
    PadControl padPause = PadControl::Start;
    PadControl padConfirm = PadControl::South;
    PadControl padClick = PadControl::RightShoulder;
    PadControl padSteer = PadControl::LeftShoulder;
    bool operator==(const Settings&) const = default;
};

// The gamepad's buttons a setting may name, and their names ("south", "start", ...).
inline constexpr PadControl PAD_BUTTONS[] = {
    PadControl::South, PadControl::East, PadControl::West,         PadControl::North,
    PadControl::Start, PadControl::Back, PadControl::LeftShoulder, PadControl::RightShoulder};
const char* PadButtonName(PadControl button);
// Why settings cannot have their pad buttons (pause shares one with jump or confirm, which are
// read where pausing is; the click or the steering button shares one with any other), empty when
// they can.
std::string PadProblem(const Settings& settings);
// The gamepad's buttons the settings choose.
PadButtons PadButtonsOf(const Settings& settings);

// The keys that do something else whatever the bindings (the sound and the ghost; in the menus the
// level select and the settings): why key may not be bound to action, empty when it may.
std::string ReservedKey(Action action, std::string_view key);
// Whether key may be bound to action beside what settings bind: empty when it may, else why not
// (another action whose key of the game is another holds it, or it is reserved).
std::string BindingProblem(const Settings& settings, Action action, std::string_view key);

// The keyboard's part of the bindings: each key of the game with every keyboard key of its actions.
KeyBindings KeyBindingsOf(const Settings& settings);

// A window's place as the file holds it: "1280x1024 at 100,0", its size and its top-left corner.
std::string WindowPlaceText(const platform::WindowPlace& place);
// That text read back; none for anything else.
std::optional<platform::WindowPlace> ReadWindowPlace(std::string_view text);

// The settings as the file holds them.
std::string SettingsText(const Settings& settings);
// Reads the text of a settings file over the defaults (a setting left out keeps its default). False,
// with why in error ("line 4: ..."), for anything it cannot take: a syntax error, a setting or
// section it does not know, a value out of range, a key name that is no key; then settings are the
// defaults. A file read whole but for what it cannot hold (a NUL byte cutting a line short) gives
// warning, when asked for, and is read all the same.
bool ReadSettings(const std::string& text, Settings& settings, std::string& error,
                  std::string* warning = nullptr);
