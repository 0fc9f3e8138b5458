// Inside the real-window backend only: what its files share. The window, the clock and the pacer
// are window_backend.cpp's; fitting the game's picture to the window window_scaling.cpp's; events
// and keys window_input.cpp's; choosing the renderer window_renderer.cpp's; the error box
// error_box.cpp's.
#pragma once

#include <vector>

#include "platform/common/backend.h"

namespace platform::windowed {

// The window, none while there is none.
SDL_Window* Window();
// The next pass starts the pacer afresh, as the first pass of a new renderer does.
void PacerStartsAtNextPass();

// A click in window points as a game pixel; false on the bars around a scaled picture.
bool GamePixel(Sint32 x, Sint32 y, int& gameX, int& gameY);
// The scaled frame went with its renderer: it is let go, not freed.
void ForgetScaledFrame();
// Shows the frame drawn; one drawn apart is first scaled into the window, between black bars.
void PresentFrame();
// The window may no longer hold the frame shown last (resized, exposed): the next is shown whole.
void ForgetShownFrame();
// The boxes, in game pixels, where the frame drawn (the current target) differs from the frame
// shown last, which it becomes; all of it unless the window keeps that frame. In software only:
// it reads the frame back.
std::vector<SDL_Rect> ChangedParts(bool windowKeepsFrame);

}  // namespace platform::windowed
