// The countdown: at most one second off per update, measured from the last tick.
#include "ui/countdown_timer.h"

#include <cstring>

namespace {

constexpr D3DCOLOR TEXT_GOLD = 0xFFFFD700;
constexpr D3DCOLOR TEXT_RED = 0xFFFF0000;
constexpr RECT TIMER_RECT{10, 10, 50, 30};

}  // namespace

CountdownTimer::CountdownTimer(std::int16_t initialSeconds) : seconds(initialSeconds) {
    lastTick = crt::_time64(nullptr);
    currentTime = crt::_time64(nullptr);
    elapsed = crt::_difftime64(currentTime, lastTick);
    Format();
    rect = TIMER_RECT;
}

HRESULT CountdownTimer::CreateFont(IDirect3DDevice9* device) {
    label = TextLabel(text, rect);
    return label.CreateFont(device);
}

void CountdownTimer::Update() {
    currentTime = crt::_time64(nullptr);
    elapsed = crt::_difftime64(currentTime, lastTick);
    if (seconds >= 0 && elapsed >= 1.0) {
        elapsed = 0;
        --seconds;
        lastTick = currentTime;
    }
    Format();
    label.SetText(text, rect);
}

int CountdownTimer::GetSeconds() const {
    return seconds;
}

// The text keeps its old value until the next Update.
void CountdownTimer::Reset(int newSeconds) {
    seconds = static_cast<std::int16_t>(newSeconds);
}

void CountdownTimer::Render() const {
    label.Draw(seconds > 30 ? TEXT_GOLD : TEXT_RED);
}

void CountdownTimer::Format() {
    minutes = static_cast<std::int16_t>(seconds / 60);
    secondsOfMinute = static_cast<std::int16_t>(seconds % 60);

    // One character of minutes: from 600 seconds on only the first digit shows.
    char digits[12];
    crt::_itoa(minutes, digits, 10);
    text[0] = digits[0];
    text[1] = ':';
    crt::_itoa(secondsOfMinute, digits, 10);
    if (std::strlen(digits) == 1) {
        text[2] = '0';
        text[3] = digits[0];
    } else {
        text[2] = digits[0];
        text[3] = digits[1];
    }
    text[4] = '\0';
}
