// Plain filled boxes: the level editor's grid lines and highlights.
#include "platform/backend.h"

namespace platform {

void FillRect(const Rect& box, Argb colour) {
    if (!CanDraw() || box.right <= box.left || box.bottom <= box.top) {
        return;
    }
    ClearWhatIsNotCovered(nullptr);
    SDL_SetRenderDrawBlendMode(screen.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(screen.renderer, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF,
                           (colour >> 24) & 0xFF);
    const SDL_Rect rect{box.left, box.top, box.right - box.left, box.bottom - box.top};
    SDL_RenderFillRect(screen.renderer, &rect);
}

}  // namespace platform
