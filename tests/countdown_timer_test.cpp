// The countdown's M:SS text, its one-second-per-update ticking on the simulated clock, and its colour.
#include "ui/countdown_timer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "test_support.h"

namespace {

// The headless clock reads its start time plus one second per 60 passes. The timers here are the
// tests' own and the game's global timers read the clock only while the main loop runs, so each
// test may set the second it needs from zero.
void ClockAt(int second) {
    headless::SetPass(static_cast<std::int64_t>(second) * 60);
}

struct FormatCase {
    std::int16_t seconds;
    const char* text;
};

constexpr FormatCase FORMAT_CASES[] = {
    {300, "5:00"},
    {299, "4:59"},
    {65, "1:05"},
    {60, "1:00"},
    {59, "0:59"},
    {30, "0:30"},
    {10, "0:10"},
    {9, "0:09"},
    {0, "0:00"},
    {-1, "0:-1"},
    // Only the first digit of the minutes fits.
    {600, "1:00"},
    {659, "1:59"},
};

TEST(CountdownTimerFormat, ShowsMinutesAndSeconds) {
    for (const FormatCase& c : FORMAT_CASES) {
        CountdownTimer timer(c.seconds);
        EXPECT_STREQ(timer.text, c.text) << c.seconds << " seconds";
        EXPECT_EQ(std::strlen(timer.text), 4u) << c.seconds << " seconds";
    }
}

TEST(CountdownTimerFormat, RemainderKeepsTheSign) {
    CountdownTimer timer(-1);
    EXPECT_EQ(timer.minutes, 0);
    EXPECT_EQ(timer.secondsOfMinute, -1);
}

TEST(CountdownTimer, TicksOnceASecond) {
    ClockAt(0);
    CountdownTimer timer(300);
    EXPECT_EQ(timer.rect, (Rect{10, 10, 50, 30}));

    timer.Update();  // same second as construction
    EXPECT_EQ(timer.GetSeconds(), 300);
    EXPECT_STREQ(timer.text, "5:00");
    headless::SetPass(59);  // still the first second
    timer.Update();
    EXPECT_EQ(timer.GetSeconds(), 300);

    ClockAt(1);
    timer.Update();
    EXPECT_EQ(timer.GetSeconds(), 299);
    EXPECT_STREQ(timer.text, "4:59");
    EXPECT_EQ(timer.label.text, timer.text);

    // Still the second of that tick: nothing more comes off.
    headless::SetPass(60 + 59);
    timer.Update();
    EXPECT_EQ(timer.GetSeconds(), 299);
}

TEST(CountdownTimer, TakesOffOneSecondHoweverLate) {
    ClockAt(0);
    CountdownTimer timer(300);
    ClockAt(5);
    timer.Update();
    EXPECT_EQ(timer.GetSeconds(), 299);
    timer.Update();  // the next tick is measured from the late one
    EXPECT_EQ(timer.GetSeconds(), 299);
    ClockAt(6);
    timer.Update();
    EXPECT_EQ(timer.GetSeconds(), 298);
}

// Why a clock shared with the game's timers may only move forward: one that runs back stops them.
TEST(CountdownTimer, ClockRunningBackTakesNothingOff) {
    ClockAt(10);
    CountdownTimer timer(300);
    for (int second : {9, 0}) {
        ClockAt(second);
        timer.Update();
        EXPECT_EQ(timer.GetSeconds(), 300) << second;
    }
    ClockAt(11);
    timer.Update();
    EXPECT_EQ(timer.GetSeconds(), 299);
}

TEST(CountdownTimer, StopsAtMinusOne) {
    ClockAt(0);
    CountdownTimer timer(0);
    ClockAt(1);
    timer.Update();
    EXPECT_EQ(timer.GetSeconds(), -1);
    EXPECT_STREQ(timer.text, "0:-1");
    for (int second = 2; second < 5; ++second) {
        ClockAt(second);
        timer.Update();
        EXPECT_EQ(timer.GetSeconds(), -1);
        EXPECT_STREQ(timer.text, "0:-1");
    }
}

TEST(CountdownTimer, ResetLeavesTheTextUntilTheNextUpdate) {
    ClockAt(0);
    CountdownTimer timer(10);
    timer.Reset(300);
    EXPECT_EQ(timer.GetSeconds(), 300);
    EXPECT_STREQ(timer.text, "0:10");
    timer.Update();
    EXPECT_STREQ(timer.text, "5:00");
}

TEST(CountdownTimer, ResetKeepsTheLastTick) {
    ClockAt(0);
    CountdownTimer timer(300);
    ClockAt(20);  // e.g. the time spent in a menu
    timer.Reset(300);
    timer.Update();
    EXPECT_EQ(timer.GetSeconds(), 299);
}

TEST(CountdownTimer, CreateFontAgainKeepsOneFont) {
    testing_support::OpenScreen();
    CountdownTimer timer(300);
    const int before = headless::LiveFonts();
    ASSERT_TRUE(timer.CreateFont());
    EXPECT_EQ(headless::LiveFonts(), before + 1);
    ASSERT_TRUE(timer.CreateFont());
    EXPECT_EQ(headless::LiveFonts(), before + 1);
    EXPECT_EQ(timer.label.text, timer.text);
}

// Counts lit pixels of the timer's box by hue, against the black clear colour.
struct Hues {
    int gold = 0;
    int red = 0;
    int other = 0;
};

Hues TimerHues(const CountdownTimer& timer) {
    const headless::Picture& picture = testing_support::DrawFrame([&] { timer.Render(); });
    Hues hues;
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 50; ++x) {
            const std::uint32_t rgb = picture.At(x, y) & 0xFFFFFF;
            if (rgb == 0xFFD700) {
                ++hues.gold;
            } else if (rgb == 0xFF0000) {
                ++hues.red;
            } else if (rgb != 0 && testing_support::Blue(rgb) > 8) {
                ++hues.other;
            }
        }
    }
    return hues;
}

