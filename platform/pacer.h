// Holding the main loop at 60 passes per second, on a clock the caller hands in, and choosing which
// passes draw their frame.
#pragma once

#include "platform/core.h"

namespace platform {

// Every speed in the game is a distance per pass, so the loop must run at 60 passes per second (or
// the slower rate the player chose, SetSpeed) on any display. A display's refresh is never
// 60.000 Hz and a renderer's word that it waits for it cannot be trusted (software renderers report
// it and do not), so no vsync is asked for: each pass is slept out against a steady deadline, from
// the first pass on.
//
// Drawing may cost more than a pass (a big screen without a GPU): then a pass that is behind skips
// its frame, never its update, so that the game keeps its speed and shows what it can.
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
    // At most this many frames in a row are skipped; the next one is drawn however late, so the
    // picture never freezes.
    static constexpr int MAX_FRAMES_SKIPPED = 4;

    explicit Pacer(Clock& clock) : clock_(clock) { Start(); }

    // The first pass starts now: its frame is due one period on. What frames cost is learnt afresh:
    // a new renderer's cost nothing like those of the one it replaced.
    void Start() {
        deadline_ = clock_.Seconds() + period_;
        drawCost_ = 0;
        skippedInARow_ = 0;
        drawing_ = false;
    }

    // Asked once a pass, after its update, before its frame is drawn: false when drawing it would
    // leave the loop further behind than the passes after it can make up. A frame may end up to a
    // pass late (the next, skipped or cheaper, makes up for it), so a frame that costs a little
    // more than a pass is still drawn most of the time.
    bool FrameWanted() {
        const double now = clock_.Seconds();
        if (now + drawCost_ > deadline_ + (CATCH_UP_PASSES - 1) * period_ &&
            skippedInARow_ < MAX_FRAMES_SKIPPED) {
            ++skippedInARow_;
            ++framesSkipped_;
            return false;
        }
        skippedInARow_ = 0;
        drawing_ = true;
        drawStart_ = now;
        return true;
    }

    // Called at the end of each pass, its frame shown or not: waits out what is left of the pass.
    void AfterPresent() {
        double now = clock_.Seconds();
        if (drawing_) {
            // What a frame costs moves slowly: one slow frame alone skips none of the next.
            drawing_ = false;
            drawCost_ += (now - drawStart_ - drawCost_) / 4;
            ++framesDrawn_;
        }
        if (now < deadline_) {
            clock_.Sleep(deadline_ - now);
            now = clock_.Seconds();
        }
        deadline_ += period_;
        if (now > deadline_ + CATCH_UP_PASSES * period_) {
            deadline_ = now + period_;  // far behind: start afresh rather than rush
        }
    }

    // A slower game (an assist): percent of 60 passes a second from the next pass on, every rule
    // still a distance per pass. The pass under way keeps the deadline it had.
    void SetSpeed(int percent) { period_ = 100.0 / (PASSES_PER_SECOND * static_cast<double>(percent)); }

    long FramesDrawn() const { return framesDrawn_; }
    long FramesSkipped() const { return framesSkipped_; }

private:
    Clock& clock_;
    double period_ = 1.0 / PASSES_PER_SECOND;
    double deadline_ = 0;
    double drawCost_ = 0;  // of recent frames, from the question to the end of the pass
    double drawStart_ = 0;
    bool drawing_ = false;
    int skippedInARow_ = 0;
    long framesDrawn_ = 0;
    long framesSkipped_ = 0;
};

}  // namespace platform
