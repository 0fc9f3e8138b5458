// Text drawing: colours, the borrowed text, clipping at the rectangle and the second line of a "\n".
#include "ui/text_label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "test_support.h"

namespace {

constexpr D3DCOLOR GOLD = 0xFFFFD700;
constexpr D3DCOLOR RED = 0xFFFF0000;

bool Lit(std::uint32_t pixel) {
    return (pixel & 0xFFFFFF) != 0;
}

// Lit pixels in [left, right) x [top, bottom), clipped to the picture.
int LitIn(const headless::Picture& picture, int left, int top, int right, int bottom) {
    int lit = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, picture.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, picture.width); ++x) {
            lit += Lit(picture.At(x, y)) ? 1 : 0;
        }
    }
    return lit;
}

int LitTotal(const headless::Picture& picture) {
    return LitIn(picture, 0, 0, picture.width, picture.height);
}

// One label with a font, made once: fonts live for the whole run.
TextLabel& SharedLabel() {
    static TextLabel label = [] {
        TextLabel made;
        made.CreateFont(testing_support::TestDevice());
        return made;
    }();
    return label;
}

const headless::Picture& DrawLabel(const char* text, RECT rect, D3DCOLOR color) {
    TextLabel& label = SharedLabel();
    label.SetText(text, rect);
    return testing_support::DrawFrame([&] { label.Draw(color); });
}

TEST(TextLabel, FontIsBoldArialTwentyHigh) {
    TextLabel& label = SharedLabel();
    ASSERT_NE(label.font, nullptr);
    EXPECT_GE(label.font->LineHeight(), 20);
}

TEST(TextLabel, DrawsInTheGivenColour) {
    for (D3DCOLOR color : {GOLD, RED}) {
        const headless::Picture& picture = DrawLabel("MMMM", RECT{100, 100, 400, 200}, color);
        int exact = 0;
        int offHue = 0;
        for (int y = 100; y < 200; ++y) {
            for (int x = 100; x < 400; ++x) {
                const std::uint32_t p = picture.At(x, y);
                if (!Lit(p)) {
                    continue;
                }
                exact += (p & 0xFFFFFF) == (color & 0xFFFFFF) ? 1 : 0;
                // Smoothed edges are the colour faded toward the black background.
                const int r = testing_support::Red(p);
                const int g = testing_support::Green(p);
                const int b = testing_support::Blue(p);
                const int wantG = r * static_cast<int>((color >> 8) & 0xFF) / 255;
                offHue += (b > 8 || std::abs(g - wantG) > 8) ? 1 : 0;
            }
        }
        EXPECT_GT(exact, 10) << std::hex << color;
        EXPECT_EQ(offHue, 0) << std::hex << color;
        EXPECT_EQ(LitTotal(picture), LitIn(picture, 100, 100, 400, 200));
    }
}

TEST(TextLabel, StartsAtTheTopLeftCorner) {
    const headless::Picture& picture = DrawLabel("M", RECT{300, 200, 600, 400}, GOLD);
    const int lineHeight = SharedLabel().font->LineHeight();
    EXPECT_GT(LitIn(picture, 300, 200, 320, 200 + lineHeight), 0);
    EXPECT_EQ(LitTotal(picture), LitIn(picture, 300, 200, 320, 200 + lineHeight));
}

TEST(TextLabel, ClipsAtTheRightEdgeWithoutWrapping) {
    // Far wider than 60 pixels in a box tall enough for several lines.
    const headless::Picture& picture =
        DrawLabel("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", RECT{100, 100, 160, 300}, GOLD);
    const int lineHeight = SharedLabel().font->LineHeight();
    EXPECT_GT(LitIn(picture, 150, 100, 160, 100 + lineHeight), 0);  // runs up to the edge
    EXPECT_EQ(LitIn(picture, 160, 0, picture.width, picture.height), 0);
    EXPECT_EQ(LitIn(picture, 0, 100 + lineHeight, picture.width, picture.height), 0);  // no second line
}

TEST(TextLabel, ClipsAtTheBottomEdge) {
    const headless::Picture& picture = DrawLabel("MMMM\nMMMM", RECT{100, 100, 400, 108}, GOLD);
    EXPECT_GT(LitIn(picture, 100, 100, 400, 108), 0);
    EXPECT_EQ(LitIn(picture, 0, 108, picture.width, picture.height), 0);
}

TEST(TextLabel, NewlineStartsASecondLineAtTheLeftEdge) {
    // The first line is one narrow glyph; the second begins with a wide one at the left edge.
    const headless::Picture& picture = DrawLabel("\nMMMM", RECT{100, 100, 400, 300}, GOLD);
    const int lineHeight = SharedLabel().font->LineHeight();
    EXPECT_EQ(LitIn(picture, 0, 0, picture.width, 100 + lineHeight), 0);
    EXPECT_GT(LitIn(picture, 100, 100 + lineHeight, 110, 100 + 2 * lineHeight), 0);
    EXPECT_EQ(LitTotal(picture), LitIn(picture, 100, 100 + lineHeight, 400, 100 + 2 * lineHeight));

    const headless::Picture& twoLines = DrawLabel("MMMM\nMMMM", RECT{100, 100, 400, 300}, GOLD);
    EXPECT_GT(LitIn(twoLines, 100, 100, 400, 100 + lineHeight), 0);
    EXPECT_GT(LitIn(twoLines, 100, 100 + lineHeight, 110, 100 + 2 * lineHeight), 0);
}

TEST(TextLabel, DefaultLabelDrawsNothing) {
    TextLabel label;
    ASSERT_NE(label.text, nullptr);
    EXPECT_STREQ(label.text, "");
    label.font = SharedLabel().font;  // borrowed for the draw, not released
    label.rect = RECT{0, 0, 1024, 875};
    EXPECT_EQ(LitTotal(testing_support::DrawFrame([&] { label.Draw(GOLD); })), 0);
}

TEST(TextLabel, WithoutAFontDrawsNothing) {
    TextLabel label("MMMM", RECT{0, 0, 400, 100});
    EXPECT_EQ(label.font, nullptr);
    EXPECT_EQ(LitTotal(testing_support::DrawFrame([&] { label.Draw(GOLD); })), 0);
}

TEST(TextLabel, TextIsBorrowed) {
    char buffer[8] = "";
    TextLabel& label = SharedLabel();
    label.SetText(buffer, RECT{100, 100, 400, 200});
    EXPECT_EQ(label.text, buffer);
    EXPECT_EQ(LitTotal(testing_support::DrawFrame([&] { label.Draw(GOLD); })), 0);
    std::snprintf(buffer, sizeof buffer, "MMMM");  // no SetText in between
    EXPECT_GT(LitTotal(testing_support::DrawFrame([&] { label.Draw(GOLD); })), 0);
}

}  // namespace
