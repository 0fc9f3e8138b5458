// The pad's pointer: where the stick and the steered d-pad take it, the click its button makes there
// (one a pass, after the mouse's), what it takes from the pad while steering, and when it is shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/bindings.h"
#include "game/screens.h"
#include "platform/headless/headless.h"
#include "tests/test_support.h"
#include "ui/pad_pointer.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 875;

// One pass of the pad: the right stick, the controls held, and which of them went down at it.
struct PadPass {
    PadStick aim;
    std::vector<PadControl> held;
    std::vector<PadControl> pressed;
};

platform::PassInput InputOf(const PadPass& pass) {
    platform::PassInput input;
    input.aim = pass.aim;
    for (PadControl control : pass.held) {
        input.pad.Set(control);
    }
    for (PadControl control : pass.pressed) {
        input.pad.Set(control);
        input.padPressed.Set(control);
    }
    return input;
}

struct Case {
    std::string name;
    std::vector<PadPass> passes;
    std::optional<Vector2> shown;              // after the last pass
    std::optional<platform::Click> lastClick;  // the last pass's click
};

class Moves : public ::testing::TestWithParam<Case> {};

TEST_P(Moves, WhereThePadTakesThePointer) {
    const Case& c = GetParam();
    PadPointer pointer(kWidth, kHeight);
    std::optional<platform::Click> click;
    for (const PadPass& pass : c.passes) {
        platform::PassInput input = InputOf(pass);
        pointer.Take(input, PadButtons{});
        click = input.click;
    }
    ASSERT_EQ(pointer.Shown().has_value(), c.shown.has_value());
    if (c.shown) {
        EXPECT_NEAR(pointer.Shown()->x, c.shown->x, 0.01f);
        EXPECT_NEAR(pointer.Shown()->y, c.shown->y, 0.01f);
    }
    EXPECT_EQ(click, c.lastClick);
}

constexpr PadStick kFullRight{32767, 0};
constexpr PadStick kFullUp{0, -32768};
const PadPass kClick{{}, {}, {PadControl::RightShoulder}};
const PadPass kSteerRight{{}, {PadControl::LeftShoulder, PadControl::Right}, {}};

