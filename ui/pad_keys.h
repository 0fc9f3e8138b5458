// The keys a gamepad stands for: walking, the stick and d-pad are A and D and the jump button W; in
// menus up and down are W and S and the confirm button Enter; the pause button is always Escape. As
// they first are, south jumps and confirms and Start pauses; the player's settings may choose others.
#pragma once

#include "platform/core.h"

class PadKeys {
public:
    enum class Layout { Walking, Menus };

    PadControl jump = PadControl::South;
    PadControl pause = PadControl::Start;
    PadControl confirm = PadControl::South;

    // The keys the pad held this pass stands for under layout. A control held as the layout
    // changes counts only once it has been let go: a jump held into the pause menu must not confirm
    // its first button at once.
    KeySet Keys(const PadSet& held, Layout layout);

private:
    Layout layout_ = Layout::Walking;
    PadSet suppressed_;
};
