// Taps shorter than a pass: the keyboard is sampled once a pass, so a key pressed and let go between
// two samples would never be seen held. The presses a pass's input brings (PassInput::presses), as
// the keys they stand for, are latched here and given to the game as a pass of their own.
#pragma once

#include "platform/core.h"

namespace platform {

// Fed each key's presses in the order they came, then the keys held as the pass sampled them; gives
// the keys the game reads in that pass. No window needed: only what it was told.
class KeyLatch {
public:
    // A key went down (a repeat of a held key is not a press).
    void Pressed(Key key) { pressed_.Set(key); }
    // The keyboard went to another window: nothing pressed before is the game's any more.
    void FocusLost() {
        pressed_.Clear();
        carried_.Clear();
        given_.Clear();
    }
    // The keys of this pass: those held at its sample, and each key pressed since the last pass. A
    // key the last pass gave held was let go before it was pressed again: it is given up in this pass
    // and held in the next, so that the game sees that press too.
    KeySet Pass(const KeySet& held) {
        KeySet keys = held;
        keys |= carried_;
        KeySet carry;
        for (int code = 0; code < KEY_CODES; ++code) {
            const auto key = static_cast<Key>(code);
            if (!pressed_.Has(key)) {
                continue;
            }
            if (given_.Has(key)) {
                keys.Set(key, false);
                carry.Set(key);
            } else {
                keys.Set(key);
            }
        }
        pressed_.Clear();
        carried_ = carry;
        given_ = keys;
        return keys;
    }

private:
    static constexpr int KEY_CODES = 256;
    KeySet pressed_;  // went down since the last pass
    KeySet carried_;  // pressed again while given held: held in the pass after this
    KeySet given_;    // what the last pass gave
};

}  // namespace platform
