// The keys a gamepad stands for, walking and in the menus, and a control held across a change of
// layout counting only once it is let go.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "tests/test_support.h"
#include "ui/pad_keys.h"

namespace {

PadSet Held(std::initializer_list<PadControl> controls) {
    PadSet pad;
    for (PadControl control : controls) {
        pad.Set(control);
    }
    return pad;
}

TEST(PadKeys, EachControlStandsForItsKeyInEachLayout) {
    using Layout = PadKeys::Layout;
    const struct {
        PadControl control;
        Layout layout;
        KeySet keys;
    } cases[] = {
        {PadControl::Left, Layout::Walking, testing_support::Keys({KEY_A})},
        {PadControl::Right, Layout::Walking, testing_support::Keys({KEY_D})},
        {PadControl::South, Layout::Walking, testing_support::Keys({KEY_W})},
        {PadControl::Up, Layout::Walking, testing_support::Keys({})},
        {PadControl::Start, Layout::Walking, testing_support::Keys({KEY_ESCAPE})},
        {PadControl::Up, Layout::Menus, testing_support::Keys({KEY_W})},
        {PadControl::Down, Layout::Menus, testing_support::Keys({KEY_S})},
        {PadControl::South, Layout::Menus, testing_support::Keys({KEY_ENTER})},
        {PadControl::Left, Layout::Menus, testing_support::Keys({})},
        {PadControl::Start, Layout::Menus, testing_support::Keys({KEY_ESCAPE})},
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
    EXPECT_EQ(pad.Keys(south, PadKeys::Layout::Walking), testing_support::Keys({KEY_W}));
    // Paused with the jump still held: it must not confirm the pause menu's first button.
    EXPECT_EQ(pad.Keys(south, PadKeys::Layout::Menus), testing_support::Keys({}));
    EXPECT_EQ(pad.Keys(south, PadKeys::Layout::Menus), testing_support::Keys({})) << "still held";
    // Another control pressed meanwhile counts at once.
    EXPECT_EQ(pad.Keys(Held({PadControl::South, PadControl::Down}), PadKeys::Layout::Menus),
              testing_support::Keys({KEY_S}));
    EXPECT_EQ(pad.Keys(PadSet{}, PadKeys::Layout::Menus), testing_support::Keys({}));
    EXPECT_EQ(pad.Keys(south, PadKeys::Layout::Menus), testing_support::Keys({KEY_ENTER})) << "pressed anew";
}

}  // namespace
