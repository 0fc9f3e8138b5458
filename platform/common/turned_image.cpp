// Drawing an image turned about its middle: SDL's own turned copy, made once per angle and cut to
// the part of it that shows.
#include "platform/common/turned_image.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/common/image_data.h"

namespace platform {

const TurnedCopy* TurnedCopies::Find(float angle) {
    const auto found = byAngle_.find(std::bit_cast<std::uint32_t>(angle));
    if (found == byAngle_.end()) {
        return nullptr;
    }
    recent_.splice(recent_.begin(), recent_, found->second);
    return &found->second->copy;
}

const TurnedCopy& TurnedCopies::Keep(float angle, TurnedCopy copy) {
    if (byAngle_.size() >= MOST_COPIES) {
        byAngle_.erase(recent_.back().angle);
        recent_.pop_back();
    }
    const std::uint32_t key = std::bit_cast<std::uint32_t>(angle);
    recent_.push_front(Entry{key, std::move(copy)});
    byAngle_[key] = recent_.begin();
    return recent_.front().copy;
}

namespace {

// The square a turned image fits in, whatever the angle; even, so its middle is a pixel corner as
// the image's own is.
int TurnedSide(const Image::Data& d) {
    const int side = static_cast<int>(std::ceil(std::hypot(d.width, d.height)));
    return side + side % 2;
}

// SDL's own turned copy of the image, its middle on (x, y) of the current target.
void CopyTurned(const Image::Data& d, float x, float y, float angle, bool blend) {
    const float middleX = static_cast<float>(d.width) / 2.0f;
    const float middleY = static_cast<float>(d.height) / 2.0f;
    const SDL_FRect target{x - middleX + static_cast<float>(d.visible.x),
                           y - middleY + static_cast<float>(d.visible.y), static_cast<float>(d.visible.w),
                           static_cast<float>(d.visible.h)};
    const SDL_FPoint pivot{middleX - static_cast<float>(d.visible.x),
                           middleY - static_cast<float>(d.visible.y)};
    SetColour(d.texture.get(), WHITE, blend);
    SDL_RenderCopyExF(screen.renderer, d.texture.get(), nullptr, &target,
                      static_cast<double>(angle) * 180.0 / M_PI, &pivot, SDL_FLIP_NONE);
}

// The image turned by angle about its middle, in a square of TurnedSide with that middle at the
// square's, made by SDL's own turned copy; then only the part that shows is kept, as a frame
// blended over with it would change no other pixel. None when the renderer cannot draw into a
// texture. Drawing goes on into the target it went into before.
std::optional<TurnedCopy> MakeTurned(const Image::Data& d, float angle) {
    const int side = TurnedSide(d);
    const Texture square(
        SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side));
    SDL_Texture* const before = SDL_GetRenderTarget(screen.renderer);
    if (!square || SDL_SetRenderTarget(screen.renderer, square.get()) != 0) {
        return std::nullopt;
    }
    SDL_SetRenderDrawBlendMode(screen.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 0);
    SDL_RenderClear(screen.renderer);
    const float half = static_cast<float>(side) / 2.0f;
    CopyTurned(d, half, half, angle, false);
    std::vector<Uint32> pixels(static_cast<std::size_t>(side) * side);
    const bool read = SDL_RenderReadPixels(screen.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                           side * 4) == 0;
    SDL_SetRenderTarget(screen.renderer, before);
    if (!read) {
        return std::nullopt;
    }
    TurnedCopy copy;
    const SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), side, side, 32, side * 4,
                                                             SDL_PIXELFORMAT_ARGB8888));
    if (!view) {
        return std::nullopt;
    }
    copy.box = VisibleBox(view.get());
    if (copy.box.w == 0) {
        return copy;  // nothing of it shows at this angle: drawn as nothing
    }
    copy.texture = Texture(SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, copy.box.w, copy.box.h));
    if (!copy.texture ||
        SDL_UpdateTexture(copy.texture.get(), nullptr,
                          pixels.data() + static_cast<std::ptrdiff_t>(copy.box.y) * side + copy.box.x,
                          side * 4) != 0) {
        return std::nullopt;
    }
    SDL_SetTextureBlendMode(copy.texture.get(), SDL_BLENDMODE_BLEND);
    return copy;
}

}  // namespace

void DrawImageTurned(const Image& image, Vector2 centre, float angle) {
    if (!CanDraw() || image.Empty()) {
        return;
    }
    ClearWhatIsNotCovered(nullptr);
    RestorePixels(image);
    Image::Data& d = *image.data();
    if (!d.texture || d.visible.w == 0) {
        return;
    }
    const TurnedCopy* turned = layersRefused ? nullptr : d.turned.Find(angle);
    if (turned == nullptr) {
        std::optional<TurnedCopy> made = layersRefused ? std::nullopt : MakeTurned(d, angle);
        if (!made) {
            CopyTurned(d, centre.x, centre.y, angle, true);  // a renderer that cannot draw into a texture
            return;
        }
        turned = &d.turned.Keep(angle, std::move(*made));
    }
    if (turned->box.w == 0) {
        return;
    }
    // The square's middle, the image's own, on centre; of it, the part that shows. A fan stands on
    // whole pixels, so the part lands on the very pixels it covered in the whole square.
    const float half = static_cast<float>(TurnedSide(d)) / 2.0f;
    const SDL_FRect target{centre.x - half + static_cast<float>(turned->box.x),
                           centre.y - half + static_cast<float>(turned->box.y),
                           static_cast<float>(turned->box.w), static_cast<float>(turned->box.h)};
    SDL_RenderCopyF(screen.renderer, turned->texture.get(), nullptr, &target);
}

}  // namespace platform
