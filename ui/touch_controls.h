// Controls drawn for a finger, for a player with a touch screen alone (a phone, a tablet): in a level,
// walking left and right, pausing and jumping; over the menus, the four directions, confirm and back.
// They lie in the strip under the level, out of its way, and are shown once a touch is seen. Each is
// one of the pad's controls, so the game reads it as the keys that control stands for (a recording
// writes those keys); a tap anywhere else is a click there, as the mouse's would be (in a level, one
// above the strip).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core.h"
#include "platform/platform.h"
#include "ui/pad_keys.h"

class TouchControls {
public:
    enum class Layout : std::uint8_t { Walking, Menus };
    enum class Glyph : std::uint8_t { Left, Right, Up, Down, Jump, Pause, Confirm, Back };
    struct Button {
        Rect box;  // in picture pixels
        PadControl control;
        Glyph glyph;
    };
    // What the controls show: nothing until a touch is seen, then the layout's buttons, those a
    // finger holds lit.
    struct Picture {
        bool shown = false;
        Layout layout = Layout::Walking;
        PadSet held;
        bool operator==(const Picture&) const = default;
    };

    // The buttons of layout, standing for buttons' controls.
    static std::vector<Button> ButtonsOf(Layout layout, const PadButtons& buttons);

    // The pass's fingers on the buttons of layout held and pressed on the pad in input (a tap
    // shorter than a pass holds its button for that pass); each one put down elsewhere a click, one
    // a pass, after any click input holds.
    void Take(platform::PassInput& input, Layout layout, const PadButtons& buttons);
    Picture Shown() const { return picture_; }

private:
    Picture picture_;
    PadSet heldBefore_;
    std::deque<platform::Click> taps_;
};

// The controls as picture shows them, over the frame.
void DrawTouchControls(const TouchControls::Picture& picture, const PadButtons& buttons);
