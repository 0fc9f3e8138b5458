// Points for a finished level: the seconds left times a factor from the penalty.
#include "ui/score.h"

#include <cstdint>

#include "platform/crt.h"

namespace {

constexpr D3DCOLOR TEXT_GOLD = 0xFFFFD700;
constexpr RECT SCORE_RECT{10, 10, 500, 30};

}  // namespace

Score::Score() : text{}, rect(SCORE_RECT) {}

HRESULT Score::CreateFont(IDirect3DDevice9* device) {
    label = TextLabel(text, rect);
    return label.CreateFont(device);
}

void Score::AddLevelPoints(int penalty, int secondsLeft, int divisor) {
    std::int32_t points = 0;
    // A divisor of 0 gives no factor to work with: the level is worth no points and 0 is shown.
    if (divisor != 0) {
        // The division comes first and truncates toward zero. Arguments far outside the game's
        // give a wrapped number rather than an overflow.
        const auto factor = static_cast<std::uint32_t>((10 - static_cast<std::int64_t>(penalty)) / divisor);
        points = static_cast<std::int32_t>(static_cast<std::uint32_t>(secondsLeft) * 3u * factor);
    }
    crt::_itoa(points, text, 10);
    label.SetText(text, rect);
}

void Score::Render() const {
    label.Draw(TEXT_GOLD);
}
