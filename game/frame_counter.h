// The frame counter of the settings: frames drawn and passes run in the last second, and the time
// between passes, in a corner over the game. Drawn only.
#pragma once

#include <string>

#include "game/setup.h"
#include "platform/platform.h"

// The counter's bottom right corner: the foot of the picture, right of the strip's keys and under its
// countdown in play, under the main menu's box of how to play, clear of the end screen's table; the
// level's own countdown keeps the top left.
inline constexpr int FRAME_COUNTER_RIGHT = PICTURE_WIDTH - 8;
inline constexpr int FRAME_COUNTER_BOTTOM = PICTURE_HEIGHT - 2;

class FrameCounter {
public:
    // Counts a pass; once a second of passes the text is made again from the platform's figures.
    void Pass();
    void Draw() const;
    // Where it is drawn, its text as it is now.
    Rect Box() const;
    std::string text = "frames/s -";

private:
    int passes_ = 0;
    platform::PassStats last_;
    platform::Font font_;
};
