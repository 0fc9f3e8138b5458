// The platform layer: drawing images and text, image and font handles, keys, window events, the
// headless clock, decimal text, and the rules that only the platform layer sees SDL and that no
// Windows names are left.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <numbers>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core.h"
#include "platform/headless/headless.h"
#include "platform/key_names.h"
#include "platform/platform.h"
#include "tests/png_fixture.h"
#include "tests/test_support.h"
#include "ui/decimal_text.h"

namespace {

using testing_support::Blue;
using testing_support::DrawFrame;
using testing_support::Green;
using testing_support::OpenScreen;
using testing_support::Red;

// A 64 by 64 image: transparent, with a solid block of colour at [x0, x1) x [y0, y1).
std::string BlockImage(const std::string& name, std::uint32_t argb, int x0, int y0, int x1, int y1) {
    // The right and bottom bounds are exclusive, so a block of (32, 0, 33, 1) colours the single
    // pixel (32, 0). Pixels outside the block have alpha 0, so whatever was drawn below them stays
    // visible.
    return png_fixture::WritePng("platform/" + name, 64, 64, [=](int x, int y) {
        return x >= x0 && x < x1 && y >= y0 && y < y1 ? argb : 0x00000000u;
    });
}

// Opens the screen before loading, so a test that begins with this call needs no OpenScreen of its
// own.
platform::Image LoadBlock(const std::string& name, std::uint32_t argb, int x0, int y0, int x1, int y1) {
    OpenScreen();
    return platform::LoadImage(BlockImage(name, argb, x0, y0, x1, y1));
}

// Takes a range instead of one exact value, since the edges of glyphs are blended. A pixel covered
// by half over black has at most about 128 red and does not count, so a match means solid text
// colour.
bool IsGold(std::uint32_t p) {
    return Red(p) > 200 && Green(p) > 150 && Blue(p) < 80;
}

bool IsNotBlack(std::uint32_t p) {
    return p != BLACK;
}

// x1 and y1 are excluded, so neighbouring rectangles such as rows 100 to 120 and 120 to 140 share
// no pixel. An empty rectangle gives false. The test is a plain function pointer, so it can hold
// no state of its own.
bool AnyIn(const headless::Picture& picture, int x0, int y0, int x1, int y1, bool (*test)(std::uint32_t)) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (test(picture.At(x, y))) {
                return true;
            }
        }
    }
    return false;
}

bool AllBlack(const headless::Picture& picture) {
    return !AnyIn(picture, 0, 0, picture.width, picture.height, IsNotBlack);
}

// Three places on one frame are checked: a half-transparent red over blue at x 0, an opaque tint
// on white at x 100, and a half-transparent tint over blue at x 200. Each lower image has to be
// drawn before the one that blends over it.
TEST(DrawImage, BlendsByAlphaOverWhatIsBelowAndModulatesByTheTint) {
    const platform::Image blue = LoadBlock("blue.png", 0xFF0000FFu, 0, 0, 64, 64);
    const platform::Image half = LoadBlock("half.png", 0x80FF0000u, 0, 0, 64, 64);
    const platform::Image white = LoadBlock("white.png", 0xFFFFFFFFu, 0, 0, 64, 64);
    // An image that failed to load would draw nothing, so the colour checks further down would say
    // little about blending.
    ASSERT_FALSE(half.Empty());
    ASSERT_EQ(half.Width(), 64);
    ASSERT_EQ(half.Height(), 64);
    const auto& picture = DrawFrame([&] {
        platform::DrawImage(blue, Vector2(0, 0));
        platform::DrawImage(half, Vector2(0, 0));
        platform::DrawImage(white, Vector2(100, 0), 0xFF00FF00u);  // tinted green
        // An opaque image under a see-through tint still lets what is below show.
        platform::DrawImage(blue, Vector2(200, 0));
        platform::DrawImage(white, Vector2(200, 0), 0x80FFFFFFu);
    });
    // Alpha 0x80 is 128 of 255, so red comes to 255 * 128 / 255 = 128 and the blue below keeps 255
    // * 127 / 255 = 127. The margin of 2 leaves room for rounding in the blend.
    EXPECT_NEAR(Red(picture.At(32, 32)), 128, 2);
    EXPECT_EQ(Green(picture.At(32, 32)), 0);
    EXPECT_NEAR(Blue(picture.At(32, 32)), 127, 2) << "the blue below shows through half";
    EXPECT_EQ(picture.At(132, 32), 0xFF00FF00u);
    // x 70 lies in the gap between the first image, which ends at 64, and the tinted one, which
    // starts at 100.
    EXPECT_EQ(picture.At(70, 32), BLACK);
    // White at alpha 128 adds 128 to every channel and the blue below adds 127, so blue comes to
    // 255 again. Red is the telling channel: it would be 255 if the tint's alpha were ignored and
    // 0 if nothing were drawn.
    EXPECT_NEAR(Red(picture.At(232, 32)), 128, 2);
    EXPECT_NEAR(Blue(picture.At(232, 32)), 255, 2);
}

