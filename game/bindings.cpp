// The one map from the keyboard and the pad to the game's keys and the screens' acts.
#include "game/bindings.h"

#include <algorithm>

#include "game/game_keys.h"
#include "platform/key_names.h"

namespace {

// What a modifier must be for a key to do its act: held, up, or either.
enum class Need : std::uint8_t { Either, Held, Up };

struct Chord {
    Need ctrl = Need::Either;
    Need shift = Need::Either;
    Need alt = Need::Either;

    bool Matches(const Modifiers& modifiers) const {
        auto meets = [](Need need, bool held) {
            return need == Need::Either || (need == Need::Held) == held;
        };
        return meets(ctrl, modifiers.ctrl) && meets(shift, modifiers.shift) && meets(alt, modifiers.alt);
    }
};

constexpr Chord ANY{};
// With Ctrl or Alt held a key makes a combination, never a plain key's act (Shift changes nothing).
constexpr Chord PLAIN{Need::Up, Need::Either, Need::Up};
constexpr Chord WITH_CTRL{Need::Held, Need::Either, Need::Up};
constexpr Chord WITH_ALT{Need::Up, Need::Either, Need::Held};
constexpr Chord CTRL_ALONE{Need::Held, Need::Up, Need::Up};
constexpr Chord CTRL_SHIFT{Need::Held, Need::Held, Need::Up};
constexpr Chord CTRL_AND_ANY{Need::Held, Need::Either, Need::Either};

// A key that does an act: one by its place, one by the character the layout puts on it, or one of
// the game's keys as the player binds it.
struct ActKey {
    Act act;
    const char* place = nullptr;
    char character = 0;
    int gameKey = -1;
    Chord chord;
};

constexpr ActKey Placed(Act act, const char* name, Chord chord = ANY) {
    return ActKey{act, name, 0, -1, chord};
}
constexpr ActKey Typed(Act act, char character, Chord chord = ANY) {
    return ActKey{act, nullptr, character, -1, chord};
}
constexpr ActKey Bound(Act act, Key key, Chord chord = ANY) {
    return ActKey{act, nullptr, 0, key, chord};
}

// The digits by their place; the letters by what the layout has on a key (Y and Z trade places on
// some keyboards, and X is the start, Y the flag).
constexpr ActKey kActKeys[] = {
    Bound(Act::Up, KEY_W),
    Placed(Act::Up, "Up"),
    Bound(Act::Down, KEY_S),
    Placed(Act::Down, "Down"),
    Bound(Act::Left, KEY_A),
    Placed(Act::Left, "Left"),
    Bound(Act::Right, KEY_D),
    Placed(Act::Right, "Right"),
    Bound(Act::Confirm, KEY_ENTER),
    Bound(Act::Back, KEY_ESCAPE),
    Placed(Act::ClearKey, "Backspace"),
    Placed(Act::ClearKey, "Delete"),
    Typed(Act::WatchBest, 'v'),
    Typed(Act::Mute, 'm'),
    Typed(Act::Ghost, 'g'),
    Typed(Act::Columns, 'c'),
    Typed(Act::LevelSelect, 'l'),
    Typed(Act::Settings, 'o'),
    Placed(Act::TileWall, "1", PLAIN),
    Placed(Act::TilePassable, "2", PLAIN),
    Typed(Act::TilePassable, 'z', PLAIN),
    Placed(Act::TileAir, "3", PLAIN),
    Placed(Act::TileStart, "4", PLAIN),
    Typed(Act::TileStart, 'x', PLAIN),
    Placed(Act::TileFlag, "5", PLAIN),
    Typed(Act::TileFlag, 'y', PLAIN),
    Typed(Act::AddLevel, 'n', PLAIN),
    Placed(Act::PreviousLevel, "Page Up", PLAIN),
    Placed(Act::NextLevel, "Page Down", PLAIN),
    Placed(Act::MoveLevelUp, "Page Up", WITH_ALT),
    Placed(Act::MoveLevelDown, "Page Down", WITH_ALT),
    Placed(Act::DeleteLevel, "Delete", WITH_CTRL),
    Typed(Act::Undo, 'z', CTRL_ALONE),
    Typed(Act::Redo, 'z', CTRL_SHIFT),
    Typed(Act::Redo, 'y', WITH_CTRL),
    Placed(Act::Save, "F2"),
    Bound(Act::Save, KEY_S, CTRL_AND_ANY),
    Typed(Act::Reload, 'r', PLAIN),
    Typed(Act::TestPlay, 't', PLAIN),
    Typed(Act::CopyCode, 'c', CTRL_ALONE),
    Typed(Act::PasteCode, 'v', CTRL_ALONE),
    Placed(Act::NameLevel, "Enter", PLAIN),
    Typed(Act::Recover, 'r'),
    Placed(Act::DiscardRecovery, "Delete"),
    Typed(Act::Restart, 'r'),
    Placed(Act::PlayPause, "Space"),
    Placed(Act::HalfSpeed, "1"),
    Placed(Act::NormalSpeed, "2"),
    Placed(Act::DoubleSpeed, "3"),
    Placed(Act::QuadrupleSpeed, "4"),
    Typed(Act::Slower, '-'),
    Placed(Act::Slower, "Keypad Minus"),
    Typed(Act::Faster, '+'),
    Placed(Act::Faster, "Equals"),
    Placed(Act::Faster, "Keypad Plus"),
    Placed(Act::Step, "Right"),
    Typed(Act::Step, '.'),
};

// The keys by place as codes, looked up once.
const std::vector<int>& PlaceCodes() {
    static const std::vector<int> codes = [] {
        std::vector<int> all;
        for (const ActKey& key : kActKeys) {
            all.push_back(key.place != nullptr ? platform::KeyCode(key.place) : -1);
        }
        return all;
    }();
    return codes;
}

}  // namespace