INSTANTIATE_TEST_SUITE_P(
    PadPointer, Moves,
    ::testing::Values(
        Case{"hidden_in_the_middle_until_moved", {{}, {}}, std::nullopt, std::nullopt},
        Case{"a_stick_at_rest_drifting_moves_nothing", {{{6000, -6000}, {}, {}}}, std::nullopt, std::nullopt},
        Case{"full_tilt_is_fourteen_pixels_a_pass",
             {{kFullRight, {}, {}}, {kFullRight, {}, {}}, {kFullUp, {}, {}}},
             Vector2{540, 423},
             std::nullopt},
        Case{"a_small_tilt_aims_finely", {{{20772, 0}, {}, {}}}, Vector2{516, 437}, std::nullopt},
        Case{"it_stops_at_the_picture_s_edge", std::vector<PadPass>(60, PadPass{{-32768, 32767}, {}, {}}),
             Vector2{0, kHeight - 1}, std::nullopt},
        Case{"the_click_button_clicks_where_it_stands_and_shows_it",
             {{kFullRight, {}, {}}, kClick},
             Vector2{526, 437},
             platform::Click{526, 437}},
        Case{"a_button_held_on_clicks_once",
             {kClick, {{}, {PadControl::RightShoulder}, {}}},
             Vector2{512, 437},
             std::nullopt},
        Case{"steering_the_d_pad_moves_it_a_pixel_a_pass",
             {kSteerRight, kSteerRight, kSteerRight},
             Vector2{515, 437},
             std::nullopt},
        Case{"steered_a_while_it_speeds_up", std::vector<PadPass>(32, kSteerRight),
             Vector2{512 + 30 + 2 * 8, 437}, std::nullopt},
        Case{"the_d_pad_without_the_steering_button_leaves_it",
             {{{}, {PadControl::Right}, {}}},
             std::nullopt,
             std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(PadPointer, WhileSteeringTheDPadDoesNothingElse) {
    PadPointer pointer(kWidth, kHeight);
    platform::PassInput input = InputOf({{}, {PadControl::LeftShoulder}, {PadControl::Left, PadControl::Up}});
    pointer.Take(input, PadButtons{});
    EXPECT_FALSE(input.pad.Has(PadControl::Left)) << "the character does not walk";
    EXPECT_FALSE(input.padPressed.Has(PadControl::Up)) << "no menu moves";
    EXPECT_TRUE(StartingBindings().Presses(input).empty());

    platform::PassInput walking = InputOf({{}, {}, {PadControl::Left}});
    pointer.Take(walking, PadButtons{});
    EXPECT_TRUE(walking.pad.Has(PadControl::Left)) << "let go of the shoulder, the d-pad walks again";
}

TEST(PadPointer, AClickOfTheMouseGoesFirstAndThePadsWaitsForTheNextPass) {
    PadPointer pointer(kWidth, kHeight);
    platform::PassInput both = InputOf(kClick);
    both.click = platform::Click{10, 20};
    pointer.Take(both, PadButtons{});
    EXPECT_EQ(both.click, (platform::Click{10, 20}));

    platform::PassInput next;
    pointer.Take(next, PadButtons{});
    EXPECT_EQ(next.click, (platform::Click{512, 437}));
    platform::PassInput after;
    pointer.Take(after, PadButtons{});
    EXPECT_EQ(after.click, std::nullopt) << "one click for one press";
}

TEST(PadPointer, TheMouseMovingHidesItAndThePadShowsItAgainWhereItWas) {
    PadPointer pointer(kWidth, kHeight);
    platform::PassInput input = InputOf({kFullRight, {}, {}});
    input.pointer = platform::Pointer{true, 100, 100};
    pointer.Take(input, PadButtons{});
    ASSERT_TRUE(pointer.Shown());

    platform::PassInput still;
    still.pointer = platform::Pointer{true, 100, 100};
    pointer.Take(still, PadButtons{});
    EXPECT_TRUE(pointer.Shown()) << "a mouse that stays where it was takes nothing over";

    platform::PassInput moved;
    moved.pointer = platform::Pointer{true, 101, 100};
    pointer.Take(moved, PadButtons{});
    EXPECT_FALSE(pointer.Shown());

    platform::PassInput click = InputOf(kClick);
    click.pointer = moved.pointer;
    pointer.Take(click, PadButtons{});
    EXPECT_EQ(click.click, (platform::Click{526, 437}));
}

TEST(PadPointer, TheButtonsAreThePlayersChoice) {
    PadPointer pointer(kWidth, kHeight);
    const PadButtons buttons{PadControl::South, PadControl::Start, PadControl::South, PadControl::West,
                             PadControl::RightShoulder};
    platform::PassInput old = InputOf(kClick);
    pointer.Take(old, buttons);
    EXPECT_EQ(old.click, std::nullopt) << "the right shoulder now steers";
    platform::PassInput west = InputOf({{}, {}, {PadControl::West}});
    pointer.Take(west, buttons);
    EXPECT_EQ(west.click, (platform::Click{512, 437}));
}

// What the pad's presses do in the screens over the game, by the buttons they are bound to.
TEST(PadPresses, TheScreensReadThePadsPresses) {
    struct Row {
        PadControl control;
        PadButtons buttons;
        std::vector<Act> acts;
    };
    const PadButtons swapped{PadControl::South, PadControl::East, PadControl::North};
    const std::vector<Row> rows = {
        {PadControl::Down, {}, {Act::Down}},
        {PadControl::Left, {}, {Act::Left}},
        {PadControl::South, {}, {Act::Confirm}},
        {PadControl::Start, {}, {Act::Back}},
        {PadControl::East, {}, {Act::Back}},
        {PadControl::North, {}, {Act::LevelSelect}},
        {PadControl::Back, {}, {Act::Settings}},
        {PadControl::West, {}, {Act::WatchBest}},
        {PadControl::RightShoulder, {}, {}},
        // Bound to confirm, north confirms and no longer opens the level select.
        {PadControl::North, swapped, {Act::Confirm}},
        {PadControl::East, swapped, {Act::Back}},
    };
    for (const Row& row : rows) {
        const Bindings bindings(StartingKeyBindings(), row.buttons);
        platform::PassInput input;
        input.padPressed.Set(row.control);
        input.pad.Set(row.control);
        const std::vector<Press> presses = bindings.Presses(input);
        Acts expected;
        for (Act act : row.acts) {
            expected.Set(act);
        }
        ASSERT_EQ(presses.size(), row.acts.empty() ? 0u : 1u) << static_cast<int>(row.control);
        if (!presses.empty()) {
            EXPECT_EQ(presses[0].acts, expected) << static_cast<int>(row.control);
            EXPECT_EQ(presses[0].key.code, -1) << "a press of no key";
        }
    }
    platform::PassInput held;
    held.pad.Set(PadControl::South);
    EXPECT_TRUE(StartingBindings().Presses(held).empty()) << "a button held on is pressed once";
}

// The pointer is drawn over a still picture, which is drawn again when it moves, hides or shows, and
// not while it stays.
TEST(PadPointer, AStillPictureIsDrawnAgainAsThePointerMoves) {
    testing_support::OpenScreen();
    headless::SetPictureCapture(true);
    ShownFrame shown;
    const struct {
        const char* what;
        std::optional<Vector2> pointer;
        bool drawn;
    } cases[] = {
        {"the first picture, no pointer", std::nullopt, true},
        {"the same", std::nullopt, false},
        {"the pointer shown", Vector2{100, 100}, true},
        {"where it was", Vector2{100, 100}, false},
        {"moved", Vector2{101, 100}, true},
        {"hidden", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int presents = headless::PresentCount();
        ShowFrame(
            FramePicture::Still(7), BLACK, [] {}, shown, FrameOverlay{c.pointer, {}, {}});
        EXPECT_EQ(headless::PresentCount() - presents, c.drawn ? 1 : 0);
        if (c.drawn) {
            const headless::Picture& picture = headless::PresentedPicture();
            const bool white = picture.At(103, 110) == 0xFFFFFFFFu;
            EXPECT_EQ(white, c.pointer.has_value()) << "the arrow's inside, just below its tip";
        }
    }
}

}  // namespace
