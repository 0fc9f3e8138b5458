// The game's keys pass by pass, as its rules read them: the keyboard through the bindings, each press
// latched so that a tap shorter than a pass is still held for one (platform/key_latch.h), and the pad
// by the layout of the game's state.
#pragma once

#include "game/bindings.h"
#include "platform/key_latch.h"
#include "platform/platform.h"
#include "ui/pad_keys.h"

class KeyReader {
public:
    // From now on the keys are read through bindings, which must outlive the reading.
    void Use(const Bindings& bindings) { bindings_ = &bindings; }
    const Bindings& CurrentBindings() const { return *bindings_; }

    // The game's keys of this pass: called once a pass, as the game updates.
    KeySet Pass(const platform::PassInput& input, PadKeys::Layout layout);

private:
    const Bindings* bindings_ = &StartingBindings();
    platform::KeyLatch latch_;
    PadKeys pad_;
};
