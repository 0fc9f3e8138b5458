// The points of the last finished level, shown as a number.
#pragma once

#include <cstdint>

#include "platform/core.h"
#include "ui/text_label.h"

class Score {
public:
    TextLabel label;
    char text[32];
    Rect rect;
    std::int32_t points = 0;  // what the text says, for whoever keeps the level's best

    Score();
    // The label points into this object's own text and rect, so a copy would draw the source's.
    Score(const Score&) = delete;
    Score& operator=(const Score&) = delete;

    bool CreateFont();
    void AddLevelPoints(int penalty, int secondsLeft, int divisor);
    void Render() const;
};