// Pixels of the timer's box that are lit in one picture and dark in the other.
int LitDifferences(const headless::Picture& a, const headless::Picture& b) {
    int differences = 0;
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 50; ++x) {
            if (((a.At(x, y) & 0xFFFFFF) != 0) != ((b.At(x, y) & 0xFFFFFF) != 0)) {
                ++differences;
            }
        }
    }
    return differences;
}

TEST(CountdownTimerRender, RedFromThirtySeconds) {
    struct ColourCase {
        std::int16_t seconds;
        bool gold;
    };
    testing_support::OpenScreen();
    for (const ColourCase& c : {ColourCase{31, true}, ColourCase{30, false}, ColourCase{-1, false}}) {
        ClockAt(0);
        CountdownTimer timer(c.seconds);
        ASSERT_TRUE(timer.CreateFont());
        EXPECT_EQ(timer.label.text, timer.text);
        timer.Update();
        const Hues hues = TimerHues(timer);
        EXPECT_EQ(hues.gold > 0, c.gold) << c.seconds << " seconds";
        EXPECT_EQ(hues.red > 0, !c.gold) << c.seconds << " seconds";
        EXPECT_EQ(hues.other, 0);
    }
}

TEST(CountdownTimerRender, ResetShowsTheOldTextInTheNewColour) {
    testing_support::OpenScreen();
    ClockAt(0);
    CountdownTimer timer(20);
    ASSERT_TRUE(timer.CreateFont());
    timer.Update();
    const headless::Picture before = testing_support::DrawFrame([&] { timer.Render(); });
    timer.Reset(300);
    const Hues hues = TimerHues(timer);
    EXPECT_GT(hues.gold, 0);
    EXPECT_EQ(hues.red, 0);
    // Same glyphs "0:20" as before, only gold now; the update then brings "5:00".
    const headless::Picture after = testing_support::DrawFrame([&] { timer.Render(); });
    timer.Update();
    const headless::Picture updated = testing_support::DrawFrame([&] { timer.Render(); });
    EXPECT_EQ(LitDifferences(before, after), 0);
    EXPECT_GT(LitDifferences(before, updated), 0);
}

}  // namespace
