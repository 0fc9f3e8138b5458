#include "platform/window_place.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// The part of a that lies on b: its width and height, 0 by 0 for none. In 64 bits, as a kept place
// may hold any numbers.
void Overlap(const WindowPlace& a, const WindowPlace& b, std::int64_t& width, std::int64_t& height) {
    const std::int64_t left = std::max<std::int64_t>(a.x, b.x);
    const std::int64_t top = std::max<std::int64_t>(a.y, b.y);
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
    width = std::max<std::int64_t>(0, right - left);
    height = std::max<std::int64_t>(0, bottom - top);
}

bool Absurd(const WindowPlace& place) {
    return place.width < WINDOW_SIZE_MIN || place.height < WINDOW_SIZE_MIN || place.width > WINDOW_SIZE_MAX ||
           place.height > WINDOW_SIZE_MAX;
}

}  // namespace

WindowOpening OpeningOf(const std::optional<WindowPlace>& kept, const std::vector<WindowPlace>& displays) {
    WindowOpening opening;
    if (!kept || Absurd(*kept)) {
        return opening;
    }
    // The display holding most of the window, of those holding enough of it to be reached.
    const WindowPlace* on = nullptr;
    std::int64_t most = 0;
    for (const WindowPlace& display : displays) {
        std::int64_t width = 0;
        std::int64_t height = 0;
        Overlap(*kept, display, width, height);
        const bool reached = width >= std::min(WINDOW_SHOWN_MIN_WIDTH, kept->width) &&
                             height >= std::min(WINDOW_SHOWN_MIN_HEIGHT, kept->height);
        if (reached && width * height > most) {
            most = width * height;
            on = &display;
        }
    }
    if (on == nullptr) {
        return opening;
    }
    opening.kept = true;
    opening.place = *kept;
    WindowPlace& place = opening.place;
    if (place.width > on->width || place.height > on->height) {
        place.width = std::min(place.width, on->width);
        place.height = std::min(place.height, on->height);
        place.x = std::clamp(place.x, on->x, on->x + on->width - place.width);
        place.y = std::clamp(place.y, on->y, on->y + on->height - place.height);
    }
    return opening;
}

}  // namespace platform