TEST(DrawImage, PutsTheTopLeftCornerOnThePosition) {
    // One opaque pixel at (32, 0) makes the placement exact: drawn at (100, 200) it must light
    // (132, 200) and nothing beside it. The neighbours to the left and below catch a shift by one
    // pixel or a smeared edge.
    const platform::Image marker = LoadBlock("marker.png", 0xFF00FF00u, 32, 0, 33, 1);
    const auto& picture = DrawFrame([&] { platform::DrawImage(marker, Vector2(100, 200)); });
    EXPECT_EQ(picture.At(132, 200), 0xFF00FF00u);
    EXPECT_EQ(picture.At(100, 200), BLACK);
    EXPECT_EQ(picture.At(131, 200), BLACK);
    EXPECT_EQ(picture.At(132, 201), BLACK);
}

// The y axis points down, so a clockwise quarter turn carries the marker from the right of the
// middle to below it, (24, 0) to (0, 24).
TEST(DrawImageTurned, TurnsTheImageClockwiseAboutItsMiddle) {
    // A marker 24 pixels right of the image's middle; the middle goes on (200, 200).
    const platform::Image marker = LoadBlock("arrow.png", 0xFFFF00FFu, 52, 28, 60, 36);
    const float pi = std::numbers::pi_v<float>;
    const struct {
        float angle;
        int dx, dy;  // where the marker ends up from the middle
    } cases[] = {{0, 24, 0}, {pi / 2, 0, 24}, {pi, -24, 0}, {-pi / 2, 0, -24}};
    // For every angle all four places are looked at, so a marker that also stays where it was, or
    // turns the wrong way, fails too.
    const std::pair<int, int> places[] = {{24, 0}, {0, 24}, {-24, 0}, {0, -24}};
    for (const auto& c : cases) {
        const auto& picture = DrawFrame([&] {
            platform::DrawImageTurned(marker, Vector2(200, 200), c.angle);
            // Drawn after the turned image in the same frame, so that an angle left behind by the
            // turned draw would show here.
            platform::DrawImage(marker, Vector2(300, 300));
        });
        for (const auto& [dx, dy] : places) {
            const bool expected = dx == c.dx && dy == c.dy;
            // The marker is 8 by 8 pixels around the point looked at, so a turn that rounds by a
            // pixel or so still covers it.
            EXPECT_EQ(picture.At(200 + dx, 200 + dy) == 0xFFFF00FFu, expected)
                << "angle " << c.angle << ", marker looked for at " << dx << ", " << dy;
        }
        // (56, 32) is the marker's centre within the upright image.
        EXPECT_EQ(picture.At(300 + 56, 300 + 32), 0xFFFF00FFu) << "a turned draw leaves the next one upright";
    }
}

