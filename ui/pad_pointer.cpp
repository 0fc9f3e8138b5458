// The pad's pointer.
#include "ui/pad_pointer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A stick at rest drifts well short of this.
constexpr int kDeadZone = 7000;
// Pixels a pass at full tilt; the tilt is squared, so a small one gives a fine aim.
constexpr float kStickSpeed = 14.0f;
// The d-pad: a pixel a pass for a fine aim, faster once held a while.
constexpr float kSteerSlow = 1.0f;
constexpr float kSteerFast = 8.0f;
constexpr int kSteerPassesToFast = 30;

float Tilt(int axis) {
    const int off = std::abs(axis) - kDeadZone;
    if (off <= 0) {
        return 0.0f;
    }
    const float part = std::min(1.0f, static_cast<float>(off) / static_cast<float>(32767 - kDeadZone));
    return (axis < 0 ? -1.0f : 1.0f) * part * part;
}

}  // namespace

PadPointer::PadPointer(int width, int height)
    : width_(width),
      height_(height),
      // The middle's pixel, whole: the one a click there names.
      at_{std::floor(static_cast<float>(width) * 0.5f), std::floor(static_cast<float>(height) * 0.5f)} {}

void PadPointer::Move(float dx, float dy) {
    at_.x = std::clamp(at_.x + dx, 0.0f, static_cast<float>(width_ - 1));
    at_.y = std::clamp(at_.y + dy, 0.0f, static_cast<float>(height_ - 1));
    shown_ = true;
}

void PadPointer::Take(platform::PassInput& input, const PadButtons& buttons) {
    // The mouse moving or clicking takes over: the pad's pointer goes until the pad moves it again.
    if ((mouse_ && input.pointer.inside &&
         (input.pointer.x != mouse_->x || input.pointer.y != mouse_->y || !mouse_->inside)) ||
        input.click) {
        shown_ = false;
    }
    mouse_ = input.pointer;

    const float dx = Tilt(input.aim.x);
    const float dy = Tilt(input.aim.y);
    if (dx != 0.0f || dy != 0.0f) {
        Move(dx * kStickSpeed, dy * kStickSpeed);
    }
    if (input.pad.Has(buttons.steer)) {
        const int x = (input.pad.Has(PadControl::Right) ? 1 : 0) - (input.pad.Has(PadControl::Left) ? 1 : 0);
        const int y = (input.pad.Has(PadControl::Down) ? 1 : 0) - (input.pad.Has(PadControl::Up) ? 1 : 0);
        if (x != 0 || y != 0) {
            const float speed = steeredPasses_ >= kSteerPassesToFast ? kSteerFast : kSteerSlow;
            Move(static_cast<float>(x) * speed, static_cast<float>(y) * speed);
            ++steeredPasses_;
        } else {
            steeredPasses_ = 0;
        }
        for (const PadControl direction :
             {PadControl::Left, PadControl::Right, PadControl::Up, PadControl::Down}) {
            input.pad.Set(direction, false);
            input.padPressed.Set(direction, false);
        }
    } else {
        steeredPasses_ = 0;
    }

    if (input.padPressed.Has(buttons.click)) {
        shown_ = true;
        waiting_ =
            platform::Click{static_cast<int>(std::lround(at_.x)), static_cast<int>(std::lround(at_.y))};
    }
    if (waiting_ && !input.click) {
        input.click = waiting_;
        waiting_.reset();
    }
}

std::optional<Vector2> PadPointer::Shown() const {
    return shown_ ? std::optional<Vector2>(at_) : std::nullopt;
}
