// Holding the main loop at 60 passes per second, on a clock the caller hands in.
#pragma once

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
    static constexpr double PASSES_PER_SECOND = 60.0;

    explicit Pacer(Clock& clock) : clock_(clock) {}

    // Called right after each frame is shown: waits out what is left of the pass.
    void AfterPresent() {
        const double period = 1.0 / PASSES_PER_SECOND;
        double now = clock_.Seconds();
        if (!started_) {
            started_ = true;
            deadline_ = now + period;
            return;
        }
        if (now < deadline_) {
            clock_.Sleep(deadline_ - now);
            now = clock_.Seconds();
        }
        deadline_ += period;
        if (now > deadline_) {
            deadline_ = now + period;  // more than a pass behind: start afresh rather than rush
        }
    }

private:
    Clock& clock_;
    bool started_ = false;
    double deadline_ = 0;
};

}  // namespace platform
