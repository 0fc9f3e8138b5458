// The points of the last finished level, shown as a number.
#pragma once

#include "platform/d3d9.h"
#include "platform/win32.h"
#include "ui/text_label.h"

class Score {
public:
    TextLabel label;
    char text[32];
    RECT rect;

    Score();
    // The label points into this object's own text and rect, so a copy would draw the source's.
    Score(const Score&) = delete;
    Score& operator=(const Score&) = delete;

    HRESULT CreateFont(IDirect3DDevice9* device);
    void AddLevelPoints(int penalty, int secondsLeft, int divisor);
    void Render() const;
};