TEST(DrawText, DrawsLinesFromTheCornerBreaksAtNewlinesAndClipsToTheBox) {
    OpenScreen();
    const platform::Font font = platform::OpenFont("Arial", 20, true);
    // Without a font nothing would be drawn, and the checks for blank surroundings would pass for
    // the wrong reason.
    ASSERT_FALSE(font.Empty());
    EXPECT_EQ(font.CellHeight(), 20) << "the height asked for is the cell height";
    // The box is 60 wide and 40 high, which is two cells of 20. Sixteen Ws are wider than that, so
    // the first line has to be cut, and the third line would start at y 140, just below the box.
    const Rect box{100, 100, 160, 140};
    const auto& picture =
        DrawFrame([&] { platform::DrawText(font, "WWWWWWWWWWWWWWWW\nWWWWWWWW\nhidden line", box, GOLD); });
    EXPECT_TRUE(AnyIn(picture, 100, 100, 160, 120, IsGold)) << "first line";
    EXPECT_TRUE(AnyIn(picture, 100, 120, 160, 140, IsGold)) << "second line, below the first";
    EXPECT_FALSE(AnyIn(picture, 160, 95, 400, 160, IsNotBlack)) << "nothing right of the box: no wrap";
    EXPECT_FALSE(AnyIn(picture, 95, 140, 400, 200, IsNotBlack)) << "nothing below the box";
    // The strips on the left and above are only 5 pixels wide, enough to catch glyphs that start
    // before the corner.
    EXPECT_FALSE(AnyIn(picture, 95, 95, 100, 140, IsNotBlack)) << "nothing left of the box";
    EXPECT_FALSE(AnyIn(picture, 95, 95, 400, 100, IsNotBlack)) << "nothing above the box";
}

TEST(DrawText, AnEmptyLineStillTakesItsCell) {
    OpenScreen();
    const platform::Font font = platform::OpenFont("Arial", 20, true);
    const auto& picture = DrawFrame([&] {
        // With cells of 20 the lines start at 100, 120 and 140, and the box reaches down to 200 so
        // that the third is not clipped. If the empty line were skipped, the second W would land
        // in rows 120 to 140.
        platform::DrawText(font, "W\n\nW", Rect{100, 100, 300, 200}, GOLD);
    });
    EXPECT_TRUE(AnyIn(picture, 100, 100, 300, 120, IsGold));
    EXPECT_FALSE(AnyIn(picture, 100, 120, 300, 140, IsNotBlack));
    EXPECT_TRUE(AnyIn(picture, 100, 140, 300, 160, IsGold));
}

TEST(Handles, EmptyImagesAndFontsDrawNothing) {
    OpenScreen();
    const platform::Image none;
    const platform::Font noFont;
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.Width(), 0);
    EXPECT_TRUE(noFont.Empty());
    EXPECT_EQ(noFont.CellHeight(), 0);
    // A working font, so that in the last draw the null text alone is the reason nothing appears.
    const platform::Font font = platform::OpenFont("Arial", 20, true);
    const auto& picture = DrawFrame([&] {
        platform::DrawImage(none, Vector2(10, 10));
        platform::DrawImageTurned(none, Vector2(300, 300), 1.0f);
        // The text and the box would show up with a usable font, so a blank frame here comes from
        // the empty handle.
        platform::DrawText(noFont, "WWWW", Rect{100, 100, 400, 200}, GOLD);
        platform::DrawText(font, nullptr, Rect{100, 100, 400, 200}, GOLD);
    });
    EXPECT_TRUE(AllBlack(picture));
}

TEST(Handles, AMissingOrCorruptFileGivesAnEmptyImage) {
    OpenScreen();
    const std::string good = BlockImage("whole.png", 0xFF00FF00u, 0, 0, 64, 64);
    // Read as binary so that the bytes are exactly those of the file. The shortened copy is then
    // broken only by its missing second half.
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing", (std::filesystem::path(good).parent_path() / "no such file.png").string()},
        {"empty file", testing_support::WriteTempFile("platform/empty.png", "")},
        {"text", testing_support::WriteTempFile("platform/text.png", "not a picture\n")},
        {"cut short",
         testing_support::WriteTempFile("platform/short.png", bytes.substr(0, bytes.size() / 2))},
    };
    // Counted before the broken files are tried, since a failed load must leave no image behind,
    // not even for as long as the empty handle lives.
    const int before = headless::LiveImages();
    for (const auto& c : cases) {
        const platform::Image image = platform::LoadImage(c.path);
        EXPECT_TRUE(image.Empty()) << c.name;
        EXPECT_EQ(image.Width(), 0) << c.name;
        EXPECT_EQ(headless::LiveImages(), before) << c.name;
        EXPECT_TRUE(AllBlack(DrawFrame([&] { platform::DrawImage(image, Vector2(0, 0)); }))) << c.name;
    }
    // Shows that the cut-short case fails because of the cut and not because the picture it was
    // made from is unusable.
    EXPECT_FALSE(platform::LoadImage(good).Empty()) << "the file the broken ones were made from loads";
}

