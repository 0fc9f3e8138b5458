// The pacing rules: trust a vsync that proves itself, else wait out a steady deadline.
#include "platform/pacer.h"

namespace platform {

void Pacer::AfterPresent(bool vsync) {
    const double now = clock_.Seconds();
    if (vsync && trustVsync_) {
        if (vsyncFrames_++ == 0) {
            vsyncStart_ = now;
        }
        if (vsyncFrames_ == 61) {
            trustVsync_ = now - vsyncStart_ >= 0.9;
            vsyncFrames_ = 0;
        }
        if (trustVsync_) {
            return;
        }
    }
    WaitForDeadline(now);
}

void Pacer::WaitForDeadline(double now) {
    const double period = 1.0 / PASSES_PER_SECOND;
    if (!started_) {
        started_ = true;
        deadline_ = now + period;
        return;
    }
    // Sleep while more than 2 ms are left, then watch the clock for the rest.
    while (now < deadline_) {
        if (deadline_ - now > 0.002) {
            clock_.Sleep(0.001);
        }
        now = clock_.Seconds();
    }
    deadline_ += period;
    if (now > deadline_) {
        deadline_ = now + period;  // more than a pass behind: start afresh rather than rush
    }
}

}  // namespace platform
