// The game's keys of a pass, read from its input.
#include "game/key_reader.h"

#include "game/game_keys.h"

KeySet KeyReader::Pass(const platform::PassInput& input, PadKeys::Layout layout) {
    const Bindings& bindings = *bindings_;
    if (input.keyboardLost) {
        latch_.FocusLost();
    }
    for (const KeyPress& press : input.presses) {
        const KeySet pressed = bindings.GameKeysOf(press.code);
        for (const GameKey& key : GAME_KEYS) {
            if (pressed.Has(key.code)) {
                latch_.Pressed(key.code);
            }
        }
    }
    KeySet keys = latch_.Pass(bindings.GameKeysHeld(input.keyboard));
    keys |= pad_.Keys(input.pad, layout, bindings.Pad());
    return keys;
}
