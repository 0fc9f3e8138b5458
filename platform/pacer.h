// Holding the main loop at 60 passes per second, on a clock the caller hands in.
#pragma once

#include "platform/core.h"

namespace platform {

// Every speed in the game is a distance per pass, so the loop must run at 60 passes per second on
// any display. A display's refresh is never 60.000 Hz and a renderer's word that it waits for it
// cannot be trusted (software renderers report it and do not), so no vsync is asked for: each
// pass is slept out against a steady deadline, from the first pass on.
class Pacer {
public:
    struct Clock {
        virtual ~Clock() = default;
        virtual double Seconds() = 0;
        virtual void Sleep(double seconds) = 0;
    };
    // A hitch of up to this many passes (a first drawing that uploads its textures, say) is made
    // up by the passes after it; a longer stall (a window dragged, a machine asleep) is not rushed.
    static constexpr int CATCH_UP_PASSES = 3;

    explicit Pacer(Clock& clock) : clock_(clock) { Start(); }

    // The first pass starts now: its frame is due one period on.
    void Start() { deadline_ = clock_.Seconds() + 1.0 / PASSES_PER_SECOND; }

    // Called right after each frame is shown: waits out what is left of the pass.
    void AfterPresent() {
        const double period = 1.0 / PASSES_PER_SECOND;
        double now = clock_.Seconds();
        if (now < deadline_) {
            clock_.Sleep(deadline_ - now);
            now = clock_.Seconds();
        }
        deadline_ += period;
        if (now > deadline_ + CATCH_UP_PASSES * period) {
            deadline_ = now + period;  // far behind: start afresh rather than rush
        }
    }

private:
    Clock& clock_;
    double deadline_ = 0;
};

}  // namespace platform
