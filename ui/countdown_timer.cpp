// The countdown: at most one second off per update, measured from the last tick.
#include "ui/countdown_timer.h"

#include <cstring>

#include "platform/platform.h"
#include "ui/decimal_text.h"

namespace {

constexpr Rect TIMER_RECT{10, 10, 50, 30};

}  // namespace

CountdownTimer::CountdownTimer(std::int16_t initialSeconds) : seconds(initialSeconds) {
    lastTick = platform::WallSeconds();
    currentTime = platform::WallSeconds();
    elapsed = static_cast<double>(currentTime - lastTick);
    Format();
    rect = TIMER_RECT;
}

bool CountdownTimer::CreateFont() {
    label = TextLabel(text, rect);
    return label.CreateFont();
}

bool CountdownTimer::Update() {
    currentTime = platform::WallSeconds();
    elapsed = static_cast<double>(currentTime - lastTick);
    const bool ticked = seconds >= 0 && elapsed >= 1.0;
    if (ticked) {
        elapsed = 0;
        --seconds;
        lastTick = currentTime;
    }
    Format();
    label.SetText(text, rect);
    return ticked;
}

int CountdownTimer::GetSeconds() const {
    return seconds;
}

// The text keeps its old value until the next Update.
void CountdownTimer::Reset(int newSeconds) {
    seconds = static_cast<std::int16_t>(newSeconds);
}

void CountdownTimer::Render() const {
    label.Draw(seconds > 30 ? GOLD : RED);
}

void CountdownTimer::Format() {
    minutes = static_cast<std::int16_t>(seconds / 60);
    secondsOfMinute = static_cast<std::int16_t>(seconds % 60);

    // One character of minutes: from 600 seconds on only the first digit shows.
    char digits[12];
    WriteDecimal(minutes, digits);
    text[0] = digits[0];
    text[1] = ':';
    WriteDecimal(secondsOfMinute, digits);
    if (std::strlen(digits) == 1) {
        text[2] = '0';
        text[3] = digits[0];
    } else {
        text[2] = digits[0];
        text[3] = digits[1];
    }
    text[4] = '\0';
}
