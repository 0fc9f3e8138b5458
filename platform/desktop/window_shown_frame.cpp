// What changed since the frame shown last, for the software renderer's scaled picture: a stretch
// there costs by the pixels it makes (at twice the game's size about six milliseconds a frame, most
// of what the game spends), and a pass changes a few boxes of it (the character, the countdown).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/desktop/window_backend.h"

namespace {

// The frame the window shows, in the game's pixels; empty when it may not hold one of the game's.
std::vector<std::uint32_t> shown;
std::vector<std::uint32_t> band;  // the rows of the frame drawn being compared

constexpr int kBandRows = 25;  // 35 bands to the game's 875 rows

}  // namespace

namespace platform::windowed {

std::vector<SDL_Rect> ChangedParts(bool windowKeepsFrame) {
    if (!windowKeepsFrame) {
        shown.clear();
    }
    const int w = screen.width;
    const int h = screen.height;
    const std::size_t pixels = static_cast<std::size_t>(w) * h;
    const bool known = shown.size() == pixels;
    shown.resize(pixels);
    band.resize(static_cast<std::size_t>(w) * kBandRows);
    std::vector<SDL_Rect> parts;
    for (int top = 0; top < h; top += kBandRows) {
        const int rows = std::min(kBandRows, h - top);
        const SDL_Rect box{0, top, w, rows};
        std::uint32_t* const old = shown.data() + static_cast<std::size_t>(top) * w;
        if (SDL_RenderReadPixels(screen.renderer, &box, SDL_PIXELFORMAT_ARGB8888, band.data(), w * 4) != 0) {
            shown.clear();
            return {SDL_Rect{0, 0, w, h}};
        }
        // The columns from the first that differs in any row of the band to the last.
        int left = w;
        int right = -1;
        for (int row = 0; row < rows; ++row) {
            const std::uint32_t* const was = old + static_cast<std::size_t>(row) * w;
            const std::uint32_t* const is = band.data() + static_cast<std::size_t>(row) * w;
            if (known && std::memcmp(was, is, static_cast<std::size_t>(w) * 4) == 0) {
                continue;
            }
            int first = 0;
            while (first < left && known && was[first] == is[first]) {
                ++first;
            }
            int last = w - 1;
            while (last > right && known && was[last] == is[last]) {
                --last;
            }
            left = std::min(left, first);
            right = std::max(right, last);
        }
        if (right >= left) {
            std::memcpy(old, band.data(), static_cast<std::size_t>(w) * rows * 4);
            // Joined to the part above when they meet and span the same columns.
            if (!parts.empty() && parts.back().y + parts.back().h == top && parts.back().x == left &&
                parts.back().w == right - left + 1) {
                parts.back().h += rows;
            } else {
                parts.push_back(SDL_Rect{left, top, right - left + 1, rows});
            }
        }
    }
    return parts;
}

}  // namespace platform::windowed
