// The one map from the keyboard and the pad to the game's keys and the screens' acts: a key rebound,
// the pad's buttons, a key bound twice, the combinations, and the game's keys pass by pass with the
// taps shorter than a pass latched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bindings.h"
#include "game/key_reader.h"
#include "platform/headless/headless.h"
#include "platform/key_names.h"
#include "tests/test_support.h"

namespace {

using testing_support::Holding;
using testing_support::Keys;
using testing_support::Pressing;

constexpr Modifiers NONE{};
constexpr Modifiers CTRL{true, false, false};
constexpr Modifiers SHIFT{false, true, false};
constexpr Modifiers ALT{false, false, true};

KeySet Held(const Bindings& bindings, const std::vector<std::string>& names) {
    return bindings.GameKeysHeld(Holding(names).keyboard);
}

// What one press of key does, with modifiers.
Acts ActsOf(const Bindings& bindings, const std::string& key, Modifiers modifiers = {}) {
    const std::vector<Press> presses = bindings.Presses(Pressing({key}, modifiers));
    return presses.size() == 1 ? presses[0].acts : Acts{};
}

// A key bound to another game key moves it there: the game reads the new one, the old one is nothing
// to it, and the menus go by the game's keys wherever they now are.
TEST(Bindings, AReboundKeyStandsForItsGameKeyAndTheOldOneForNone) {
    Bindings bindings;
    EXPECT_EQ(Held(bindings, {"D"}), Keys({KEY_D}));
    bindings.SetKeys({{KEY_D, {"L"}}, {KEY_A, {"A"}}, {KEY_ESCAPE, {"P"}}});
    EXPECT_EQ(Held(bindings, {"L"}), Keys({KEY_D}));
    EXPECT_TRUE(Held(bindings, {"D"}).Empty());
    EXPECT_TRUE(Held(bindings, {"Escape"}).Empty());
    EXPECT_EQ(bindings.GameKeysOf(platform::KeyCode("P")), Keys({KEY_ESCAPE}));
    EXPECT_TRUE(ActsOf(bindings, "L").Has(Act::Right)) << "a menu steps right on the key that walks right";
    EXPECT_FALSE(ActsOf(bindings, "D").Has(Act::Right));
    EXPECT_TRUE(ActsOf(bindings, "Right").Has(Act::Right)) << "the arrow is the menus' own";
    EXPECT_TRUE(ActsOf(bindings, "P").Has(Act::Back));
    EXPECT_FALSE(ActsOf(bindings, "Escape").Has(Act::Back));
    EXPECT_EQ(Held(StartingBindings(), {"D"}), Keys({KEY_D})) << "the starting bindings never change";
}

// One keyboard key for two actions of one game key, or one key the menus have of their own as well:
// one press is still one step. A key the bindings give two game keys holds both.
TEST(Bindings, AKeyBoundTwiceIsOnePress) {
    const Bindings bindings({{KEY_W, {"W", "Space"}}, {KEY_W, {"Space", "Up"}}, {KEY_S, {"S", "Down"}}}, {});
    EXPECT_EQ(Held(bindings, {"Space"}), Keys({KEY_W}));
    const platform::PassInput space = Pressing({"Space"});
    EXPECT_EQ(bindings.Count(space, Act::Up), 1);
    EXPECT_EQ(bindings.Count(Pressing({"Down"}), Act::Down), 1) << "the game's S and the arrow, once";
    EXPECT_EQ(bindings.Count(Pressing({"Up", "W"}), Act::Up), 2) << "two keys pressed are two presses";

    const Bindings shared({{KEY_A, {"Q"}}, {KEY_D, {"Q"}}}, {});
    EXPECT_EQ(Held(shared, {"Q"}), Keys({KEY_A, KEY_D}));
    const Acts q = ActsOf(shared, "Q");
    EXPECT_TRUE(q.Has(Act::Left) && q.Has(Act::Right));
}

// Alt+Enter is the fullscreen key: while Alt is held the game reads no Enter, whichever key is bound.
TEST(Bindings, EnterIsNotHeldWithAlt) {
    const Bindings bindings({{KEY_ENTER, {"Enter", "Keypad Enter"}}}, {});
    EXPECT_EQ(Held(bindings, {"Keypad Enter"}), Keys({KEY_ENTER}));
    for (const char* alt : {"Left Alt", "Right Alt"}) {
        EXPECT_TRUE(Held(bindings, {"Enter", alt}).Empty()) << alt;
        EXPECT_TRUE(Held(bindings, {"Keypad Enter", alt}).Empty()) << alt;
    }
    EXPECT_EQ(Held(bindings, {"Enter", "Left Ctrl"}), Keys({KEY_ENTER}));
}

// The combinations by the modifiers held with the press: Ctrl or Alt make a combination of a key,
// which then does nothing a plain press does; Shift alone makes none.
TEST(Bindings, TheModifiersOfAPressChooseWhatItDoes) {
    const struct {
        const char* key;
        Modifiers modifiers;
        std::vector<Act> does;
        std::vector<Act> doesNot;
    } cases[] = {
        {"Z", NONE, {Act::TilePassable}, {Act::Undo, Act::Redo}},
        {"Z", SHIFT, {Act::TilePassable}, {Act::Undo, Act::Redo}},
        {"Z", CTRL, {Act::Undo}, {Act::TilePassable, Act::Redo}},
        {"Z", Modifiers{true, true, false}, {Act::Redo}, {Act::Undo, Act::TilePassable}},
        {"Z", Modifiers{true, false, true}, {}, {Act::Undo, Act::Redo, Act::TilePassable}},
        {"Y", CTRL, {Act::Redo}, {Act::TileFlag}},
        {"Y", Modifiers{true, true, false}, {Act::Redo}, {Act::TileFlag}},
        {"Page Down", NONE, {Act::NextLevel}, {Act::MoveLevelDown}},
        {"Page Down", ALT, {Act::MoveLevelDown}, {Act::NextLevel}},
        {"Page Up", Modifiers{true, false, true}, {}, {Act::MoveLevelUp, Act::PreviousLevel}},
        {"Delete", NONE, {Act::ClearKey, Act::DiscardRecovery}, {Act::DeleteLevel}},
        {"Delete", CTRL, {Act::DeleteLevel, Act::ClearKey}, {}},
        {"S", CTRL, {Act::Save, Act::Down}, {}},
        {"S", Modifiers{true, true, true}, {Act::Save}, {}},
        {"S", NONE, {Act::Down}, {Act::Save}},
        {"F2", SHIFT, {Act::Save}, {}},
        {"R", NONE, {Act::Reload, Act::Recover, Act::Restart}, {}},
        {"R", CTRL, {Act::Recover, Act::Restart}, {Act::Reload}},
        {"1", NONE, {Act::TileWall, Act::HalfSpeed}, {}},
        {"1", CTRL, {Act::HalfSpeed}, {Act::TileWall}},
        {"Right", SHIFT, {Act::Right, Act::Step}, {}},
        {"Equals", NONE, {Act::Faster}, {}},
        {"Keypad Minus", NONE, {Act::Slower}, {}},
        {"Period", NONE, {Act::Step}, {}},
        {"M", CTRL, {Act::Mute}, {}},
        {"Left Ctrl", NONE, {}, {Act::Undo}},
    };
    const Bindings& bindings = StartingBindings();
    for (const auto& c : cases) {
        const Acts acts = ActsOf(bindings, c.key, c.modifiers);
        const std::string shown = std::string(c.key) + (c.modifiers.ctrl ? " ctrl" : "") +
                                  (c.modifiers.shift ? " shift" : "") + (c.modifiers.alt ? " alt" : "");
        for (const Act act : c.does) {
            EXPECT_TRUE(acts.Has(act)) << shown << " does not do act " << static_cast<int>(act);
        }
        for (const Act act : c.doesNot) {
            EXPECT_FALSE(acts.Has(act)) << shown << " does act " << static_cast<int>(act);
        }
        if (c.does.empty()) {
            EXPECT_TRUE(acts.Empty()) << shown;
        }
    }
}

// The letters go by what the layout has on a key, whichever its place: a press whose key types z is
// the z tile, wherever that key is.
TEST(Bindings, LettersGoByTheLayoutAndDigitsByThePlace) {
    KeyPress z = headless::PressOf("Y");
    z.character = 'z';  // the key in Y's place types z, as on a German keyboard
    platform::PassInput input;
    input.presses = {z};
    const std::vector<Press> presses = StartingBindings().Presses(input);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_TRUE(presses[0].acts.Has(Act::TilePassable));
    EXPECT_FALSE(presses[0].acts.Has(Act::TileFlag));

    KeyPress one = headless::PressOf("1");
    one.character = '&';  // the French layout's, unshifted
    input.presses = {one};
    EXPECT_TRUE(StartingBindings().Presses(input)[0].acts.Has(Act::TileWall));
}

// The pad stands for the game's keys through the buttons the bindings give it, changed at once for a
// game already reading them.
TEST(Bindings, ThePadsButtonsAreTheBindingsOwn) {
    Bindings bindings({{KEY_W, {"W"}}}, PadButtons{PadControl::East, PadControl::Back, PadControl::North});
    KeyReader reader;
    reader.Use(bindings);
    auto pad = [&reader](PadControl control, PadKeys::Layout layout) {
        reader.Pass(platform::PassInput{}, layout);  // settle on the layout with nothing held
        platform::PassInput input;
        input.pad.Set(control);
        return reader.Pass(input, layout);
    };
    using Layout = PadKeys::Layout;
    EXPECT_EQ(pad(PadControl::East, Layout::Walking), Keys({KEY_W}));
    EXPECT_TRUE(pad(PadControl::South, Layout::Walking).Empty());
    EXPECT_EQ(pad(PadControl::Back, Layout::Walking), Keys({KEY_ESCAPE}));
    EXPECT_EQ(pad(PadControl::North, Layout::Menus), Keys({KEY_ENTER}));
    EXPECT_EQ(pad(PadControl::Right, Layout::Walking), Keys({KEY_D}));
    bindings.SetPad(PadButtons{});
    EXPECT_EQ(pad(PadControl::South, Layout::Walking), Keys({KEY_W}));
    EXPECT_EQ(pad(PadControl::Start, Layout::Menus), Keys({KEY_ESCAPE}));
    EXPECT_TRUE(pad(PadControl::North, Layout::Menus).Empty());
}

// The game's keys pass by pass, from what the platform gives: the keys held through the bindings,
// each press latched so that one let go before the pass looked is held for that pass, and one made
// again while held is let go for a pass, then held.
TEST(Bindings, TheGamesKeysHoldEveryPressForAPass) {
    struct Pass {
        std::vector<std::string> pressed;
        std::vector<std::string> held;
        std::vector<Key> read;
        bool keyboardLost = false;
    };
    const struct {
        const char* name;
        std::vector<Pass> passes;
    } cases[] = {
        {"a tap inside one pass is held for that pass", {{{"Escape"}, {}, {KEY_ESCAPE}}, {{}, {}, {}}}},
        {"a rebound key's tap is its game key's", {{{"L"}, {}, {KEY_D}}, {{}, {}, {}}}},
        {"a key pressed again while held is let go for a pass, then held",
         {{{"W"}, {"W"}, {KEY_W}}, {{"W"}, {"W"}, {}}, {{}, {"W"}, {KEY_W}}}},
        {"another key bound to the same game key pressed while it is held counts as a press of it",
         {{{"W"}, {"W"}, {KEY_W}}, {{"Space"}, {"W", "Space"}, {}}, {{}, {"W", "Space"}, {KEY_W}}}},
        {"a key not bound is nothing", {{{"Q"}, {"Q"}, {}}}},
        {"once the keyboard was away, a press is one of its own, even of the key read before it",
         {{{"Enter"}, {"Enter"}, {KEY_ENTER}}, {{"Enter"}, {"Enter"}, {KEY_ENTER}, true}}},
        {"a press waiting for its pass goes with the keyboard",
         {{{"W"}, {"W"}, {KEY_W}}, {{"W"}, {"W"}, {}}, {{}, {}, {}, true}}},
        {"Alt+Enter's Enter is no key of the game", {{{}, {"Left Alt", "Enter"}, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bindings bindings(
            {{KEY_D, {"L"}}, {KEY_W, {"W", "Space"}}, {KEY_ESCAPE, {"Escape"}}, {KEY_ENTER, {"Enter"}}},
            PadButtons{});
        KeyReader reader;
        reader.Use(bindings);
        for (std::size_t i = 0; i < c.passes.size(); ++i) {
            const Pass& pass = c.passes[i];
            platform::PassInput input = Holding(pass.held);
            for (const std::string& key : pass.pressed) {
                input.presses.push_back(headless::PressOf(key));
            }
            input.keyboardLost = pass.keyboardLost;
            EXPECT_EQ(reader.Pass(input, PadKeys::Layout::Walking), Keys(pass.read)) << "pass " << i;
        }
    }
}

}  // namespace
