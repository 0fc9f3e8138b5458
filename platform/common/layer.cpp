// Layers: pictures of the frame's size drawn into now and then and copied into every frame.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/common/backend.h"
#include "platform/headless/headless.h"

namespace platform {

struct Layer::Data {
    Texture texture;
    std::uint32_t generation = 0;   // the renderer's it was drawn with
    std::uint32_t targetsLost = 0;  // the screen's count when it was drawn
    int width = 0;
    int height = 0;
    Argb colour = 0;     // what it was cleared to, the frame's own colour then
    bool drawn = false;  // holds a whole picture: begun and ended
};

bool layersRefused = false;

namespace {

// While a layer is drawn into: the frame's own target and its clear, to go back to.
struct Drawing {
    bool active = false;
    bool inFrame = false;  // drawn into the frame itself, and copied into the layer as it ends
    Layer::Data* layer = nullptr;
    SDL_Texture* frameTarget = nullptr;
    bool frameClearPending = false;
    Argb frameClearColour = 0;
    bool frameClipped = false;
    SDL_Rect frameClip{};
};
Drawing drawing;
// The renderer that could not read its frame back, whose layers are drawn apart from then on.
std::uint32_t unreadableGeneration = 0;

bool Matches(const Layer::Data& d) {
    return d.texture && d.generation == screen.generation && d.width == screen.width &&
           d.height == screen.height;
}

// Drawing goes into the layer's texture; its clear waits for the first drawing, as a frame's does.
bool Enter(Layer::Data& d, bool clear) {
    SDL_Texture* const frame = SDL_GetRenderTarget(screen.renderer);
    if (SDL_SetRenderTarget(screen.renderer, d.texture.get()) != 0) {
        return false;
    }
    drawing =
        Drawing{true, false, &d, frame, screen.clearPending, screen.clearColour, screen.clipped, screen.clip};
    screen.clipped = false;
    SDL_RenderSetClipRect(screen.renderer, nullptr);
    screen.clearPending = clear;
    d.drawn = false;
    return true;
}

// A texture of the frame's size for the layer, unless it has one for this renderer already.
bool MakeTexture(Layer::Data& d) {
    if (Matches(d)) {
        return true;
    }
    d.texture = Texture(SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          screen.width, screen.height));
    d.generation = screen.generation;
    d.width = screen.width;
    d.height = screen.height;
    if (!d.texture) {
        return false;
    }
    // Copied over the frame as it is, alpha and all: it stands for the frame's first drawings.
    SDL_SetTextureBlendMode(d.texture.get(), SDL_BLENDMODE_NONE);
    return true;
}

// The frame as drawn so far, into the layer's texture, a band of rows at a time: no second picture
// of the frame's size is ever held for the copy.
bool CopyFrameInto(Layer::Data& d) {
    if (!MakeTexture(d)) {
        return false;
    }
    constexpr int kBandRows = 16;
    std::vector<Uint32> band(static_cast<std::size_t>(screen.width) * kBandRows);
    for (int top = 0; top < screen.height; top += kBandRows) {
        const SDL_Rect rows{0, top, screen.width, std::min(kBandRows, screen.height - top)};
        if (SDL_RenderReadPixels(screen.renderer, &rows, SDL_PIXELFORMAT_ARGB8888, band.data(),
                                 screen.width * 4) != 0 ||
            SDL_UpdateTexture(d.texture.get(), &rows, band.data(), screen.width * 4) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

Layer::Layer() = default;
Layer::Layer(Layer&& other) noexcept = default;
Layer& Layer::operator=(Layer&& other) noexcept = default;
Layer::~Layer() = default;

bool Layer::Ready() const {
    return data_ && data_->drawn && Matches(*data_) && data_->targetsLost == screen.targetsLost &&
           data_->colour == screen.clearColour;
}

bool BeginLayer(Layer& layer) {
    if (!layer.data_) {
        layer.data_ = std::make_unique<Layer::Data>();
    }
    Layer::Data& d = *layer.data_;
    d.drawn = false;  // what it held is given up, even when it cannot be drawn into now
    if (!CanDraw() || drawing.active || layersRefused) {
        return false;
    }
    if (!MakeTexture(d)) {
        return false;
    }
    d.colour = screen.clearColour;
    d.targetsLost = screen.targetsLost;
    return Enter(d, true);
}

bool BeginLayerInFrame(Layer& layer) {
    // The frame must be as it was begun, every pixel to be drawn from here.
    if (!CanDraw() || drawing.active || layersRefused || !screen.frameBegun || !screen.clearPending ||
        screen.clipped || unreadableGeneration == screen.generation) {
        return BeginLayer(layer);
    }
    if (!layer.data_) {
        layer.data_ = std::make_unique<Layer::Data>();
    }
    Layer::Data& d = *layer.data_;
    d.drawn = false;
    d.colour = screen.clearColour;
    d.targetsLost = screen.targetsLost;
    drawing = Drawing{};
    drawing.active = true;
    drawing.inFrame = true;
    drawing.layer = &d;
    return true;
}

bool ResumeLayer(Layer& layer) {
    if (!CanDraw() || drawing.active || !layer.Ready()) {
        return false;
    }
    return Enter(*layer.data_, false);
}

void EndLayer() {
    if (!drawing.active) {
        return;
    }
    ClearWhatIsNotCovered(nullptr);  // a layer nothing was drawn into is still cleared
    if (drawing.inFrame) {
        Layer::Data& d = *drawing.layer;
        drawing = Drawing{};
        d.drawn = CopyFrameInto(d);
        if (!d.drawn) {
            unreadableGeneration = screen.generation;  // the frame shows it all the same
        }
        return;
    }
    drawing.layer->drawn = true;
    SDL_SetRenderTarget(screen.renderer, drawing.frameTarget);
    screen.clearPending = drawing.frameClearPending;
    screen.clearColour = drawing.frameClearColour;
    screen.clipped = drawing.frameClipped;
    screen.clip = drawing.frameClip;
    ApplyClip();
    drawing = Drawing{};
}

void DrawLayer(const Layer& layer) {
    if (!CanDraw() || !layer.Ready()) {
        return;
    }
    const SDL_Rect all{0, 0, screen.width, screen.height};
    ClearWhatIsNotCovered(&all);
    SDL_RenderCopy(screen.renderer, layer.data_->texture.get(), nullptr, nullptr);
}

}  // namespace platform

void headless::RefuseLayers(bool refuse) {
    platform::layersRefused = refuse;
}
