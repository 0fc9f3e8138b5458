// Judging whether an accelerated renderer the game took by itself keeps up with the passes, from the
// frames the pacer asked it for: a GPU can be slower than the CPU (a weak one on a big screen, a
// software rasteriser whose name gives it away to no one), and a picture that keeps skipping frames
// looks worse than the software renderer's nearest pixels at a steady 60 a second.
#pragma once

namespace platform {

class RendererTrial {
public:
    // The first frames at a size upload the textures, compose the layers and let a fullscreen
    // window settle: they say little of what a frame costs.
    static constexpr long WARM_UP_FRAMES = 30;
    // Then two seconds of a moving picture are judged.
    static constexpr long JUDGED_FRAMES = 120;
    // It fell behind at one frame in this many skipped: the picture then shows 48 a second at best
    // and stutters as it skips. A hitch (a window dragged, a file read) skips a few in a row, far
    // fewer.
    static constexpr long FELL_BEHIND_AT_ONE_IN = 5;

    enum class Verdict { Judging, KeptUp, FellBehind };

    // For a renderer made when the pacer had asked for that many frames (of renderers before it).
    explicit RendererTrial(long askedBefore = 0) : lastAsked_(askedBefore) {}

    // After each pass: the pacer's frames drawn and skipped so far, and the drawable's size. A still
    // picture asks for no frame and moves nothing on. A new size is judged afresh, even after the
    // renderer kept up at the last one: a window made fullscreen may have four times the pixels.
    Verdict After(long drawn, long skipped, int width, int height) {
        const long asked = drawn + skipped;
        if (width != width_ || height != height_) {
            width_ = width;
            height_ = height;
            verdict_ = Verdict::Judging;
            // A frame this pass asked for was at the new size.
            warmUpEnds_ = lastAsked_ + WARM_UP_FRAMES;
            judgingBegun_ = false;
        }
        lastAsked_ = asked;
        if (verdict_ != Verdict::Judging || asked < warmUpEnds_) {
            return verdict_;
        }
        if (!judgingBegun_) {
            judgingBegun_ = true;
            judgedFrom_ = asked;
            skippedBefore_ = skipped;
        }
        if (asked - judgedFrom_ >= JUDGED_FRAMES) {
            judged_ = asked - judgedFrom_;
            skipped_ = skipped - skippedBefore_;
            verdict_ = skipped_ * FELL_BEHIND_AT_ONE_IN >= judged_ ? Verdict::FellBehind : Verdict::KeptUp;
        }
        return verdict_;
    }

    // The frames judged for the last verdict, and how many of them were skipped.
    long Judged() const { return judged_; }
    long Skipped() const { return skipped_; }

private:
    Verdict verdict_ = Verdict::Judging;
    int width_ = -1;  // the drawable's, as judged
    int height_ = -1;
    long lastAsked_ = 0;   // the pacer's frames asked for (drawn or skipped) as the last pass ended
    long warmUpEnds_ = 0;  // and once this size warmed up
    bool judgingBegun_ = false;
    long judgedFrom_ = 0;  // frames asked for, and of them skipped, as the judging began
    long skippedBefore_ = 0;
    long judged_ = 0;
    long skipped_ = 0;
};

}  // namespace platform
