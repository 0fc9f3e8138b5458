// Images from PNG files, and drawing them into a frame.
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/image_data.h"
#include "platform/png_header.h"

namespace platform {

int liveImages = 0;
std::uint64_t nextImageSerial = 1;

namespace {

// One line on standard error naming the file and why it will draw nothing.
Image Refused(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "driftle: warning: the image %s %s; it is not drawn\n", path.c_str(), why.c_str());
    return Image();
}

Uint32 Pixel(const SDL_Surface* argb, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                           static_cast<std::ptrdiff_t>(y) * argb->pitch)[x];
}

// The smallest box holding every pixel that shows; empty for an image that is all transparent.
SDL_Rect VisibleBox(const SDL_Surface* argb) {
    int left = argb->w, top = argb->h, right = 0, bottom = 0;
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if ((Pixel(argb, x, y) >> 24) != 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    }
    return right > left ? SDL_Rect{left, top, right - left, bottom - top} : SDL_Rect{0, 0, 0, 0};
}

bool IsOpaque(const SDL_Surface* argb, const SDL_Rect& box) {
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            if ((Pixel(argb, x, y) >> 24) != 0xFF) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

Image::Image() = default;
Image::Image(std::unique_ptr<Data> data) : data_(std::move(data)) {}
Image::Image(const Image& other) : Image(other.data_ ? LoadImage(other.data_->path) : Image()) {}
Image::Image(Image&& other) noexcept = default;
Image& Image::operator=(Image other) noexcept {
    data_ = std::move(other.data_);
    return *this;
}
Image::~Image() = default;

bool Image::Empty() const {
    return !data_ || !data_->Usable();
}
int Image::Width() const {
    return data_ ? data_->width : 0;
}
int Image::Height() const {
    return data_ ? data_->height : 0;
}
std::uint64_t Image::Serial() const {
    return data_ ? data_->serial : 0;
}

SurfacePtr DecodePng(const std::string& path, std::size_t limit, std::string& error) {
    // Every check comes before the decoder sees a byte: a lying header costs nothing.
    std::string bytes;
    if (!ReadRegularFile(path, limit + 1, bytes, error)) {
        return nullptr;
    }
    if (bytes.size() > limit) {
        error = "is larger than any image file of the game";
        return nullptr;
    }
    PngHeader header;
    error = PngProblem(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), header);
    if (!error.empty()) {
        return nullptr;
    }
    const RWopsPtr source(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    const SurfacePtr loaded(source ? IMG_LoadPNG_RW(source.get()) : nullptr);
    SurfacePtr pixels(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
    if (!pixels) {
        error = std::string("cannot be decoded (") + IMG_GetError() + ")";
    }
    return pixels;
}

Image LoadImage(const std::string& path) {
    if (screen.renderer == nullptr) {
        return Image();
    }
    std::string error;
    const SurfacePtr pixels = DecodePng(path, MAX_IMAGE_FILE_BYTES, error);
    if (!pixels) {
        return Refused(path, error);
    }
    auto data = std::make_unique<Image::Data>();
    data->path = path;
    data->width = pixels->w;
    data->height = pixels->h;
    // Only the part that shows is kept: a full-window button costs what its face costs.
    data->visible = VisibleBox(pixels.get());
    data->opaque = IsOpaque(pixels.get(), data->visible);
    if (data->visible.w > 0) {
        // A view into the decoded pixels, not a copy of them.
        const SurfacePtr part(SDL_CreateRGBSurfaceWithFormatFrom(
            static_cast<Uint8*>(pixels->pixels) +
                static_cast<std::ptrdiff_t>(data->visible.y) * pixels->pitch +
                static_cast<std::ptrdiff_t>(data->visible.x) * 4,
            data->visible.w, data->visible.h, 32, pixels->pitch, SDL_PIXELFORMAT_ARGB8888));
        data->texture = Texture(part ? SDL_CreateTextureFromSurface(screen.renderer, part.get()) : nullptr);
    } else {
        data->texture = Texture(
            SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1));
    }
    if (!data->texture) {
        return Refused(path, std::string("cannot be made a texture (") + SDL_GetError() + ")");
    }
    return Image(std::move(data));
}

void BeginFrame(Argb colour) {
    if (!CanDraw()) {
        return;
    }
    backend::FrameBegins();
    SDL_RenderSetClipRect(screen.renderer, nullptr);
    // The clear waits for the first drawing, which may cover most of the frame itself.
    screen.clearPending = true;
    screen.clearColour = colour;
}

void ClearWhatIsNotCovered(const SDL_Rect* covered) {
    if (!screen.clearPending) {
        return;
    }
    screen.clearPending = false;
    const Argb c = screen.clearColour;
    SDL_SetRenderDrawBlendMode(screen.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(screen.renderer, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF);
    const SDL_Rect all{0, 0, screen.width, screen.height};
    SDL_Rect inside;
    if (covered == nullptr || !SDL_IntersectRect(covered, &all, &inside)) {
        SDL_RenderClear(screen.renderer);
        return;
    }
    // The bands above, below, left and right of what the drawing covers.
    const SDL_Rect bands[4] = {{0, 0, all.w, inside.y},
                               {0, inside.y + inside.h, all.w, all.h - inside.y - inside.h},
                               {0, inside.y, inside.x, inside.h},
                               {inside.x + inside.w, inside.y, all.w - inside.x - inside.w, inside.h}};
    for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0) {
            SDL_RenderFillRect(screen.renderer, &band);
        }
    }
}

void DrawImage(const Image& image, Vector2 position, Argb tint) {
    if (!CanDraw() || image.Empty()) {
        return;
    }
    const Image::Data& d = *image.data();
    // An opaque image drawn without a see-through tint needs no blending: a straight copy, which
    // also covers its whole box.
    const bool blend = !(d.opaque && (tint >> 24) == 0xFF);
    const SDL_FRect target{position.x + static_cast<float>(d.visible.x),
                           position.y + static_cast<float>(d.visible.y), static_cast<float>(d.visible.w),
                           static_cast<float>(d.visible.h)};
    const SDL_Rect box{static_cast<int>(target.x), static_cast<int>(target.y), d.visible.w, d.visible.h};
    const bool whole =
        !blend && target.x == static_cast<float>(box.x) && target.y == static_cast<float>(box.y);
    ClearWhatIsNotCovered(whole ? &box : nullptr);
    if (d.visible.w == 0) {
        return;
    }
    SetColour(d.texture.get(), tint, blend);
    SDL_RenderCopyF(screen.renderer, d.texture.get(), nullptr, &target);
}

}  // namespace platform

int headless::LiveImages() {
    return platform::liveImages;
}
