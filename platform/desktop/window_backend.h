// Inside the real-window backend only: what its files share. The desktop and the browser build the
// same backend; what each does its own way is in a small file of its own: its clock and how it
// opens its window (desktop_window.cpp, web/web_window.cpp), which renderer it takes
// (window_renderer.cpp, web/web_renderer.cpp) and how it shows an error (error_box.cpp,
// web/web_error_box.cpp). The rest is shared: the window and the pacer window_backend.cpp's; fitting
// the game's picture to the window window_scaling.cpp's; events and keys window_input.cpp's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/common/backend.h"
#include "platform/pacer.h"

namespace platform::windowed {

// The clock the passes are paced on, and what ends each pass once its frame is shown and what was
// left of it slept out: nothing on the desktop; in the browser, the page handed back to it.
struct PassClock : Pacer::Clock {
    virtual void PassEnds() {}
};
// The side's own clock, one for the whole run.
PassClock& Clock();

// The window, none while there is none.
SDL_Window* Window();
// The next pass starts the pacer afresh, as the first pass of a new renderer does.
void PacerStartsAtNextPass();

// The steps of opening the window, which each side's backend::OpenWindow takes in its own order.
// Shows again the window kept from before; false when there is none.
bool ShownAgain();
// Starts SDL's video; false, with why on standard error, when it cannot start.
bool StartVideo();
// Makes the window, with these flags beside shown and resizable; false, with why on standard error.
bool MakeWindow(const std::string& title, int x, int y, int width, int height, Uint32 flags);
// The place the window was left at, as OpenWhereLeft gave it; none to open as OpenWindow says.
const std::optional<WindowPlace>& PlaceLeft();
// That place was refused as the window opened: the place it opened at instead is the one to keep.
void PlaceLeftRefused();
// A renderer of the window, accelerated or software; none if SDL cannot make one.
RendererPtr MakeRenderer(bool accelerated);
// Whether the renderer just made is judged by its first frames, and replaced by the software one
// should it fall behind: an accelerated one the game took by itself.
void JudgeFrames(bool judged);
// From now on an accelerated renderer the game takes by itself is taken whatever it is, a software
// GL or one without a graphics device, and judged by its frames alone: for the test of that
// judgement, on a display whose OpenGL is a software one.
void TakeAnyAcceleratedRenderer();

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
