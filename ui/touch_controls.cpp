// The controls drawn for a finger.
#include "ui/touch_controls.h"

#include <array>

namespace {

// The strip under the level, less a margin: a button is as tall as a fingertip is wide on a phone's
// screen at the picture's smallest.
constexpr int kTop = 772;
constexpr int kBottom = 871;

constexpr Argb kButton = 0x70FFFFFF;
constexpr Argb kHeldButton = 0xC0FFFFFF;
constexpr Argb kGlyph = 0xE0202830;

bool Inside(const Rect& box, int x, int y) {
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

// A triangle with its point towards (dx, dy), as a shape of four corners.
void Arrow(const Rect& box, int dx, int dy) {
    const float cx = static_cast<float>(box.left + box.right) * 0.5f;
    const float cy = static_cast<float>(box.top + box.bottom) * 0.5f;
    constexpr float kSize = 26.0f;
    const float fx = static_cast<float>(dx);
    const float fy = static_cast<float>(dy);
    const Vector2 tip{cx + fx * kSize, cy + fy * kSize};
    const Vector2 one{cx - fx * kSize - fy * kSize, cy - fy * kSize + fx * kSize};
    const Vector2 two{cx - fx * kSize + fy * kSize, cy - fy * kSize - fx * kSize};
    platform::FillQuad({tip, one, two, two}, kGlyph);
}

void Bar(float left, float top, float right, float bottom) {
    platform::FillQuad(
        {Vector2{left, top}, Vector2{right, top}, Vector2{right, bottom}, Vector2{left, bottom}}, kGlyph);
}

void DrawGlyph(const TouchControls::Button& button) {
    const Rect& box = button.box;
    const float cx = static_cast<float>(box.left + box.right) * 0.5f;
    const float cy = static_cast<float>(box.top + box.bottom) * 0.5f;
    switch (button.glyph) {
        case TouchControls::Glyph::Left:
            Arrow(box, -1, 0);
            break;
        case TouchControls::Glyph::Right:
            Arrow(box, 1, 0);
            break;
        case TouchControls::Glyph::Up:
            Arrow(box, 0, -1);
            break;
        case TouchControls::Glyph::Down:
            Arrow(box, 0, 1);
            break;
        case TouchControls::Glyph::Jump:
            Arrow(box, 0, -1);
            Bar(cx - 26.0f, cy + 30.0f, cx + 26.0f, cy + 38.0f);
            break;
        case TouchControls::Glyph::Pause:
            Bar(cx - 16.0f, cy - 22.0f, cx - 5.0f, cy + 22.0f);
            Bar(cx + 5.0f, cy - 22.0f, cx + 16.0f, cy + 22.0f);
            break;
        case TouchControls::Glyph::Confirm:
            platform::FillQuad({Vector2{cx, cy - 24.0f}, Vector2{cx + 24.0f, cy}, Vector2{cx, cy + 24.0f},
                                Vector2{cx - 24.0f, cy}},
                               kGlyph);
            break;
        case TouchControls::Glyph::Back:
            for (const float side : {1.0f, -1.0f}) {
                platform::FillQuad({Vector2{cx - 20.0f * side - 4.0f, cy - 20.0f + 4.0f * side},
                                    Vector2{cx - 20.0f * side + 4.0f, cy - 20.0f - 4.0f * side},
                                    Vector2{cx + 20.0f * side + 4.0f, cy + 20.0f - 4.0f * side},
                                    Vector2{cx + 20.0f * side - 4.0f, cy + 20.0f + 4.0f * side}},
                                   kGlyph);
            }
            break;
    }
}

}  // namespace

std::vector<TouchControls::Button> TouchControls::ButtonsOf(Layout layout, const PadButtons& buttons) {
    // Left of the strip's middle for the left thumb, right of it for the right one; the strip's own
    // words stay readable at its two ends.
    if (layout == Layout::Walking) {
        return {Button{Rect{360, kTop, 470, kBottom}, PadControl::Left, Glyph::Left},
                Button{Rect{480, kTop, 590, kBottom}, PadControl::Right, Glyph::Right},
                Button{Rect{620, kTop, 700, kBottom}, buttons.pause, Glyph::Pause},
                Button{Rect{730, kTop, 880, kBottom}, buttons.jump, Glyph::Jump}};
    }
    return {Button{Rect{340, kTop, 420, kBottom}, PadControl::Left, Glyph::Left},
            Button{Rect{430, kTop, 510, kBottom}, PadControl::Up, Glyph::Up},
            Button{Rect{520, kTop, 600, kBottom}, PadControl::Down, Glyph::Down},
            Button{Rect{610, kTop, 690, kBottom}, PadControl::Right, Glyph::Right},
            Button{Rect{720, kTop, 810, kBottom}, buttons.confirm, Glyph::Confirm},
            Button{Rect{820, kTop, 890, kBottom}, buttons.pause, Glyph::Back}};
}

void TouchControls::Take(platform::PassInput& input, Layout layout, const PadButtons& buttons) {
    if (!input.touches.empty() || !input.touchesBegun.empty()) {
        picture_.shown = true;
    }
    picture_.layout = layout;
    const std::vector<Button> shown = ButtonsOf(layout, buttons);
    auto buttonAt = [&shown](const platform::Touch& touch) -> const Button* {
        for (const Button& button : shown) {
            if (Inside(button.box, touch.x, touch.y)) {
                return &button;
            }
        }
        return nullptr;
    };
    PadSet held;
    PadSet pressed;
    for (const platform::Touch& touch : input.touches) {
        if (const Button* button = buttonAt(touch)) {
            held.Set(button->control);
        }
    }
    for (const platform::Touch& touch : input.touchesBegun) {
        if (const Button* button = buttonAt(touch)) {
            held.Set(button->control);
            pressed.Set(button->control);
        } else if (layout == Layout::Menus || touch.y < kTop) {
            // In a level, a thumb that misses a button by a little places no fan in the strip.
            taps_.push_back(platform::Click{touch.x, touch.y});
        }
    }
    // A finger slid onto a button presses it too.
    for (const Button& button : shown) {
        if (held.Has(button.control) && !heldBefore_.Has(button.control)) {
            pressed.Set(button.control);
        }
        if (held.Has(button.control)) {
            input.pad.Set(button.control);
        }
        if (pressed.Has(button.control)) {
            input.padPressed.Set(button.control);
        }
    }
    heldBefore_ = held;
    picture_.held = held;
    if (!taps_.empty() && !input.click) {
        input.click = taps_.front();
        taps_.pop_front();
    }
}

void DrawTouchControls(const TouchControls::Picture& picture, const PadButtons& buttons) {
    if (!picture.shown) {
        return;
    }
    for (const TouchControls::Button& button : TouchControls::ButtonsOf(picture.layout, buttons)) {
        platform::FillRect(button.box, picture.held.Has(button.control) ? kHeldButton : kButton);
        DrawGlyph(button);
    }
}
