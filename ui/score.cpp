// Points for a finished level: the seconds left times a factor from the penalty.
#include "ui/score.h"

#include <cstdint>

#include "ui/decimal_text.h"

namespace {

constexpr Rect SCORE_RECT{10, 10, 500, 30};

}  // namespace

Score::Score() : text{}, rect(SCORE_RECT) {}

bool Score::CreateFont() {
    label = TextLabel(text, rect);
    return label.CreateFont();
}

void Score::AddLevelPoints(int penalty, int secondsLeft, int divisor) {
    std::int32_t levelPoints = 0;
    // A divisor of 0 gives no factor to work with: the level is worth no points and 0 is shown.
    if (divisor != 0) {
        // The division comes first and truncates toward zero. Arguments far outside the game's
        // give a wrapped number rather than an overflow.
        const auto factor = static_cast<std::uint32_t>((10 - static_cast<std::int64_t>(penalty)) / divisor);
        levelPoints = static_cast<std::int32_t>(static_cast<std::uint32_t>(secondsLeft) * 3u * factor);
    }
    points = levelPoints;
    WriteDecimal(levelPoints, text);
    label.SetText(text, rect);
}

void Score::Render() const {
    label.Draw(GOLD);
}
