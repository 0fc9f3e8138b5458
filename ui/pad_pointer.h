// A pointer the pad moves over the picture, for a player with no mouse: the right stick moves it (or
// the d-pad while the steering button is held), and the click button's press is a click where it
// stands, exactly as the mouse's would be, so the game, the menus and a recording cannot tell them
// apart. The mouse moving hides it.
#pragma once

#include <optional>

#include "platform/core.h"
#include "platform/platform.h"
#include "ui/pad_keys.h"

class PadPointer {
public:
    // Where it starts: the middle of a picture of this size, in which it stays.
    PadPointer(int width, int height);

    // Moves the pointer by the pass's pad and puts its click into input: one click a pass, so one
    // made while the mouse's is there waits for the next. While steering, the d-pad moves the pointer
    // and does nothing else, so the character stands still.
    void Take(platform::PassInput& input, const PadButtons& buttons);

    // Where it is drawn, in picture pixels; none while it is hidden.
    std::optional<Vector2> Shown() const;

private:
    void Move(float dx, float dy);

    int width_;
    int height_;
    Vector2 at_;
    bool shown_ = false;
    int steeredPasses_ = 0;  // the d-pad held while steering: it speeds up the longer it is
    std::optional<platform::Click> waiting_;
    std::optional<platform::Pointer> mouse_;  // as the last pass saw it
};
