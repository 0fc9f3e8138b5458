// The scale the picture is shown at, by the size of the window's drawable, the whole multiples
// setting and the renderer: the factor, where the picture lands, and what the settings screen says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/picture_scale.h"

namespace {

constexpr int kWidth = 1024;  // the game's picture
constexpr int kHeight = 875;

TEST(PictureScale, TheLargestFactorThatFitsOnEitherRendererAndWholeMultiplesWhereAsked) {
    struct Case {
        int width;
        int height;
        bool wholeOnly;
        bool software;
        int shownWidth;  // the picture's size in the drawable
        int shownHeight;
        bool smooth;
        const char* said;
    };
    const std::vector<Case> cases = {
        // A common screen fullscreen: no whole multiple of 2 or more fits, so whole-only changes
        // nothing, and says why.
        {1920, 1080, false, true, 1264, 1080, false, "1.23\u00d7 (the largest that fits)"},
        {1920, 1080, true, true, 1264, 1080, false, "1.23\u00d7 (no whole multiple fits)"},
        {1920, 1080, false, false, 1264, 1080, true, "1.23\u00d7, smoothed (the largest that fits)"},
        {1920, 1080, true, false, 1264, 1080, true, "1.23\u00d7, smoothed (no whole multiple fits)"},
        {1600, 1000, true, true, 1170, 1000, false, "1.14\u00d7 (no whole multiple fits)"},
        // Room for twice the picture and a little more: whole-only keeps it sharp at 2.
        {2100, 1800, false, true, 2100, 1794, false, "2.05\u00d7 (the largest that fits)"},
        {2100, 1800, true, true, 2048, 1750, false, "2\u00d7 (whole multiples only)"},
        {2100, 1800, true, false, 2048, 1750, false, "2\u00d7 (whole multiples only)"},
        {3840, 2160, false, true, 2528, 2160, false, "2.46\u00d7 (the largest that fits)"},
        {3840, 2160, true, true, 2048, 1750, false, "2\u00d7 (whole multiples only)"},
        // Exactly twice: whole, and sharp on a GPU too, without asking.
        {2048, 1750, false, false, 2048, 1750, false, "2\u00d7 (the largest that fits)"},
        // The game's own size, and one side of it with room on the other.
        {1024, 875, true, true, 1024, 875, false, "1\u00d7 (the game's own size)"},
        {1024, 1000, false, false, 1024, 875, false, "1\u00d7 (the largest that fits)"},
        // Smaller than the picture: shrunk to fit, whole multiples or not.
        {800, 700, true, true, 800, 684, false, "0.78\u00d7 (the window is smaller than the picture)"},
        {800, 700, false, false, 800, 684, true,
         "0.78\u00d7, smoothed (the window is smaller than the picture)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.wholeOnly ? " whole only" : "") + (c.software ? " software" : " GPU"));
        const platform::PictureScale scale =
            platform::ScaleFor(c.width, c.height, kWidth, kHeight, c.wholeOnly, c.software);
        EXPECT_EQ(scale.width, c.shownWidth);
        EXPECT_EQ(scale.height, c.shownHeight);
        EXPECT_EQ(scale.x, (c.width - c.shownWidth) / 2) << "centred";
        EXPECT_EQ(scale.y, (c.height - c.shownHeight) / 2);
        EXPECT_LE(scale.x + scale.width, c.width) << "never past the drawable";
        EXPECT_LE(scale.y + scale.height, c.height);
        EXPECT_EQ(scale.smooth, c.smooth);
        EXPECT_EQ(scale.said, c.said);
    }
}

// The players' own words: fullscreen on a 1920x1080 screen in software shows the picture at least
// 1000 rows tall, whichever the setting.
TEST(PictureScale, AFullHdScreenInSoftwareShowsThePictureAtLeast1000RowsTall) {
    for (bool wholeOnly : {false, true}) {
        EXPECT_GE(platform::ScaleFor(1920, 1080, kWidth, kHeight, wholeOnly, true).height, 1000) << wholeOnly;
    }
}

TEST(PictureScale, TheFactorIsShownCutShortNeverRoundedUp) {
    const std::vector<std::pair<double, const char*>> cases = {
        {1.0, "1\u00d7"},      {2.0, "2\u00d7"},    {1.2342857, "1.23\u00d7"},
        {1.999, "1.99\u00d7"}, {0.5, "0.50\u00d7"}, {3.0000000001, "3\u00d7"},
    };
    for (const auto& [factor, text] : cases) {
        EXPECT_EQ(platform::FactorText(factor), text) << factor;
    }
}

}  // namespace
