// Which keys of the keyboard and buttons of the pad do what: one map from a pass's input as the
// platform gives it (the keys held, each press with the modifiers held with it, the pad) to the game's
// six keys and to what each screen over the game does. Whoever runs the game holds it, and the
// settings screen changes the player's part of it.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core.h"
#include "platform/platform.h"
#include "ui/pad_keys.h"

// The keyboard keys, by their names (platform/key_names.h), that stand for one of the game's six
// keys: it is held while any of them is.
struct KeyBinding {
    Key key = KEY_A;
    std::vector<std::string> names;
    bool operator==(const KeyBinding&) const = default;
};
using KeyBindings = std::vector<KeyBinding>;

// Each of the six on the key of its own name (game/game_keys.h): what a recording is played back
// with, and the game's keys until the player chooses others.
KeyBindings StartingKeyBindings();

// What a press does in a screen over the game's rules. Each screen reads its own, so one key may do
// one thing in one screen and another in the next (R reloads in the editor and restarts a watched
// run). Unless said, a press does it with any modifiers held.
enum class Act : std::uint8_t {
    // The menus' (the level select, the settings): the game's W, S, A, D, Enter and Escape, and the
    // arrows. Escape leaves the editor and a watched run too.
    Up,
    Down,
    Left,
    Right,
    Confirm,
    Back,
    ClearKey,   // Backspace or Delete: an action's second key, in the settings
    WatchBest,  // V, in the level select
    // M in every screen that is heard; G, C, L and O in the game's own.
    Mute,
    Ghost,
    Columns,
    LevelSelect,
    Settings,
    // The level editor's, with neither Ctrl nor Alt held unless said: 1 to 5, and z, x and y, the
    // map's own letters (by the letter the layout puts on a key: X is the start, Y the flag).
    TileWall,
    TilePassable,
    TileAir,
    TileStart,
    TileFlag,
    AddLevel,       // N
    PreviousLevel,  // Page Up
    NextLevel,      // Page Down
    MoveLevelUp,    // Alt+Page Up
    MoveLevelDown,  // Alt+Page Down
    DeleteLevel,    // Ctrl+Delete
    Undo,           // Ctrl+Z
    Redo,           // Ctrl+Shift+Z, Ctrl+Y
    Save,           // F2, or Ctrl and the game's S, whatever else is held
    Reload,         // R
    TestPlay,       // T
    CopyCode,       // Ctrl+C: the level's code to the clipboard
    PasteCode,      // Ctrl+V: a level from the code on the clipboard
    NameLevel,      // Enter: typing the level's name begins (Enter keeps it, Escape does not)
    // While the edits a signal kept are offered: R takes them, Delete lets them go.
    Recover,
    DiscardRecovery,
    // Watching a run: R from the start, Space pauses, 1 to 4 choose a speed, - and + (= too, and the
    // keypad's) slow it down and speed it up, the right arrow or "." runs one pass.
    Restart,
    PlayPause,
    HalfSpeed,
    NormalSpeed,
    DoubleSpeed,
    QuadrupleSpeed,
    Slower,
    Faster,
    Step,
};
inline constexpr std::size_t ACT_COUNT = static_cast<std::size_t>(Act::Step) + 1;

// Everything one press does.
class Acts {
public:
    bool Has(Act act) const { return bits_.test(static_cast<std::size_t>(act)); }
    void Set(Act act) { bits_.set(static_cast<std::size_t>(act)); }
    bool Empty() const { return bits_.none(); }
    bool operator==(const Acts&) const = default;

private:
    std::bitset<ACT_COUNT> bits_;
};

// A press of a pass, and what it does.
struct Press {
    KeyPress key;
    Acts acts;
};

class Bindings {
public:
    // The starting keys, and the pad's buttons as they first are.
    Bindings();
    Bindings(const KeyBindings& keys, const PadButtons& pad);

    // The player's choice from now on: the keyboard keys of the game's six, the pad's buttons.
    void SetKeys(const KeyBindings& keys);
    void SetPad(const PadButtons& pad) { pad_ = pad; }
    const PadButtons& Pad() const { return pad_; }

    // The game's keys the keyboard holds through the bindings. Enter is not held while Alt is: Alt
    // and Enter make the fullscreen key.
    KeySet GameKeysHeld(const KeyboardState& keyboard) const;
    // The game's keys a key of the keyboard stands for.
    KeySet GameKeysOf(int code) const;
    // Each press of the pass, oldest first, with what it does; the pad's buttons and directions
    // pressed come last, as presses of no key.
    std::vector<Press> Presses(const platform::PassInput& input) const;
    // How many presses of the pass do act.
    int Count(const platform::PassInput& input, Act act) const;

private:
    Acts ActsOf(const KeyPress& press) const;
    Acts ActsOf(PadControl control) const;

    std::vector<std::pair<int, Key>> map_;  // a keyboard key's code with a game key it stands for
    PadButtons pad_;
};

// The starting bindings, which never change: what a game reads that was given none (a watched run,
// the tests).
const Bindings& StartingBindings();
