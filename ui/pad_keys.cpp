// The keys a gamepad stands for, by layout.
#include "ui/pad_keys.h"

KeySet PadKeys::Keys(const PadSet& held, Layout layout, const PadButtons& buttons) {
    suppressed_ = suppressed_.And(held);
    if (layout != layout_) {
        layout_ = layout;
        suppressed_ = held;
    }
    const PadSet live = held.Without(suppressed_);
    KeySet keys;
    auto press = [&keys, &live](PadControl control, Key key) {
        if (live.Has(control)) {
            keys.Set(key);
        }
    };
    press(buttons.pause, KEY_ESCAPE);
    if (layout == Layout::Walking) {
        press(PadControl::Left, KEY_A);
        press(PadControl::Right, KEY_D);
        press(buttons.jump, KEY_W);
    } else {
        press(PadControl::Up, KEY_W);
        press(PadControl::Down, KEY_S);
        press(buttons.confirm, KEY_ENTER);
    }
    return keys;
}
