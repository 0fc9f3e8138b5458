// Level points: the division before the multiplication, the sign, the last level standing, the colour.
#include "ui/score.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "test_support.h"

namespace {

struct PointsCase {
    int penalty;
    int secondsLeft;
    int divisor;
    const char* text;
};

// Worked out by hand: (10 - penalty) / divisor, truncated, times 3 times the seconds left.
constexpr PointsCase POINTS_CASES[] = {
    {1, 300, 3, "2700"},              // a full five minutes left
    {1, 250, 3, "2250"},              // 9 points a second
    {1, 0, 3, "0"},                   // finished as time ran out
    {1, -1, 3, "-9"},                 // a timer at -1 books negative points, with a minus sign
    {2, 100, 3, "600"},               // 8 / 3 = 2 first, so 600 and not 800
    {1, 100, -3, "-900"},             // division truncates toward zero: 9 / -3 = -3
    {1, 100, 0, "0"},                 // no divisor: the level is worth nothing and nothing traps
    {1, 1000000000, 3, "410065408"},  // 9e9 wraps as 32-bit arithmetic: 9e9 - 2 * 2^32
    {INT_MIN, 1, -1, "2147483618"},   // no trap: -(2^31 + 10) * 3 + 2 * 2^32
};

TEST(Score, StartsEmpty) {
    Score score;
    EXPECT_STREQ(score.text, "");
    EXPECT_EQ(score.rect, (Rect{10, 10, 500, 30}));
}

TEST(Score, PointsForOneLevel) {
    for (const PointsCase& c : POINTS_CASES) {
        Score score;
        score.AddLevelPoints(c.penalty, c.secondsLeft, c.divisor);
        EXPECT_STREQ(score.text, c.text)
            << "penalty " << c.penalty << ", seconds " << c.secondsLeft << ", divisor " << c.divisor;
        EXPECT_EQ(score.label.text, score.text);
    }
}

TEST(Score, ShowsOnlyTheLastLevelsPoints) {
    Score score;
    for (int secondsLeft : {250, 200, 100}) {
        score.AddLevelPoints(1, secondsLeft, 3);
    }
    EXPECT_STREQ(score.text, "900");
}

TEST(Score, DrawsItsNumberInGold) {
    testing_support::OpenScreen();
    Score score;
    ASSERT_TRUE(score.CreateFont());
    EXPECT_EQ(score.label.text, score.text);
    score.AddLevelPoints(1, 300, 3);

    const headless::Picture& picture = testing_support::DrawFrame([&] { score.Render(); });
    int gold = 0;
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 100; ++x) {
            if ((picture.At(x, y) & 0xFFFFFF) == 0xFFD700) {
                ++gold;
            }
        }
    }
    EXPECT_GT(gold, 0);
}

}  // namespace
