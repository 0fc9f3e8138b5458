// Images from PNG files, and drawing them into a frame.
#include <SDL_image.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/png_header.h"

namespace platform {

namespace {

int liveImages = 0;

// One line on standard error naming the file and why it will draw nothing.
Image Refused(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "driftle: warning: the image %s %s; it is not drawn\n", path.c_str(), why.c_str());
    return Image();
}

bool IsOpaque(const SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

struct Image::Data {
    SDL_Texture* texture = nullptr;
    std::uint32_t generation = screen.generation;
    int width = 0;
    int height = 0;
    bool opaque = false;  // no pixel lets anything through: blending it changes nothing
    std::string path;     // a copy loads the image again from here

    Data() { ++liveImages; }
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data() {
        FreeTexture(texture, generation);
        --liveImages;
    }
    bool Usable() const { return texture != nullptr && generation == screen.generation; }
};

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

Image LoadImage(const std::string& path) {
    if (screen.renderer == nullptr) {
        return Image();
    }
    // Every check comes before the decoder sees a byte: a lying header costs nothing.
    std::string bytes;
    std::string error;
    if (!ReadRegularFile(path, MAX_IMAGE_FILE_BYTES + 1, bytes, error)) {
        return Refused(path, error);
    }
    if (bytes.size() > MAX_IMAGE_FILE_BYTES) {
        return Refused(path, "is larger than any image file of the game");
    }
    PngHeader header;
    const std::string problem =
        PngProblem(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), header);
    if (!problem.empty()) {
        return Refused(path, problem);
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = source != nullptr ? IMG_LoadPNG_RW(source) : nullptr;
    SDL_RWclose(source);
    SDL_Surface* pixels =
        loaded != nullptr ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (pixels == nullptr) {
        return Refused(path, std::string("cannot be decoded (") + IMG_GetError() + ")");
    }
    auto data = std::make_unique<Image::Data>();
    data->path = path;
    data->width = pixels->w;
    data->height = pixels->h;
    data->opaque = IsOpaque(pixels);
    data->texture = SDL_CreateTextureFromSurface(screen.renderer, pixels);
    SDL_FreeSurface(pixels);
    if (data->texture == nullptr) {
        return Refused(path, std::string("cannot be made a texture (") + SDL_GetError() + ")");
    }
    return Image(std::move(data));
}

void BeginFrame(Argb colour) {
    if (!CanDraw()) {
        return;
    }
    SDL_RenderSetClipRect(screen.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(screen.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(screen.renderer, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF,
                           (colour >> 24) & 0xFF);
    SDL_RenderClear(screen.renderer);
}

void DrawImage(const Image& image, Vector3 position, Argb tint) {
    if (!CanDraw() || image.Empty()) {
        return;
    }
    const Image::Data& d = *image.data();
    // An opaque image drawn without a see-through tint needs no blending: a straight copy.
    SetColour(d.texture, tint, !(d.opaque && (tint >> 24) == 0xFF));
    const SDL_Rect source{0, 0, d.width, d.height};
    const SDL_FRect target{position.x, position.y, static_cast<float>(d.width), static_cast<float>(d.height)};
    SDL_RenderCopyF(screen.renderer, d.texture, &source, &target);
}

void DrawImageTurned(const Image& image, Vector3 centre, float angle) {
    if (!CanDraw() || image.Empty()) {
        return;
    }
    const Image::Data& d = *image.data();
    const float w = static_cast<float>(d.width);
    const float h = static_cast<float>(d.height);
    const Vector2 middle(w / 2.0f, h / 2.0f);
    const Matrix4 turn = TurnAbout(middle, angle, Vector2(centre.x - middle.x, centre.y - middle.y));
    // The four corners through the transform, as two textured triangles.
    SetColour(d.texture, WHITE, true);
    const float corners[4][4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {w, h, 1, 1}, {0, h, 0, 1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = Apply(turn, Vector2(corners[i][0], corners[i][1]));
        vertices[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, SDL_Color{255, 255, 255, 255},
                                 SDL_FPoint{corners[i][2], corners[i][3]}};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(screen.renderer, d.texture, vertices, 4, indices, 6);
}

}  // namespace platform

int headless::LiveImages() {
    return platform::liveImages;
}
