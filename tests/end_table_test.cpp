// The end screen's table, read from the game's own pictures: each level of the run with the bests it
// beat in green, the key to the green only when there is some, and the whole of it, the last level's
// banner below it, inside the frame however long the run.
#include <string>
#include <vector>

#include "tests/shell_fixture.h"

namespace {

using namespace shell_fixture;

// The table's columns, as the end screen lays them out.
constexpr int kLeft = 140;
constexpr int kFirstRow = END_TABLE_TOP + END_TABLE_ROW + 6;
constexpr Rect NameCell(int row) {
    return Rect{kLeft, kFirstRow + row * END_TABLE_ROW, kLeft + 480, kFirstRow + (row + 1) * END_TABLE_ROW};
}
constexpr Rect Cell(int row, int left, int right) {
    return Rect{kLeft + left, kFirstRow + row * END_TABLE_ROW, kLeft + right,
                kFirstRow + (row + 1) * END_TABLE_ROW};
}

int Gold(const headless::Picture& picture, const Rect& box) {
    int gold = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const std::uint32_t p = picture.At(x, y);
            gold += testing_support::Red(p) > 200 && testing_support::Green(p) > 150 &&
                    testing_support::Blue(p) < 120;
        }
    }
    return gold;
}

// The colour of a best the run beat, apart from white text and the medals' and the total's gold.
int Green(const headless::Picture& picture, const Rect& box) {
    int green = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const std::uint32_t p = picture.At(x, y);
            green += testing_support::Green(p) > 160 && testing_support::Red(p) < 160 &&
                     testing_support::Blue(p) < 190;
        }
    }
    return green;
}

int Lit(const headless::Picture& picture, const Rect& box) {
    int lit = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            lit += testing_support::Green(picture.At(x, y)) > 80;
        }
    }
    return lit;
}

class EndTable : public Shell {
protected:
    void TearDown() override {
        game.ShowBanner("");
        GameProbe::Results(game).clear();
        GameProbe::Beaten(game).clear();
    }
    headless::Picture Frame() {
        return testing_support::DrawFrame([this] { game.Draw(); });
    }
    // The run as the game keeps it: a row a level finished, each marked as its booking told.
    void Finished(const std::vector<BestsBeaten>& rows) {
        GameProbe::State(game) = STATE_END_SCREEN;
        Passes(1);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            GameProbe::Results(game).push_back(LevelResult{static_cast<std::int16_t>(i % 3),
                                                           300 + static_cast<std::int64_t>(i), 40, 500, 2});
            GameProbe::Beaten(game).emplace_back();
            game.MarkBestsBeaten(rows[i]);
        }
    }
};

// Each best a level of the run beat is drawn in green in its cell, a first clear named beside the
// level, and nothing else in green; the key to the green shows only when some is drawn.
TEST_F(EndTable, TheBestsTheRunBeatAreInGreen) {
    const BestsBeaten none{};
    const BestsBeaten first{true, false, false, false};
    const BestsBeaten time{false, true, false, false};
    const BestsBeaten fansAndPoints{false, false, true, true};
    const struct {
        const char* label;
        std::vector<BestsBeaten> rows;
    } cases[] = {
        {"nothing beaten", {none, none, none}},
        {"a first clear", {first, none, none}},
        {"one of each", {time, fansAndPoints, first}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Finished(c.rows);
        const headless::Picture shown = Frame();
        bool any = false;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i + 1));
            const int row = static_cast<int>(i);
            const BestsBeaten& b = c.rows[i];
            any = any || b.firstClear || b.time || b.fans || b.points;
            EXPECT_GT(Lit(shown, NameCell(row)), 50) << "the level is not named";
            EXPECT_EQ(Green(shown, NameCell(row)) > 20, b.firstClear);
            EXPECT_EQ(Green(shown, Cell(row, 500, 620)) > 20, b.time);
            EXPECT_EQ(Green(shown, Cell(row, 640, 720)) > 5, b.fans);
            EXPECT_EQ(Green(shown, Cell(row, 740, 860)) > 5, b.points);
            EXPECT_GT(Lit(shown, Cell(row, 640, 720)), 5) << "no fans";
        }
        // Below the rows: the total in gold, then the key.
        const int below = kFirstRow + static_cast<int>(c.rows.size()) * END_TABLE_ROW + 10 + END_TABLE_ROW;
        EXPECT_GT(Gold(shown, Rect{kLeft + 500, below - END_TABLE_ROW, kLeft + 860, below}), 50)
            << "no total";
        EXPECT_EQ(Lit(shown, Rect{kLeft, below, kLeft + 860, below + END_TABLE_ROW}) > 50, any);
        TearDown();
    }
}

// However many levels the run had, the table, its total, its key and a banner of three lines end
// inside the frame; the levels past the rows that fit are counted on a line of their own.
TEST_F(EndTable, ALongRunFitsTheFrame) {
    const BestsBeaten time{false, true, false, false};
    const struct {
        int levels;
        bool counted;  // the last row counts the levels not shown
    } cases[] = {{3, false}, {END_TABLE_ROWS, false}, {END_TABLE_ROWS + 1, true}, {60, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels");
        Finished(std::vector<BestsBeaten>(static_cast<std::size_t>(c.levels), time));
        const headless::Picture without = Frame();
        game.ShowBanner(
            "Level 3 cleared in 0:12.00  \u00b7  900 points\nNew best time!\nGold: both targets met");
        const headless::Picture shown = Frame();
        // The banner's box down a column right of its text, where the table has nothing.
        const int x = BANNER_TEXT_BOX.right + 6;
        int bottom = 0;
        for (int y = 0; y < PICTURE_HEIGHT; ++y) {
            if (shown.At(x, y) != without.At(x, y)) {
                bottom = y + 1;
            }
        }
        EXPECT_GT(bottom, 0) << "no banner";
        EXPECT_LT(bottom, PICTURE_HEIGHT - 2) << "the banner runs off the frame";
        const int rows = std::min(c.levels, END_TABLE_ROWS);
        // The last row: a level's time beaten, or the count of those left out in the dim key colour.
        EXPECT_EQ(Green(shown, Cell(rows - 1, 500, 620)) > 20, !c.counted);
        EXPECT_GT(Lit(shown, NameCell(rows - 1)), 50);
        EXPECT_EQ(Lit(shown, NameCell(rows)), 0) << "a row past the last";
        TearDown();
    }
}

}  // namespace