TEST(Handles, ACopiedImageIsAnImageOfItsOwn) {
    const int before = headless::LiveImages();
    // Copy-constructed and copy-assigned: each must outlive its source.
    for (const bool assign : {false, true}) {
        auto source = std::make_unique<platform::Image>(LoadBlock("copied.png", 0xFF00FF00u, 0, 0, 64, 64));
        // An optional lets the test end the copy's life with reset, so that the count can be
        // checked while the test is still running.
        std::optional<platform::Image> copy;
        if (assign) {
            // Makes an empty image first, so that the next line assigns to an existing object.
            // Assigning to the empty optional itself would construct the image and test the other
            // case again.
            copy.emplace();
            *copy = *source;
        } else {
            copy.emplace(*source);
        }
        // Two more than before means that source and copy each hold an image; a shared one would
        // add only one.
        EXPECT_EQ(headless::LiveImages(), before + 2) << "assign " << assign;
        // The source goes first: if the copy relied on it, the count or the drawing that follows
        // would give that away.
        source.reset();
        EXPECT_EQ(headless::LiveImages(), before + 1) << "assign " << assign;
        ASSERT_FALSE(copy->Empty()) << "assign " << assign;
        EXPECT_EQ(copy->Width(), 64);
        const auto& picture = DrawFrame([&] { platform::DrawImage(*copy, Vector2(10, 10)); });
        EXPECT_EQ(picture.At(40, 40), 0xFF00FF00u) << "assign " << assign;
        copy.reset();
        EXPECT_EQ(headless::LiveImages(), before) << "assign " << assign;
    }
    const platform::Image none;
    // Copying an empty handle must give an empty one and create no image, so the count stays where
    // it was.
    const platform::Image noneCopy(none);
    EXPECT_TRUE(noneCopy.Empty());
    EXPECT_EQ(headless::LiveImages(), before);
}

TEST(Handles, ACopiedFontIsAFontOfItsOwn) {
    OpenScreen();
    const int before = headless::LiveFonts();
    auto source = std::make_unique<platform::Font>(platform::OpenFont("Arial", 20, true));
    const platform::Font copy(*source);
    EXPECT_EQ(headless::LiveFonts(), before + 2);
    // The text is drawn only after the source font is gone, so the copy has to work with what it
    // holds itself.
    source.reset();
    EXPECT_EQ(headless::LiveFonts(), before + 1);
    EXPECT_EQ(copy.CellHeight(), 20);
    const auto& picture = DrawFrame([&] { platform::DrawText(copy, "W", Rect{100, 100, 200, 140}, GOLD); });
    EXPECT_TRUE(AnyIn(picture, 100, 100, 200, 120, IsGold));
}

// Held keys, focus and the keyboard belong to the whole process, so each test starts with no key
// held and the window in front, whatever ran before.
class Keys : public ::testing::Test {
protected:
    void SetUp() override {
        OpenScreen();
        headless::ReleaseAllKeys();
        headless::SetFocus(true);
    }
    // Whether the keyboard opened is shared by the whole process: give it back open.
    void TearDown() override {
        // This has to come before OpenKeyboard, which would otherwise fail again and leave later
        // tests without a keyboard.
        headless::FailKeyboard(false);
        platform::OpenKeyboard();
        headless::SetFocus(true);
        headless::ReleaseAllKeys();
    }
};

TEST_F(Keys, AKeyHeldIsTheOnlyOneReadAsDownAndGoingDownIsOnePress) {
    for (const char* name : {"Enter", "Escape", "A", "D", "S", "W", "Left Ctrl", "F2", "Keypad 4"}) {
        const int code = platform::KeyCode(name);
        headless::SetKey(name, true);
        const platform::PassInput down = platform::BeginPass();
        KeyboardState expected;
        expected.Set(code);
        EXPECT_EQ(down.keyboard, expected) << name;
        EXPECT_EQ(down.presses, std::vector<KeyPress>{headless::PressOf(name)}) << name;
        EXPECT_FALSE(down.keyboardLost) << name;
        headless::SetKey(name, true);
        EXPECT_TRUE(platform::BeginPass().presses.empty()) << name << " held: no press again";
        headless::SetKey(name, false);
        const platform::PassInput up = platform::BeginPass();
        EXPECT_TRUE(up.keyboard.Empty()) << name << " let go";
        EXPECT_TRUE(up.presses.empty()) << name << " let go";
    }
}

