// Where the window opens: where it was left, when that is still on a display, else centred at its
// first size. The decision alone, on the displays' bounds as the backend reads them.
#pragma once

#include <optional>
#include <vector>

namespace platform {

// A window on the desktop, in screen points: the top-left corner of its frame (the window manager's
// title bar and borders, where it draws them, as a new window is placed by them) and the size of its
// client area.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPlace&) const = default;
};

// The sizes a kept window may have; anything outside them is damage, not a window the player left.
inline constexpr int WINDOW_SIZE_MIN = 160;
inline constexpr int WINDOW_SIZE_MAX = 16384;
// How much of a kept window must lie on one display for it to be reached and dragged back: about
// its title bar's height, and a stretch of it wide enough to take hold of.
inline constexpr int WINDOW_SHOWN_MIN_WIDTH = 100;
inline constexpr int WINDOW_SHOWN_MIN_HEIGHT = 40;

// What OpenWindow makes of the place the window was left at.
struct WindowOpening {
    bool kept = false;  // at the place kept; else at the first size, centred (centred on the first display)
    WindowPlace place;  // where, when kept (its size shrunk to the display it is on, if larger)
};

// The kept place (none: the window opens as it first did) on displays, the bounds of each display
// attached now, the first the primary one. Refused when its size is absurd, or when too little of it
// lies on any display (the display it was on removed, or moved): then centred at the first size.
// Kept where it was even partly off its display, as the player may have left it so; a window larger
// than the display it is on shrinks to that display, and moves onto it.
WindowOpening OpeningOf(const std::optional<WindowPlace>& kept, const std::vector<WindowPlace>& displays);

}  // namespace platform
