// Decimal text of the countdown and the score: signs, zero, and the ends of the int range.
#include "ui/decimal_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

TEST(WriteDecimal, WritesTheNumberWithItsSign) {
    struct DecimalCase {
        int value;
        const char* text;
    };
    const DecimalCase cases[] = {
        {0, "0"},
        {7, "7"},
        {10, "10"},
        {-1, "-1"},
        {-900, "-900"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},  // its magnitude has no int of its own
    };
    for (const DecimalCase& c : cases) {
        char buffer[12];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(WriteDecimal(c.value, buffer), buffer) << c.value;
        EXPECT_STREQ(buffer, c.text) << c.value;
    }
}

}  // namespace
