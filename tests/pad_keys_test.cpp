// The keys a gamepad stands for, walking and in the menus, and a control held across a change of
// layout counting only once it is let go.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "ui/pad_keys.h"

namespace {

PadSet Held(std::initializer_list<PadControl> controls) {
    PadSet pad;
    for (PadControl control : controls) {
        pad.Set(control);
    }
    return pad;
}

KeySet KeysOf(std::initializer_list<Key> keys) {
    KeySet set;
    for (Key key : keys) {
        set.Set(key);
    }
    return set;
}

TEST(PadKeys, EachControlStandsForItsKeyInEachLayout) {
    using Layout = PadKeys::Layout;
    const struct {
        PadControl control;
        Layout layout;
        KeySet keys;
    } cases[] = {
        {PadControl::Left, Layout::Walking, KeysOf({KEY_A})},
        {PadControl::Right, Layout::Walking, KeysOf({KEY_D})},
        {PadControl::South, Layout::Walking, KeysOf({KEY_W})},
        {PadControl::Up, Layout::Walking, KeysOf({})},
        {PadControl::Start, Layout::Walking, KeysOf({KEY_ESCAPE})},
        {PadControl::Up, Layout::Menus, KeysOf({KEY_W})},
        {PadControl::Down, Layout::Menus, KeysOf({KEY_S})},
        {PadControl::South, Layout::Menus, KeysOf({KEY_ENTER})},
        {PadControl::Left, Layout::Menus, KeysOf({})},
        {PadControl::Start, Layout::Menus, KeysOf({KEY_ESCAPE})},
    };
    for (const auto& c : cases) {
        PadKeys pad;
        pad.Keys(PadSet{}, c.layout);  // settle on the layout with nothing held
        EXPECT_EQ(pad.Keys(Held({c.control}), c.layout), c.keys)
            << "control " << static_cast<int>(c.control) << ", layout " << static_cast<int>(c.layout);
    }
}

TEST(PadKeys, AControlHeldAsTheLayoutChangesCountsOnlyOnceLetGo) {
    PadKeys pad;
    const PadSet south = Held({PadControl::South});
    EXPECT_EQ(pad.Keys(south, PadKeys::Layout::Walking), KeysOf({KEY_W}));
    // Paused with the jump still held: it must not confirm the pause menu's first button.
    EXPECT_EQ(pad.Keys(south, PadKeys::Layout::Menus), KeysOf({}));
    EXPECT_EQ(pad.Keys(south, PadKeys::Layout::Menus), KeysOf({})) << "still held";
    // Another control pressed meanwhile counts at once.
    EXPECT_EQ(pad.Keys(Held({PadControl::South, PadControl::Down}), PadKeys::Layout::Menus), KeysOf({KEY_S}));
    EXPECT_EQ(pad.Keys(PadSet{}, PadKeys::Layout::Menus), KeysOf({}));
    EXPECT_EQ(pad.Keys(south, PadKeys::Layout::Menus), KeysOf({KEY_ENTER})) << "pressed anew";
}

}  // namespace