// Presses come in the order they were made, each with the modifiers held as it was: a key pressed
// and let go before the pass looked is still one, and a key pressed twice is two.
TEST_F(Keys, EveryPressOfAPassComesInOrderWithItsModifiers) {
    headless::SetKey("Left Ctrl", true);
    headless::SetKey("Z", true);
    headless::SetKey("Z", false);
    headless::SetKey("Left Ctrl", false);
    headless::PressKey("Right", Modifiers{false, true, false});
    headless::PressKey("Right");
    headless::HoldKey("W", true);  // held as a script holds it: no press
    const platform::PassInput input = platform::BeginPass();
    const std::vector<KeyPress> expected = {
        headless::PressOf("Left Ctrl", Modifiers{}), headless::PressOf("Z", Modifiers{true, false, false}),
        headless::PressOf("Right", Modifiers{false, true, false}), headless::PressOf("Right")};
    EXPECT_EQ(input.presses, expected);
    KeyboardState held;
    held.Set(platform::KeyCode("W"));
    EXPECT_EQ(input.keyboard, held);
    EXPECT_EQ(headless::PressOf("Z").character, 'z') << "the headless keyboard is a US one";
    EXPECT_EQ(headless::PressOf("Period").character, '.');
    EXPECT_EQ(headless::PressOf("Up").character, '\0');
    EXPECT_TRUE(platform::BeginPass().presses.empty()) << "each press is one pass's";
}

TEST_F(Keys, NoKeyIsDownOrPressedWhileTheWindowIsNotInFrontOrWithoutAKeyboard) {
    const struct {
        const char* name;
        bool focused;
        bool keyboardFails;
        bool wDown;
    } cases[] = {
        {"in front, with a keyboard", true, false, true},
        {"behind another window", false, false, false},
        {"without a keyboard", true, true, false},
    };
    for (const auto& c : cases) {
        headless::SetFocus(c.focused);
        headless::FailKeyboard(c.keyboardFails);
        EXPECT_EQ(platform::OpenKeyboard(), !c.keyboardFails) << c.name;
        headless::ReleaseAllKeys();
        headless::SetKey("W", true);
        const platform::PassInput input = platform::BeginPass();
        EXPECT_EQ(input.keyboard.Has(platform::KeyCode("W")), c.wDown) << c.name;
        EXPECT_EQ(input.presses.size(), c.wDown ? 1u : 0u) << c.name;
        EXPECT_EQ(input.keyboardLost, !c.wDown) << c.name;
    }
}

// Losing the front takes the presses made before it: they were another window's.
TEST_F(Keys, PressesBeforeTheWindowLostTheFrontAreDropped) {
    headless::DiscardPendingEvents();
    headless::PressKey("Escape");
    headless::PostFocusLost();
    headless::PressKey("Enter");
    const platform::PassInput input = platform::BeginPass();
    EXPECT_TRUE(input.focusLost);
    EXPECT_TRUE(input.keyboardLost);
    EXPECT_EQ(input.presses, std::vector<KeyPress>{headless::PressOf("Enter")});
    EXPECT_FALSE(platform::BeginPass().keyboardLost);
}

// Events and the pump hook outlive a test, so both are cleared first; a leftover click would
// otherwise come out of the next test's first pass.
class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        OpenScreen();
        headless::SetEventPumpHook({});
        headless::DiscardPendingEvents();
    }
    // A hook may refer to a local variable of its test, as the counter below does, so it must not
    // stay installed once the test has returned.
    void TearDown() override { headless::SetEventPumpHook({}); }
};

TEST_F(WindowEvents, ClicksComeOutOnePerPassOldestFirstWithTheirCoordinates) {
    // The values include 0 and 65535 on either axis. Swapped coordinates would show, and so would
    // a signed 16-bit reading, which turns 65535 into -1.
    const struct { int x, y; } clicks[] = {{0, 0}, {1023, 874}, {65535, 1}, {7, 65535}};
    for (const auto& c : clicks) {
        // All the clicks are queued before the first pass, so the passes below must hand them out
        // singly and in order.
        headless::PostClick(c.x, c.y);
    }
    for (const auto& c : clicks) {
        const platform::PassInput input = platform::BeginPass();
        ASSERT_TRUE(input.click.has_value());
        EXPECT_EQ(*input.click, (platform::Click{c.x, c.y}));
        EXPECT_FALSE(input.close || input.focusLost);
    }
    EXPECT_FALSE(platform::BeginPass().click.has_value()) << "none left";
}

