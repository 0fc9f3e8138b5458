// Fitting the game's picture to a window of any size: drawn apart at the game's own size, then
// scaled to fit between black bars, and clicks mapped back to game pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/desktop/window_backend.h"

namespace {

bool integerScaling = false;    // only whole multiples of the game's size, where one fits
platform::Texture scaledFrame;  // the game's picture, when the window is not of its size
SDL_Rect shownAt{};             // where that picture lands in the window, in drawable pixels
bool softwareScaling = false;   // the renderer is SDL's software one
int outputWidth = 0;            // the drawable's, as the frame began
int outputHeight = 0;
// The renderer, the drawable's size and the picture's place as the last scaled frame was shown:
// the software renderer keeps what it drew between frames, so while these stay the same (and the
// window was not resized or exposed meanwhile) the bars need no filling, and only what changed in
// the picture needs scaling again.
struct BarsDrawn {
    std::uint32_t generation = 0;
    int width = 0;
    int height = 0;
    SDL_Rect at{};
};
BarsDrawn barsDrawn;

// The largest rectangle of the game's proportions that fits the drawable, centred: black bars
// fill the rest. With integer scaling, and always on the software renderer, the largest whole
// multiple: a software stretch costs by the pixels it makes, and a smooth one several times a sharp
// one (at 3840x2160 more than a pass, where twice the game's size by nearest pixels takes a third).
// A drawable smaller than the game's size still gets the picture shrunk to fit, as no whole
// multiple does.
SDL_Rect Letterbox(int drawableWidth, int drawableHeight) {
    double scale = std::min(static_cast<double>(drawableWidth) / platform::screen.width,
                            static_cast<double>(drawableHeight) / platform::screen.height);
    if ((integerScaling || softwareScaling) && scale >= 1.0) {
        scale = std::floor(scale);
    }
    const int w = static_cast<int>(std::lround(platform::screen.width * scale));
    const int h = static_cast<int>(std::lround(platform::screen.height * scale));
    return SDL_Rect{(drawableWidth - w) / 2, (drawableHeight - h) / 2, w, h};
}

int ClientCoordinate(Sint32 v) {
    return v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v);
}

}  // namespace

namespace platform::windowed {

// A click in window points as a game pixel; false on the bars around a scaled picture.
bool GamePixel(Sint32 x, Sint32 y, int& gameX, int& gameY) {
    if (screen.frameTarget == nullptr) {
        gameX = ClientCoordinate(x);
        gameY = ClientCoordinate(y);
        return true;
    }
    int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(Window(), &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(screen.renderer, &drawableWidth, &drawableHeight);
    const double px = static_cast<double>(x) * drawableWidth / std::max(windowWidth, 1);
    const double py = static_cast<double>(y) * drawableHeight / std::max(windowHeight, 1);
    const double gx = (px - shownAt.x) * screen.width / std::max(shownAt.w, 1);
    const double gy = (py - shownAt.y) * screen.height / std::max(shownAt.h, 1);
    if (gx < 0 || gy < 0 || gx >= screen.width || gy >= screen.height) {
        return false;
    }
    gameX = static_cast<int>(gx);
    gameY = static_cast<int>(gy);
    return true;
}

void ForgetScaledFrame() {
    scaledFrame = Texture();
    screen.frameTarget = nullptr;
}

void ForgetShownFrame() {
    barsDrawn = BarsDrawn{};
}

// Whether the window holds the last scaled frame where this one goes; from now on it does.
bool WindowKeepsFrame() {
    const BarsDrawn now{screen.generation, outputWidth, outputHeight, shownAt};
    const bool kept = softwareScaling && now.generation == barsDrawn.generation &&
                      now.width == barsDrawn.width && now.height == barsDrawn.height &&
                      SDL_RectEquals(&now.at, &barsDrawn.at);
    barsDrawn = now;
    return kept;
}

// The black bars around the picture.
void FillBars() {
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(screen.renderer, SDL_BLENDMODE_NONE);
    const SDL_Rect bars[4] = {
        {0, 0, outputWidth, shownAt.y},
        {0, shownAt.y + shownAt.h, outputWidth, outputHeight - shownAt.y - shownAt.h},
        {0, shownAt.y, shownAt.x, shownAt.h},
        {shownAt.x + shownAt.w, shownAt.y, outputWidth - shownAt.x - shownAt.w, shownAt.h}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_RenderFillRect(screen.renderer, &bar);
        }
    }
}

void PresentFrame() {
    if (screen.frameTarget != nullptr) {
        // Sharp at whole multiples of the game's size, smooth in between; black bars around. On a
        // GPU, whose buffers come undefined, all of it every frame; in software, at a whole
        // multiple, only the bars after a change and the parts of the picture that changed.
        const bool whole = shownAt.w % screen.width == 0 && shownAt.h % screen.height == 0;
        const bool kept = WindowKeepsFrame();
        const std::vector<SDL_Rect> parts = softwareScaling && whole
                                                ? ChangedParts(kept)
                                                : std::vector<SDL_Rect>{{0, 0, screen.width, screen.height}};
        SDL_SetRenderTarget(screen.renderer, nullptr);
        if (!kept) {
            FillBars();
        }
        SDL_SetTextureScaleMode(screen.frameTarget, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(screen.frameTarget, SDL_BLENDMODE_NONE);
        if (whole) {
            const int sx = shownAt.w / screen.width;
            const int sy = shownAt.h / screen.height;
            for (const SDL_Rect& part : parts) {
                const SDL_Rect to{shownAt.x + part.x * sx, shownAt.y + part.y * sy, part.w * sx, part.h * sy};
                SDL_RenderCopy(screen.renderer, screen.frameTarget, &part, &to);
            }
        } else {
            SDL_RenderCopy(screen.renderer, screen.frameTarget, nullptr, &shownAt);
        }
    }
    SDL_RenderPresent(screen.renderer);
}

}  // namespace platform::windowed

namespace platform::backend {

void FrameBegins() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(screen.renderer, &w, &h);
    outputWidth = w;
    outputHeight = h;
    SDL_RendererInfo info;
    softwareScaling =
        SDL_GetRendererInfo(screen.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A window of the game's own size is drawn straight into; any other gets the picture scaled.
    if (w == screen.width && h == screen.height) {
        screen.frameTarget = nullptr;
        windowed::ForgetShownFrame();  // the next scaled frame is shown whole
    } else {
        if (!scaledFrame) {
            scaledFrame = Texture(SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                    SDL_TEXTUREACCESS_TARGET, screen.width, screen.height));
        }
        screen.frameTarget = scaledFrame.get();
        shownAt = Letterbox(w, h);
    }
    SDL_SetRenderTarget(screen.renderer, screen.frameTarget);
}

}  // namespace platform::backend

namespace platform {

void SetIntegerScaling(bool on) {
    integerScaling = on;
}

}  // namespace platform
