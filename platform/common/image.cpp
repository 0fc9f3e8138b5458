// Images from PNG files, and drawing them into a frame.
#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "platform/common/backend.h"
#include "platform/common/image_data.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/png_header.h"

namespace platform {

int liveImages = 0;
std::uint64_t nextImageSerial = 1;
constinit Image::Data* newestImage = nullptr;

namespace {

// One line on standard error naming the file and why it will draw nothing.
Image Refused(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "driftle: warning: the image %s %s; it is not drawn\n", path.c_str(), why.c_str());
    return Image();
}

const Uint32* Row(const SDL_Surface* argb, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                           static_cast<std::ptrdiff_t>(y) * argb->pitch);
}

bool Shows(Uint32 pixel) {
    return (pixel >> 24) != 0;
}

// Whether any pixel of the row shows: one pass the compiler can do many pixels at a time.
bool RowShows(const Uint32* row, int width) {
    Uint32 any = 0;
    for (int x = 0; x < width; ++x) {
        any |= row[x];
    }
    return Shows(any);
}

bool IsOpaque(const SDL_Surface* argb, const SDL_Rect& box) {
    for (int y = box.y; y < box.y + box.h; ++y) {
        const Uint32* row = Row(argb, y) + box.x;
        Uint32 all = 0xFFFFFFFFu;
        for (int x = 0; x < box.w; ++x) {
            all &= row[x];
        }
        if ((all >> 24) != 0xFF) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The smallest box holding every pixel that shows; empty for an image that is all transparent. The
// rows above and below it are passed over whole, and in the rows between only what lies outside the
// box found so far is looked at: a full-window picture costs a few pixels a row.
SDL_Rect VisibleBox(const SDL_Surface* argb) {
    int top = 0;
    while (top < argb->h && !RowShows(Row(argb, top), argb->w)) {
        ++top;
    }
    if (top == argb->h) {
        return SDL_Rect{0, 0, 0, 0};
    }
    int bottom = argb->h;
    while (!RowShows(Row(argb, bottom - 1), argb->w)) {
        --bottom;
    }
    int left = argb->w;
    int right = 0;
    for (int y = top; y < bottom; ++y) {
        const Uint32* row = Row(argb, y);
        for (int x = 0; x < left; ++x) {
            if (Shows(row[x])) {
                left = x;
                break;
            }
        }
        for (int x = argb->w; x > right; --x) {
            if (Shows(row[x - 1])) {
                right = x;
                break;
            }
        }
    }
    return SDL_Rect{left, top, right - left, bottom - top};
}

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
bool Image::PixelsHeld() const {
    return data_ && data_->texture && data_->Usable();
}
int Image::Width() const {
    return data_ ? data_->width : 0;
}
int Image::Height() const {
    return data_ ? data_->height : 0;
}
Rect Image::Shown() const {
    if (!data_) {
        return Rect{};
    }
    const SDL_Rect& box = data_->visible;
    return Rect{box.x, box.y, box.x + box.w, box.y + box.h};
}
std::uint64_t Image::Serial() const {
    return data_ ? data_->serial : 0;
}

namespace {

// An RGBA file decodes to ABGR8888: red and blue swapped where they lie make it ARGB8888 without a
// second surface of its size, and a view labels it so.
SurfacePtr ArgbInPlace(SDL_Surface* decoded) {
    if (decoded->format->format != SDL_PIXELFORMAT_ABGR8888 || SDL_MUSTLOCK(decoded)) {
        return nullptr;
    }
    SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(decoded->pixels, decoded->w, decoded->h, 32,
                                                       decoded->pitch, SDL_PIXELFORMAT_ARGB8888));
    if (!view) {
        return nullptr;  // the pixels are left as they were, for a converted copy
    }
    for (int y = 0; y < decoded->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(decoded->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * decoded->pitch);
        for (int x = 0; x < decoded->w; ++x) {
            const Uint32 p = row[x];
            row[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
    }
    return view;
}

}  // namespace

DecodedPng DecodePng(const std::string& path, std::size_t limit, std::string& error, PngHeader* header) {
    // Every check comes before the decoder sees a byte: a lying header costs nothing.
    DecodedPng pixels;
    std::string bytes;
    if (!ReadRegularFile(path, limit + 1, bytes, error)) {
        return pixels;
    }
    if (bytes.size() > limit) {
        error = "is larger than any image file of the game";
        return pixels;
    }
    PngHeader checked;
    error = PngProblem(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), checked);
    if (header != nullptr) {
        *header = checked;
    }
    if (!error.empty()) {
        return pixels;
    }
    const RWopsPtr source(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    pixels.decoded.reset(source ? IMG_LoadPNG_RW(source.get()) : nullptr);
    if (pixels.decoded) {
        pixels.argb = ArgbInPlace(pixels.decoded.get());
        if (!pixels.argb) {
            pixels.argb.reset(SDL_ConvertSurfaceFormat(pixels.decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            pixels.decoded.reset();
        }
    }
    if (!pixels) {
        error = std::string("cannot be decoded (") + IMG_GetError() + ")";
    }
    return pixels;
}

namespace {

// Decodes the image's file into its texture, with its size and the part of it that shows. False,
// with why in error, when it cannot.
bool MakePixels(Image::Data& data, std::string& error) {
    PngHeader header;
    const DecodedPng pixels = DecodePng(data.path, MAX_IMAGE_FILE_BYTES, error, &header);
    if (!pixels) {
        return false;
    }
    // A file cut down to what shows (tools/make_assets.py cuts the game's own) draws as the whole
    // picture it was cut from would: it is that picture's size, its pixels at their place on it.
    data.width = static_cast<int>(header.canvasWidth);
    data.height = static_cast<int>(header.canvasHeight);
    data.generation = screen.generation;
    // Only the part that shows is kept: a full-window button costs what its face costs.
    const SDL_Rect box = VisibleBox(pixels.get());
    data.opaque = IsOpaque(pixels.get(), box);
    if (box.w > 0) {
        data.visible = SDL_Rect{box.x + static_cast<int>(header.offsetX),
                                box.y + static_cast<int>(header.offsetY), box.w, box.h};
        // A view into the decoded pixels, not a copy of them.
        const SurfacePtr part(SDL_CreateRGBSurfaceWithFormatFrom(
            static_cast<Uint8*>(pixels->pixels) + static_cast<std::ptrdiff_t>(box.y) * pixels->pitch +
                static_cast<std::ptrdiff_t>(box.x) * 4,
            box.w, box.h, 32, pixels->pitch, SDL_PIXELFORMAT_ARGB8888));
        data.texture = Texture(part ? SDL_CreateTextureFromSurface(screen.renderer, part.get()) : nullptr);
    } else {
        data.visible = SDL_Rect{};
        data.texture = Texture(
            SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1));
    }
    if (!data.texture) {
        error = std::string("cannot be made a texture (") + SDL_GetError() + ")";
        return false;
    }
    return true;
}

}  // namespace

Image LoadImage(const std::string& path) {
    if (screen.renderer == nullptr) {
        return Image();
    }
    auto data = std::make_unique<Image::Data>();
    data->path = path;
    if (std::string error; !MakePixels(*data, error)) {
        return Refused(path, error);
    }
    return Image(std::move(data));
}

void SparePixels(const Image& image) {
    Image::Data* const d = image.data();
    if (d != nullptr && d->texture && d->generation == screen.generation) {
        d->texture = Texture();
        d->spared = true;
    }
}

void RestorePixels(const Image& image) {
    Image::Data* const d = image.data();
    if (d == nullptr || !d->spared || d->generation != screen.generation || screen.renderer == nullptr) {
        return;
    }
    d->spared = false;
    if (std::string error; !MakePixels(*d, error)) {
        Refused(d->path, error);
    }
}

// From the files again, not from the old renderer's textures, which many renderers cannot read
// back: the game's two dozen files decode in about 10 ms, within the pass the renderer changes in.
// A file that went bad meanwhile leaves its image drawing nothing, as one refused at first does.
void LoadImagesAgain(std::uint32_t generation) {
    for (Image::Data* d = newestImage; d != nullptr; d = d->older) {
        if (d->generation != generation || (!d->texture && !d->spared)) {
            continue;  // of an earlier renderer: left over, it draws nothing
        }
        d->turned = TurnedCopies();
        d->serial = nextImageSerial++;  // drawn before by the old renderer only
        if (d->spared) {
            d->generation = screen.generation;  // made for the new renderer when next drawn
            continue;
        }
        if (std::string error; !MakePixels(*d, error)) {
            d->texture = Texture();
            std::fprintf(stderr, "driftle: warning: the image %s %s; it is no longer drawn\n",
                         d->path.c_str(), error.c_str());
        }
    }
}

void BeginFrame(Argb colour) {
    if (!CanDraw()) {
        return;
    }
    backend::FrameBegins();
    screen.frameBegun = true;
    ++screen.framesBegun;
    screen.clipped = false;
    SDL_RenderSetClipRect(screen.renderer, nullptr);
    // The clear waits for the first drawing, which may cover most of the frame itself.
    screen.clearPending = true;
    screen.clearColour = colour;
}

void ClipFrame(std::optional<Rect> box) {
    screen.clipped = box.has_value();
    if (box) {
        screen.clip = SDL_Rect{box->left, box->top, std::max(0, box->right - box->left),
                               std::max(0, box->bottom - box->top)};
    }
    if (CanDraw()) {
        ApplyClip();
    }
}

namespace {

// The whole frame but covered, cleared to the frame's colour, past any clip.
void Clear(const SDL_Rect* covered) {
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

}  // namespace

void ClearWhatIsNotCovered(const SDL_Rect* covered) {
    if (!screen.clearPending) {
        return;
    }
    screen.clearPending = false;
    if (!screen.clipped) {
        Clear(covered);
        return;
    }
    // A clipped drawing covers only what of its box the clip leaves it.
    SDL_RenderSetClipRect(screen.renderer, nullptr);
    Clear(nullptr);
    ApplyClip();
}

void DrawImage(const Image& image, Vector2 position, Argb tint) {
    if (!CanDraw() || image.Empty()) {
        return;
    }
    RestorePixels(image);
    const Image::Data& d = *image.data();
    if (!d.texture) {
        ClearWhatIsNotCovered(nullptr);
        return;  // its file could not be read again
    }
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
