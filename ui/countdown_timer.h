// A wall-clock countdown in whole seconds, shown as M:SS.
#pragma once

#include <cstdint>

#include "platform/crt.h"
#include "platform/d3d9.h"
#include "platform/win32.h"
#include "ui/text_label.h"

class CountdownTimer {
public:
    std::int16_t seconds;
    std::int16_t minutes;
    std::int16_t secondsOfMinute;
    double elapsed;
    char text[5];
    crt::Time64 lastTick;
    crt::Time64 currentTime;
    TextLabel label;
    RECT rect;

    explicit CountdownTimer(std::int16_t initialSeconds);
    // The label points into this object's own text and rect, so a copy would draw the source's.
    CountdownTimer(const CountdownTimer&) = delete;
    CountdownTimer& operator=(const CountdownTimer&) = delete;

    HRESULT CreateFont(IDirect3DDevice9* device);
    void Update();
    int GetSeconds() const;
    void Reset(int seconds);
    void Render() const;
    void Format();
};
