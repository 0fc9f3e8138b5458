// The keys a gamepad stands for: walking, the stick and d-pad are A and D and the jump button W; in
// menus up and down are W and S and the confirm button Enter; the pause button is always Escape.
#pragma once

#include "platform/core.h"

// Which buttons jump, pause and confirm, which one clicks at the pad's pointer, and which one, held,
// lets the d-pad move the pointer. As they first are, south jumps and confirms, Start pauses, the right
// shoulder clicks and the left one steers; the player's settings may choose others.
struct PadButtons {
    PadControl jump = PadControl::South;
    PadControl pause = PadControl::Start;
    PadControl confirm = PadControl::South;
    PadControl click = PadControl::RightShoulder;
    PadControl steer = PadControl::LeftShoulder;
    bool operator==(const PadButtons&) const = default;
};

class PadKeys {
public:
    enum class Layout { Walking, Menus };

    // The keys the pad held this pass stands for under layout, with buttons. A control held as the
    // layout changes counts only once it has been let go: a jump held into the pause menu must not
    // confirm its first button at once.
    KeySet Keys(const PadSet& held, Layout layout, const PadButtons& buttons = {});

private:
    Layout layout_ = Layout::Walking;
    PadSet suppressed_;
};
