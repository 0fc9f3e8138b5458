// A wall-clock countdown in whole seconds, shown as M:SS.
#pragma once

#include <cstdint>

#include "platform/core.h"
#include "ui/text_label.h"

class CountdownTimer {
public:
    std::int16_t seconds;
    std::int16_t minutes;
    std::int16_t secondsOfMinute;
    double elapsed;
    char text[5];
    std::int64_t lastTick;
    std::int64_t currentTime;
    TextLabel label;
    Rect rect;

    explicit CountdownTimer(std::int16_t initialSeconds);
    // The label points into this object's own text and rect, so a copy would draw the source's.
    CountdownTimer(const CountdownTimer&) = delete;
    CountdownTimer& operator=(const CountdownTimer&) = delete;

    bool CreateFont();
    // True when it counted a second off.
    bool Update();
    int GetSeconds() const;
    void Reset(int seconds);
    void Render() const;
    void Format();
};
