// Holding the main loop at 60 passes per second, on a clock the caller hands in.
#pragma once

namespace platform {

// Every speed in the game is a distance per pass, so the loop must run at 60 passes per second on
// any display: a vsync the renderer reports is trusted only while each 60 passes under it really
// take about a second (some drivers stop waiting, for example while the window is minimised);
// otherwise each pass is waited out against a steady deadline.
class Pacer {
public:
    struct Clock {
        virtual ~Clock() = default;
        virtual double Seconds() = 0;
        virtual void Sleep(double seconds) = 0;
    };
    static constexpr double PASSES_PER_SECOND = 60.0;

    explicit Pacer(Clock& clock) : clock_(clock) {}

    // Called right after each frame is shown.
    void AfterPresent(bool vsync) {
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

private:
    void WaitForDeadline(double now) {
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

    Clock& clock_;
    bool started_ = false;
    double deadline_ = 0;
    bool trustVsync_ = true;
    int vsyncFrames_ = 0;
    double vsyncStart_ = 0;
};

}  // namespace platform
