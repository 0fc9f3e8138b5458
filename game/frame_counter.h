// The frame counter of the settings: frames drawn and passes run in the last second, and the time
// between passes, in a corner over the game. Drawn only.
#pragma once

#include <string>

#include "platform/platform.h"

class FrameCounter {
public:
    // Counts a pass; once a second of passes the text is made again from the platform's figures.
    void Pass();
    void Draw() const;
    std::string text = "frames/s -";

private:
    int passes_ = 0;
    platform::PassStats last_;
    platform::Font font_;
};
