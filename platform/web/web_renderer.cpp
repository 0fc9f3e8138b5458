// Choosing the browser's renderer: WebGL where the browser has it, else SDL's software renderer,
// whose frames the page shows through a 2D canvas.
#include "platform/desktop/window_backend.h"

namespace platform::backend {

// A browser without a GPU draws WebGL in software of its own: that is what the page has, and it
// is taken as it is.
RendererPtr CreateRenderer(bool accelerated, bool) {
    RendererPtr renderer = windowed::MakeRenderer(accelerated);
    windowed::PacerStartsAtNextPass();
    return renderer;
}

}  // namespace platform::backend