KeyBindings StartingKeyBindings() {
    KeyBindings bindings;
    for (const GameKey& key : GAME_KEYS) {
        bindings.push_back(KeyBinding{key.code, {key.keyboardKey}});
    }
    return bindings;
}

Bindings::Bindings() : Bindings(StartingKeyBindings(), PadButtons{}) {}

Bindings::Bindings(const KeyBindings& keys, const PadButtons& pad) : pad_(pad) {
    SetKeys(keys);
}

void Bindings::SetKeys(const KeyBindings& keys) {
    map_.clear();
    for (const KeyBinding& binding : keys) {
        for (const std::string& name : binding.names) {
            const int code = platform::KeyCode(name);
            if (code >= 0 &&
                std::find(map_.begin(), map_.end(), std::pair{code, binding.key}) == map_.end()) {
                map_.emplace_back(code, binding.key);
            }
        }
    }
}

KeySet Bindings::GameKeysHeld(const KeyboardState& keyboard) const {
    KeySet held;
    for (const auto& [code, key] : map_) {
        if (keyboard.Has(code)) {
            held.Set(key);
        }
    }
    static const int leftAlt = platform::KeyCode("Left Alt");
    static const int rightAlt = platform::KeyCode("Right Alt");
    if (keyboard.Has(leftAlt) || keyboard.Has(rightAlt)) {
        held.Set(KEY_ENTER, false);
    }
    return held;
}

KeySet Bindings::GameKeysOf(int code) const {
    KeySet keys;
    for (const auto& [bound, key] : map_) {
        if (bound == code) {
            keys.Set(key);
        }
    }
    return keys;
}

Acts Bindings::ActsOf(const KeyPress& press) const {
    const KeySet gameKeys = GameKeysOf(press.code);
    const std::vector<int>& places = PlaceCodes();
    Acts acts;
    for (std::size_t i = 0; i < std::size(kActKeys); ++i) {
        const ActKey& key = kActKeys[i];
        const bool isThisKey = key.place != nullptr    ? places[i] == press.code
                               : key.character != '\0' ? key.character == press.character
                                                       : gameKeys.Has(static_cast<Key>(key.gameKey));
        if (isThisKey && key.chord.Matches(press.modifiers)) {
            acts.Set(key.act);
        }
    }
    return acts;
}

Acts Bindings::ActsOf(PadControl control) const {
    Acts acts;
    auto act = [&acts, control](PadControl on, Act what) {
        if (control == on) {
            acts.Set(what);
        }
    };
    act(PadControl::Up, Act::Up);
    act(PadControl::Down, Act::Down);
    act(PadControl::Left, Act::Left);
    act(PadControl::Right, Act::Right);
    act(pad_.confirm, Act::Confirm);
    act(pad_.pause, Act::Back);
    // East is the pad's usual way back; north and Back stand for L and O, and west for V, where
    // they are not the buttons that confirm or pause.
    if (control != pad_.confirm && control != pad_.pause) {
        act(PadControl::East, Act::Back);
        act(PadControl::West, Act::WatchBest);
        act(PadControl::North, Act::LevelSelect);
        act(PadControl::Back, Act::Settings);
    }
    return acts;
}

std::vector<Press> Bindings::Presses(const platform::PassInput& input) const {
    std::vector<Press> presses;
    presses.reserve(input.presses.size());
    for (const KeyPress& press : input.presses) {
        presses.push_back(Press{press, ActsOf(press)});
    }
    // The pad's after the keyboard's: a press of no key (its code is -1).
    for (std::size_t i = 0; i < PAD_CONTROL_COUNT; ++i) {
        const auto control = static_cast<PadControl>(i);
        if (input.padPressed.Has(control)) {
            if (const Acts acts = ActsOf(control); !acts.Empty()) {
                presses.push_back(Press{KeyPress{}, acts});
            }
        }
    }
    return presses;
}

int Bindings::Count(const platform::PassInput& input, Act act) const {
    const std::vector<Press> presses = Presses(input);
    return static_cast<int>(std::count_if(presses.begin(), presses.end(),
                                          [act](const Press& press) { return press.acts.Has(act); }));
}

const Bindings& StartingBindings() {
    static const Bindings starting;
    return starting;
}
