// The frame counter's figures and its corner.
#include "game/frame_counter.h"

#include <cstdio>

void FrameCounter::Pass() {
    if (font_.Empty()) {
        font_ = platform::OpenFont("Arial", 16, true);
    }
    if (++passes_ < PASSES_PER_SECOND) {
        return;
    }
    passes_ = 0;
    const platform::PassStats now = platform::Stats();
    const double seconds = now.seconds - last_.seconds;
    char line[160];
    if (seconds > 0) {
        std::snprintf(line, sizeof line, "%.0f frames/s  %.0f passes/s  pass p50 %.1f ms  p99 %.1f ms",
                      static_cast<double>(now.framesDrawn - last_.framesDrawn) / seconds,
                      static_cast<double>(now.passes - last_.passes) / seconds, now.p50, now.p99);
    } else {
        std::snprintf(line, sizeof line, "frames/s -  passes %lld", static_cast<long long>(now.passes));
    }
    text = line;
    last_ = now;
}

Rect FrameCounter::Box() const {
    const int width = platform::TextWidth(font_, text) + 16;
    return Rect{FRAME_COUNTER_RIGHT - width, FRAME_COUNTER_BOTTOM - 22, FRAME_COUNTER_RIGHT,
                FRAME_COUNTER_BOTTOM};
}

void FrameCounter::Draw() const {
    const Rect box = Box();
    platform::FillRect(box, 0xC0101820);
    platform::DrawText(font_, text.c_str(), Rect{box.left + 8, box.top + 3, box.right, box.bottom}, WHITE);
}
