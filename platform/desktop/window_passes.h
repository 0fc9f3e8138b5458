// The passes of a window, on the desktop and in the browser alike: counted as each begins (the pass
// clock reads the count, and the first pass of a new renderer starts the pacer's 60 a second), and
// the time from each to the next, for --stats.
#pragma once

#include "platform/pacer.h"
#include "platform/platform.h"

namespace platform::windowed {

// A renderer was made: the pacer starts with its first pass.
void PacerWaits();
// A pass begins, at now on the pacer's clock.
void CountPass(Pacer& pacer, double now);
// The pacer holds percent of 60 passes a second from now on (SetSpeed).
void SetPacerSpeed(int percent);
// How the passes went so far, with the pacer's frames drawn and skipped.
PassStats StatsWith(const Pacer& pacer);

}  // namespace platform::windowed