TEST_F(WindowEvents, OneThingAPassWhateverItIs) {
    // Three different events are queued, with the close last: it must wait its turn and not
    // overtake the click.
    headless::PostFocusLost();
    headless::PostClick(3, 4);
    headless::PostClose();
    const platform::PassInput first = platform::BeginPass();
    EXPECT_TRUE(first.focusLost);
    EXPECT_FALSE(first.click || first.close);
    const platform::PassInput second = platform::BeginPass();
    EXPECT_EQ(second.click, (platform::Click{3, 4}));
    EXPECT_FALSE(second.focusLost || second.close);
    const platform::PassInput third = platform::BeginPass();
    EXPECT_TRUE(third.close);
    EXPECT_FALSE(third.click || third.focusLost);
}

// A right click is queued among the others as a click of its own, never one the game reads; the
// wheel's notches, however many, all reach the next pass and that one only.
TEST_F(WindowEvents, ARightClickIsQueuedApartAndTheWheelIsReadWholeOncePerPass) {
    // The events use up one pass each, in the order posted, while the wheel is summed outside that
    // queue: 2 - 5 = -3 arrives with the first pass although two clicks are waiting.
    headless::PostClick(1, 2);
    headless::PostRightClick(3, 4);
    headless::TurnWheel(2);
    headless::TurnWheel(-5);
    const platform::PassInput first = platform::BeginPass();
    EXPECT_EQ(first.click, (platform::Click{1, 2}));
    EXPECT_FALSE(first.rightClick.has_value());
    EXPECT_EQ(first.wheel, -3);
    const platform::PassInput second = platform::BeginPass();
    EXPECT_FALSE(second.click.has_value());
    EXPECT_EQ(second.rightClick, (platform::Click{3, 4}));
    // Zero shows that reading the wheel also resets it.
    EXPECT_EQ(second.wheel, 0);
    headless::SetPointer(10, 20, false, true, true);
    EXPECT_EQ(platform::BeginPass().pointer, (platform::Pointer{true, 10, 20, false, true}));
    // The fixture does not reset the pointer, so it is put back here for the tests that follow.
    headless::SetPointer(0, 0, false, false);
}

TEST_F(WindowEvents, WhatHappensWhileTheQueueIsLookedIntoComesOutInThatCall) {
    // As a click arriving since the last pass is handed to this pass, not the next.
    int looks = 0;
    // The click is posted at the second look only. The first pass must find an empty queue, the
    // second must return the click posted during its own look, and the third must not see it
    // again.
    headless::SetEventPumpHook([&looks] {
        if (++looks == 2) {
            headless::PostClick(40, 50);
        }
    });
    EXPECT_FALSE(platform::BeginPass().click.has_value());
    EXPECT_EQ(platform::BeginPass().click, (platform::Click{40, 50}));
    EXPECT_FALSE(platform::BeginPass().click.has_value());
}

