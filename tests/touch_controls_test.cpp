// The controls drawn for a finger: hidden until a touch is seen; a finger on one holds and presses
// the pad's control it stands for (a tap shorter than a pass too, and one slid onto it); a finger
// put down anywhere else is a click there, one a pass, after any other.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/bindings.h"
#include "game/game_keys.h"
#include "game/key_reader.h"
#include "ui/touch_controls.h"

namespace {

using Layout = TouchControls::Layout;

// A point inside the button of control in layout, as the starting buttons lay them out.
platform::Touch On(PadControl control, Layout layout, std::int64_t id = 1) {
    for (const TouchControls::Button& button : TouchControls::ButtonsOf(layout, PadButtons{})) {
        if (button.control == control) {
            return platform::Touch{id, (button.box.left + button.box.right) / 2,
                                   (button.box.top + button.box.bottom) / 2};
        }
    }
    ADD_FAILURE() << "no button for control " << static_cast<int>(control);
    return {};
}

struct Pass {
    std::vector<platform::Touch> held;
    std::vector<platform::Touch> begun;
};

struct Case {
    std::string name;
    Layout layout;
    std::vector<Pass> passes;
    std::vector<PadControl> held;     // on the pad at the last pass
    std::vector<PadControl> pressed;  // pressed at the last pass
    std::optional<platform::Click> click;
    bool shown = true;
};

class Fingers : public ::testing::TestWithParam<Case> {};

TEST_P(Fingers, WhatTheFingersDo) {
    const Case& c = GetParam();
    TouchControls controls;
    platform::PassInput input;
    for (const Pass& pass : c.passes) {
        input = platform::PassInput{};
        input.touches = pass.held;
        input.touchesBegun = pass.begun;
        controls.Take(input, c.layout, PadButtons{});
    }
    PadSet held;
    PadSet pressed;
    for (PadControl control : c.held) {
        held.Set(control);
    }
    for (PadControl control : c.pressed) {
        pressed.Set(control);
    }
    EXPECT_EQ(input.pad, held);
    EXPECT_EQ(input.padPressed, pressed);
    EXPECT_EQ(input.click, c.click);
    EXPECT_EQ(controls.Shown().shown, c.shown);
    EXPECT_EQ(controls.Shown().held, held);
}

const platform::Touch kRight = On(PadControl::Right, Layout::Walking);
const platform::Touch kJump = On(PadControl::South, Layout::Walking, 2);
const platform::Touch kLevel{3, 544, 703};

INSTANTIATE_TEST_SUITE_P(
    TouchControls, Fingers,
    ::testing::Values(
        Case{"hidden_until_a_finger_is_seen", Layout::Walking, {{}, {}}, {}, {}, std::nullopt, false},
        Case{"a_finger_put_on_a_button_holds_and_presses_it",
             Layout::Walking,
             {{{kRight}, {kRight}}},
             {PadControl::Right},
             {PadControl::Right},
             std::nullopt,
             true},
        Case{"kept_there_it_holds_it_only",
             Layout::Walking,
             {{{kRight}, {kRight}}, {{kRight}, {}}},
             {PadControl::Right},
             {},
             std::nullopt,
             true},
        Case{"a_tap_shorter_than_a_pass_holds_it_for_one",
             Layout::Walking,
             {{{}, {kJump}}},
             {PadControl::South},
             {PadControl::South},
             std::nullopt,
             true},
        Case{"two_thumbs_walk_and_jump_at_once",
             Layout::Walking,
             {{{kRight}, {kRight}}, {{kRight, kJump}, {kJump}}},
             {PadControl::Right, PadControl::South},
             {PadControl::South},
             std::nullopt,
             true},
        Case{"a_finger_slid_onto_a_button_presses_it",
             Layout::Walking,
             {{{platform::Touch{1, 475, 820}}, {platform::Touch{1, 475, 820}}}, {{kRight}, {}}},
             {PadControl::Right},
             {PadControl::Right},
             std::nullopt,
             true},
        Case{"in_a_level_a_thumb_between_two_buttons_is_no_click",
             Layout::Walking,
             {{{}, {platform::Touch{1, 475, 820}}}},
             {},
             {},
             std::nullopt,
             true},
        Case{"over_the_menus_a_tap_anywhere_else_is_a_click",
             Layout::Menus,
             {{{}, {platform::Touch{1, 200, 820}}}},
             {},
             {},
             platform::Click{200, 820},
             true},
        Case{"a_tap_on_the_level_is_a_click_there",
             Layout::Walking,
             {{{}, {kLevel}}},
             {},
             {},
             platform::Click{544, 703},
             true},
        Case{"over_the_menus_the_buttons_are_the_menus",
             Layout::Menus,
             {{{}, {On(PadControl::Up, Layout::Menus)}}},
             {PadControl::Up},
             {PadControl::Up},
             std::nullopt,
             true},
        Case{"the_walking_buttons_place_is_the_menus_confirm",
             Layout::Menus,
             {{{}, {On(PadControl::South, Layout::Menus)}}},
             {PadControl::South},
             {PadControl::South},
             std::nullopt,
             true}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(TouchControls, TwoTapsOfOnePassAreTwoClicksInTwoPassesAfterTheMouses) {
    TouchControls controls;
    platform::PassInput first;
    first.touchesBegun = {platform::Touch{1, 10, 20}, platform::Touch{2, 30, 40}};
    first.click = platform::Click{5, 5};
    controls.Take(first, Layout::Walking, PadButtons{});
    EXPECT_EQ(first.click, (platform::Click{5, 5}));
    std::vector<std::optional<platform::Click>> clicks;
    for (int i = 0; i < 3; ++i) {
        platform::PassInput next;
        controls.Take(next, Layout::Walking, PadButtons{});
        clicks.push_back(next.click);
    }
    EXPECT_EQ(clicks, (std::vector<std::optional<platform::Click>>{platform::Click{10, 20},
                                                                   platform::Click{30, 40}, std::nullopt}));
}

// Through the key reader, the walking buttons are the game's own keys, as a recording writes them,
// and they follow the pad's buttons the player chose.
TEST(TouchControls, TheButtonsAreTheGamesKeys) {
    const Bindings bindings(StartingKeyBindings(), PadButtons{PadControl::East, PadControl::Back});
    KeyReader reader;
    reader.Use(bindings);
    TouchControls controls;
    reader.Pass(platform::PassInput{}, PadKeys::Layout::Walking);
    std::vector<platform::Touch> fingers;
    for (const TouchControls::Button& button : TouchControls::ButtonsOf(Layout::Walking, bindings.Pad())) {
        fingers.push_back(platform::Touch{static_cast<std::int64_t>(fingers.size()), button.box.left + 1,
                                          button.box.top + 1});
    }
    platform::PassInput input;
    input.touches = fingers;
    input.touchesBegun = fingers;
    controls.Take(input, Layout::Walking, bindings.Pad());
    KeySet expected;
    for (Key key : {KEY_A, KEY_D, KEY_W, KEY_ESCAPE}) {
        expected.Set(key);
    }
    EXPECT_EQ(reader.Pass(input, PadKeys::Layout::Walking), expected);
}

}  // namespace
