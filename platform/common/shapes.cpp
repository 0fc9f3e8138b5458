// Plain filled shapes: the level editor's grid lines and highlights, and the fans' air columns.
#include <array>
#include <cstddef>

#include "platform/common/backend.h"

namespace platform {

void FillRect(const Rect& box, Argb colour) {
    if (!CanDraw() || box.right <= box.left || box.bottom <= box.top) {
        return;
    }
    const SDL_Rect rect{box.left, box.top, box.right - box.left, box.bottom - box.top};
    // Blending an opaque colour changes nothing but the cost: it is written straight, and covers
    // its box.
    const bool opaque = (colour >> 24) == 0xFF;
    ClearWhatIsNotCovered(opaque ? &rect : nullptr);
    SDL_SetRenderDrawBlendMode(screen.renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(screen.renderer, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF,
                           (colour >> 24) & 0xFF);
    SDL_RenderFillRect(screen.renderer, &rect);
}

void FillQuad(const std::array<Vector2, 4>& corners, Argb colour) {
    if (!CanDraw()) {
        return;
    }
    ClearWhatIsNotCovered(nullptr);
    SDL_SetRenderDrawBlendMode(screen.renderer,
                               SDL_BLENDMODE_BLEND);  // what geometry without an image blends by
    const SDL_Color shade{static_cast<Uint8>((colour >> 16) & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                          static_cast<Uint8>(colour & 0xFF), static_cast<Uint8>((colour >> 24) & 0xFF)};
    std::array<SDL_Vertex, 4> vertices{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        vertices[i] = SDL_Vertex{SDL_FPoint{corners[i].x, corners[i].y}, shade, SDL_FPoint{0, 0}};
    }
    // Two triangles over the corners in their cyclic order.
    constexpr std::array<int, 6> triangles{0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(screen.renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       triangles.data(), static_cast<int>(triangles.size()));
}

}  // namespace platform