// The window, renderer and keyboard are one per process and the other tests need them open, so
// what closes or frees them runs in a process of its own.
class ProcessWideDeathTest : public ::testing::Test {
protected:
    // In this style the child process starts the test program anew and runs the test up to the
    // death statement, instead of carrying on from a fork of a process that may have threads.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ProcessWideDeathTest, OnceTheWindowIsClosedNothingIsShownAndNoEventComes) {
    EXPECT_EXIT(
        {
            const platform::Image image = LoadBlock("closing.png", 0xFF00FF00u, 0, 0, 64, 64);
            headless::PostClose();
            headless::PostClick(5, 6);
            const bool closeFirst = platform::BeginPass().close;
            platform::CloseWindow();
            const int presents = headless::PresentCount();
            platform::BeginFrame(WHITE);
            platform::DrawImage(image, Vector2(0, 0));
            platform::EndFrame();
            headless::PostClick(7, 8);
            headless::SetKey("W", true);
            const platform::PassInput after = platform::BeginPass();
            const bool anyEvent = after.click || after.close || after.focusLost;
            const bool w = after.keyboard.Has(platform::KeyCode("W")) || !after.presses.empty();
            platform::CloseWindow();  // closing again does nothing
            std::fprintf(stderr, "close-first=%d presents-added=%d event=%d w=%d\n", closeFirst,
                         headless::PresentCount() - presents, anyEvent, w);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "close-first=1 presents-added=0 event=0 w=0");
}

// Handles made under one renderer are used after it is destroyed, used again under the next, and
// freed last. The stale image must read as empty yet still count as live until its handle goes,
// hence both stale-empty=1 and images-freed=1. The font, by contrast, must draw again under the
// new renderer.
TEST_F(ProcessWideDeathTest, WhenTheRendererGoesImagesAndFontsDrawNothingAndFreeNothing) {
    // No handle may use or free a texture that went with the renderer, nor one of the next renderer.
    EXPECT_EXIT(
        {
            const std::string path = BlockImage("renderer.png", 0xFF00FF00u, 0, 0, 64, 64);
            OpenScreen();
            auto image = std::make_unique<platform::Image>(platform::LoadImage(path));
            auto font = std::make_unique<platform::Font>(platform::OpenFont("Arial", 20, true));
            DrawFrame([&] { platform::DrawText(*font, "W", Rect{100, 100, 200, 140}, GOLD); });
            platform::DestroyRenderer();
            const int presents = headless::PresentCount();
            platform::BeginFrame(WHITE);
            platform::DrawImage(*image, Vector2(0, 0));
            platform::DrawImageTurned(*image, Vector2(100, 100), 1.0f);
            platform::DrawText(*font, "W", Rect{100, 100, 200, 140}, GOLD);
            platform::EndFrame();
            const int presentsAdded = headless::PresentCount() - presents;
            const bool lateEmpty = platform::LoadImage(path).Empty();

            const bool renderer = platform::CreateRenderer(platform::RendererKind::Accelerated);
            const bool staleDrawn = !AllBlack(DrawFrame([&] {
                // The old image is drawn both ways on the new renderer, since each draw call has
                // to notice by itself that the image is stale.
                platform::DrawImage(*image, Vector2(0, 0));
                platform::DrawImageTurned(*image, Vector2(300, 300), 0.5f);
            }));
            // A texture of the new renderer may be made where an old one lay: giving back the stale
            // handles must leave it alone.
            const platform::Image fresh = platform::LoadImage(path);
            // A font keeps its face; only its rendered lines went with the renderer.
            const bool textDrawn = AnyIn(DrawFrame([&] {
                                             // The same text was drawn before the renderer went,
                                             // so any line kept from then must be rendered again.
                                             platform::DrawText(*font, "W", Rect{100, 100, 200, 140}, GOLD);
                                         }),
                                         100, 100, 200, 120, IsGold);
            const bool staleEmpty = image->Empty();
            const int live = headless::LiveImages();
            const int liveFonts = headless::LiveFonts();
            image.reset();
            font.reset();
            const bool freshDrawn =
                DrawFrame([&] { platform::DrawImage(fresh, Vector2(0, 0)); }).At(32, 32) == 0xFF00FF00u;
            std::fprintf(stderr,
                         "presents-added=%d late-empty=%d renderer=%d stale-empty=%d stale-drawn=%d "
                         "text-drawn=%d images-freed=%d fonts-freed=%d fresh-drawn=%d\n",
                         presentsAdded, lateEmpty, renderer, staleEmpty, staleDrawn, textDrawn,
                         live - headless::LiveImages(), liveFonts - headless::LiveFonts(), freshDrawn);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "presents-added=0 late-empty=1 renderer=1 stale-empty=1 stale-drawn=0 text-drawn=1 images-freed=1 "
        "fonts-freed=1 fresh-drawn=1");
}

// Sixty passes make one second and the remainder is dropped: 119 / 60 gives 1. Pass -5 must give
// 0, where rounding down would give -1.
TEST(Clock, HeadlessSecondsFollowThePassNumber) {
    const struct {
        std::int64_t pass;
        std::int64_t seconds;
    } cases[] = {{0, 0}, {59, 0}, {60, 1}, {119, 1}, {6000, 100}, {-5, 0}};
    for (const auto& c : cases) {
        headless::SetPass(c.pass);
        // Taken relative to the start, so the test does not depend on which time the headless
        // clock begins at.
        EXPECT_EQ(platform::WallSeconds() - headless::StartSeconds(), c.seconds) << "pass " << c.pass;
    }
    // The pass number is shared by the process, so later tests get the clock back at its start.
    headless::SetPass(0);
}

// INT_MIN is the hard case: its positive counterpart does not fit in an int, so simply negating
// the value would overflow. Its 11 characters and the terminating zero fill the buffer of 12
// exactly.
TEST(DecimalText, WritesTheValueWithASignWhenNegative) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"}, {7, "7"}, {2700, "2700"}, {-9, "-9"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        char buffer[12];  // what the header promises is always enough
        // The result must be the start of the buffer, so that a caller can use the call itself as
        // the text.
        EXPECT_EQ(WriteDecimal(c.value, buffer), buffer);
        EXPECT_STREQ(buffer, c.text);
    }
}

