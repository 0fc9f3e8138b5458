// The latch that keeps short taps: passes of a real window's keyboard, each its presses (and a loss
// of focus) as the events bring them and the keys held as it is sampled, against the keys the game
// reads in each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_latch.h"
#include "tests/test_support.h"

namespace {

struct Pass {
    std::vector<Key> pressed;  // went down during the pass
    std::vector<Key> held;     // held as it is sampled
    std::vector<Key> read;     // what the game reads
    bool focusLost = false;    // after its presses
};

struct Case {
    std::string name;
    std::vector<Pass> passes;
};

TEST(KeyLatch, EveryPressIsReadInAPassOfItsOwn) {
    const std::vector<Case> cases = {
        {"a press and release inside one pass is held for that pass alone",
         {{{KEY_ESCAPE}, {}, {KEY_ESCAPE}}, {{}, {}, {}}, {{}, {}, {}}}},
        {"a press held over passes is held while it is held",
         {{{KEY_D}, {KEY_D}, {KEY_D}}, {{}, {KEY_D}, {KEY_D}}, {{}, {KEY_D}, {KEY_D}}, {{}, {}, {}}}},
        {"a key let go and pressed again between two samples is let go for a pass",
         {{{KEY_W}, {KEY_W}, {KEY_W}}, {{KEY_W}, {KEY_W}, {}}, {{}, {KEY_W}, {KEY_W}}, {{}, {}, {}}}},
        {"a tap in the pass after a tap is read a pass later, after a pass let go",
         {{{KEY_ESCAPE}, {}, {KEY_ESCAPE}}, {{KEY_ESCAPE}, {}, {}}, {{}, {}, {KEY_ESCAPE}}, {{}, {}, {}}}},
        {"a tap is read beside a key held all along",
         {{{KEY_D}, {KEY_D}, {KEY_D}}, {{KEY_W}, {KEY_D}, {KEY_D, KEY_W}}, {{}, {KEY_D}, {KEY_D}}}},
        {"a tap before the focus went is never read", {{{KEY_ESCAPE}, {}, {}, true}, {{}, {}, {}}}},
        {"a key held while the focus goes is read no more",
         {{{KEY_A}, {KEY_A}, {KEY_A}}, {{}, {}, {}, true}, {{}, {}, {}}}},
        {"a second press waiting for its pass is dropped with the focus",
         {{{KEY_ENTER}, {}, {KEY_ENTER}}, {{KEY_ENTER}, {}, {}, true}, {{}, {}, {}}}},
        {"pressed with the focus back, a key is read again",
         {{{KEY_ESCAPE}, {}, {}, true}, {{KEY_ESCAPE}, {}, {KEY_ESCAPE}}, {{}, {}, {}}}},
    };
    for (const Case& test : cases) {
        platform::KeyLatch latch;
        for (std::size_t i = 0; i < test.passes.size(); ++i) {
            const Pass& pass = test.passes[i];
            for (const Key key : pass.pressed) {
                latch.Pressed(key);
            }
            if (pass.focusLost) {
                latch.FocusLost();
            }
            EXPECT_EQ(latch.Pass(testing_support::Keys(pass.held)), testing_support::Keys(pass.read))
                << test.name << ", pass " << i;
        }
    }
}

}  // namespace
