// Text drawing: the face, colours, the borrowed text, clipping at the rectangle and the second line of a
// "\n".
#include "ui/text_label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "test_support.h"

namespace {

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

// One label with the game's font, opened afresh for each test.
class TextLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::OpenScreen();
        ASSERT_TRUE(label.CreateFont());
        lineHeight = label.font.CellHeight();
    }

    const headless::Picture& Draw(const char* text, Rect rect, Argb color) {
        label.SetText(text, rect);
        return testing_support::DrawFrame([&] { label.Draw(color); });
    }

    TextLabel label;
    int lineHeight = 0;
};

TEST_F(TextLabelTest, FontHasTwentyPixelLines) {
    ASSERT_FALSE(label.font.Empty());
    EXPECT_EQ(lineHeight, 20);
}

TEST_F(TextLabelTest, FontIsBold) {
    // The same face at the same height without bold: thinner strokes light fewer pixels.
    TextLabel regular("MMMM", Rect{100, 100, 400, 200});
    regular.font = platform::OpenFont("Arial", 20, false);
    ASSERT_FALSE(regular.font.Empty());
    const int thin = LitTotal(testing_support::DrawFrame([&] { regular.Draw(GOLD); }));
    const int bold = LitTotal(Draw("MMMM", Rect{100, 100, 400, 200}, GOLD));
    EXPECT_GT(thin, 0);
    EXPECT_GT(bold, thin);
}

TEST_F(TextLabelTest, DrawsInTheGivenColour) {
    for (Argb color : {GOLD, RED}) {
        const headless::Picture& picture = Draw("MMMM", Rect{100, 100, 400, 200}, color);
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

TEST_F(TextLabelTest, StartsAtTheTopLeftCorner) {
    const headless::Picture& picture = Draw("M", Rect{300, 200, 600, 400}, GOLD);
    EXPECT_GT(LitIn(picture, 300, 200, 320, 200 + lineHeight), 0);
    EXPECT_EQ(LitTotal(picture), LitIn(picture, 300, 200, 320, 200 + lineHeight));
}

TEST_F(TextLabelTest, ClipsAtTheRightEdgeWithoutWrapping) {
    // Far wider than 60 pixels in a box tall enough for several lines.
    const headless::Picture& picture = Draw("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", Rect{100, 100, 160, 300}, GOLD);
    EXPECT_GT(LitIn(picture, 150, 100, 160, 100 + lineHeight), 0);  // runs up to the edge
    EXPECT_EQ(LitIn(picture, 160, 0, picture.width, picture.height), 0);
    EXPECT_EQ(LitIn(picture, 0, 100 + lineHeight, picture.width, picture.height), 0);  // no second line
}

TEST_F(TextLabelTest, ClipsAtTheBottomEdge) {
    const headless::Picture& picture = Draw("MMMM\nMMMM", Rect{100, 100, 400, 108}, GOLD);
    EXPECT_GT(LitIn(picture, 100, 100, 400, 108), 0);
    EXPECT_EQ(LitIn(picture, 0, 108, picture.width, picture.height), 0);
}

TEST_F(TextLabelTest, NewlineStartsASecondLineAtTheLeftEdge) {
    // The first line is empty; the second begins with a wide glyph at the left edge.
    const headless::Picture& picture = Draw("\nMMMM", Rect{100, 100, 400, 300}, GOLD);
    EXPECT_EQ(LitIn(picture, 0, 0, picture.width, 100 + lineHeight), 0);
    EXPECT_GT(LitIn(picture, 100, 100 + lineHeight, 110, 100 + 2 * lineHeight), 0);
    EXPECT_EQ(LitTotal(picture), LitIn(picture, 100, 100 + lineHeight, 400, 100 + 2 * lineHeight));

    const headless::Picture& twoLines = Draw("MMMM\nMMMM", Rect{100, 100, 400, 300}, GOLD);
    EXPECT_GT(LitIn(twoLines, 100, 100, 400, 100 + lineHeight), 0);
    EXPECT_GT(LitIn(twoLines, 100, 100 + lineHeight, 110, 100 + 2 * lineHeight), 0);
}

TEST_F(TextLabelTest, DefaultLabelDrawsNothing) {
    TextLabel empty;
    ASSERT_NE(empty.text, nullptr);
    EXPECT_STREQ(empty.text, "");
    empty.font = label.font;  // a face of its own, opened again
    ASSERT_FALSE(empty.font.Empty());
    empty.rect = Rect{0, 0, 1024, 875};
    EXPECT_EQ(LitTotal(testing_support::DrawFrame([&] { empty.Draw(GOLD); })), 0);
}

TEST_F(TextLabelTest, WithoutAFontOrTextDrawsNothing) {
    TextLabel fontless("MMMM", Rect{0, 0, 400, 100});
    EXPECT_TRUE(fontless.font.Empty());
    EXPECT_EQ(LitTotal(testing_support::DrawFrame([&] { fontless.Draw(GOLD); })), 0);
    EXPECT_EQ(LitTotal(Draw(nullptr, Rect{0, 0, 400, 100}, GOLD)), 0);
}

TEST_F(TextLabelTest, TextIsBorrowed) {
    char buffer[8] = "";
    label.SetText(buffer, Rect{100, 100, 400, 200});
    EXPECT_EQ(label.text, buffer);
    EXPECT_EQ(LitTotal(testing_support::DrawFrame([&] { label.Draw(GOLD); })), 0);
    std::snprintf(buffer, sizeof buffer, "MMMM");  // no SetText in between
    EXPECT_GT(LitTotal(testing_support::DrawFrame([&] { label.Draw(GOLD); })), 0);
}

}  // namespace