// Calls line(path, number, text) for every line of every file under the given top directories.
template <typename Check>
int ScanSources(std::initializer_list<const char*> tops, bool sourcesOnly, Check line) {
    // Returns the number of files taken, which callers have to check: with a wrong root every
    // directory is skipped and the line check never runs.
    const std::filesystem::path root = DRIFTLE_SOURCE_DIR;
    int files = 0;
    for (const char* top : tops) {
        // A missing directory is passed over here because the iterator below would throw on it.
        if (!std::filesystem::exists(root / top)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            const auto extension = entry.path().extension();
            // With sourcesOnly unset, every regular file is read whatever its extension, build
            // files and scripts included.
            if (!entry.is_regular_file() || (sourcesOnly && extension != ".h" && extension != ".cpp")) {
                continue;
            }
            std::ifstream in(entry.path());
            std::string text;
            int number = 0;
            while (std::getline(in, text)) {
                // The number is raised before the call, so lines count from 1 as in an editor.
                line(entry.path(), ++number, text);
            }
            ++files;
        }
    }
    return files;
}

// "#include <SDL...>" or "#include "SDL...", with any blanks between the parts.
bool IncludesSdl(const std::string& line) {
    // Blanks are removed before comparing, so "#  include <SDL.h>" becomes "#include<SDL.h>" and
    // matches.
    std::string compact;
    for (char c : line) {
        if (c != ' ' && c != '\t') {
            compact += c;
        }
    }
    // Searching backwards from position 0 can match only at the start of the line. An include
    // behind comment signs, or the same words inside a string further along, is therefore not
    // counted.
    return compact.rfind("#include<SDL", 0) == 0 || compact.rfind("#include\"SDL", 0) == 0;
}

TEST(Layout, OnlyThePlatformLayerIncludesSdl) {
    // The platform directory is left out of the list because it is the one place where these
    // includes are allowed.
    const int files = ScanSources({"app", "level", "gameplay", "ui", "tests", "tools", "bench"}, true,
                                  [](const std::filesystem::path& path, int number, const std::string& text) {
                                      EXPECT_FALSE(IncludesSdl(text))
                                          << path.string() << ":" << number << ": " << text;
                                  });
    // Keeps the test from passing merely because no file was found to look at.
    EXPECT_GT(files, 10) << "the source tree was not found under " << DRIFTLE_SOURCE_DIR;
}

TEST(Layout, NoWindowsNamesAreLeftInTheGameOrItsTools) {
    // The names match anywhere in a line, inside longer words and comments too. Release counts
    // only with an opening bracket right after it, so ReleaseAllKeys does not match.
    const std::regex windowsName(
        R"(HWND|HRESULT|DWORD|LPARAM|AddRef|Release\(|D3D|DIK_|WinMain|PeekMessage)");
    const int files =
        ScanSources({"app", "level", "gameplay", "ui", "platform", "tools", "bench"}, false,
                    [&](const std::filesystem::path& path, int number, const std::string& text) {
                        EXPECT_FALSE(std::regex_search(text, windowsName))
                            << path.string() << ":" << number << ": " << text;
                    });
    EXPECT_GT(files, 10) << "the source tree was not found under " << DRIFTLE_SOURCE_DIR;
}

}  // namespace
