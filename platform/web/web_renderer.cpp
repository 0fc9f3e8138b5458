// Choosing the browser's renderer: WebGL where the browser has it, else SDL's software renderer,
// whose frames the page shows through a 2D canvas.
#include <string>

#include "platform/desktop/window_backend.h"

namespace platform::backend {

// A browser without a GPU draws WebGL in software of its own: that is what the page has, and it
// is taken as it is.
RendererPtr CreateRenderer(bool accelerated, bool, std::string& device, std::string& refused) {
    RendererPtr renderer = windowed::MakeRenderer(accelerated);
    SDL_RendererInfo info;
    if (!renderer) {
        refused = std::string("no ") + (accelerated ? "WebGL" : "software") +
                  " renderer could be made: " + SDL_GetError();
        return nullptr;
    }
    device = SDL_GetRendererInfo(renderer.get(), &info) == 0 ? info.name : "unknown";
    windowed::JudgeFrames(false);
    windowed::PacerStartsAtNextPass();
    return renderer;
}

}  // namespace platform::backend
