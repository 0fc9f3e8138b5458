// Fitting the game's picture to a window of any size: drawn apart at the game's own size, then
// scaled to fit between black bars, and clicks mapped back to game pixels.
#include <algorithm>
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

// Where the picture lands in a drawable of that size, by the one rule the settings screen tells
// (ScaleFor): the largest factor that fits, on either renderer; by nearest pixels in software, whose
// smooth stretch costs several times a sharp one.
platform::PictureScale ScaleNow(int drawableWidth, int drawableHeight) {
    return platform::ScaleFor(drawableWidth, drawableHeight, platform::screen.width, platform::screen.height,
                              integerScaling, softwareScaling);
}

SDL_Rect Letterbox(int drawableWidth, int drawableHeight) {
    const platform::PictureScale scale = ScaleNow(drawableWidth, drawableHeight);
    return SDL_Rect{scale.x, scale.y, scale.width, scale.height};
}

// Between whole multiples the software renderer's stretch of a part of the picture picks its own
// nearest pixels, which need not be those the whole picture's stretch picks: a part scaled again
// alone would show seams where it meets what was scaled before. So the picture is scaled in tiles
// of fixed place, each always to the same box of the window, whole frames and changed parts alike.
constexpr int kTileWidth = 128;
constexpr int kTileRows = 25;  // the changed parts' bands (window_shown_frame.cpp)

// Where the game's column (or row) edge lands in the window: the box of a tile runs from its
// first edge's place to its last's.
int EdgeAt(int edge, int origin, int shownSize, int pictureSize) {
    return origin + static_cast<int>(static_cast<long long>(edge) * shownSize / pictureSize);
}

// The tiles that cover part, each to its box of the window.
void CopyTiles(const SDL_Rect& part) {
    const int w = platform::screen.width;
    const int h = platform::screen.height;
    const int firstColumn = part.x / kTileWidth * kTileWidth;
    const int firstRow = part.y / kTileRows * kTileRows;
    for (int top = firstRow; top < part.y + part.h; top += kTileRows) {
        const int bottom = std::min(h, top + kTileRows);
        const int y0 = EdgeAt(top, shownAt.y, shownAt.h, h);
        const int y1 = EdgeAt(bottom, shownAt.y, shownAt.h, h);
        for (int left = firstColumn; left < part.x + part.w; left += kTileWidth) {
            const int right = std::min(w, left + kTileWidth);
            const int x0 = EdgeAt(left, shownAt.x, shownAt.w, w);
            const int x1 = EdgeAt(right, shownAt.x, shownAt.w, w);
            const SDL_Rect from{left, top, right - left, bottom - top};
            const SDL_Rect to{x0, y0, x1 - x0, y1 - y0};
            if (to.w > 0 && to.h > 0) {
                SDL_RenderCopy(platform::screen.renderer, platform::screen.frameTarget, &from, &to);
            }
        }
    }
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
        // Sharp by nearest pixels at whole multiples of the game's size and in software, smooth on a
        // GPU in between; black bars around. On a GPU, whose buffers come undefined, all of it every
        // frame; in software only the bars after a change and the parts of the picture that changed.
        const bool whole = shownAt.w % screen.width == 0 && shownAt.h % screen.height == 0;
        const bool kept = WindowKeepsFrame();
        const std::vector<SDL_Rect> parts =
            softwareScaling ? ChangedParts(kept) : std::vector<SDL_Rect>{{0, 0, screen.width, screen.height}};
        SDL_SetRenderTarget(screen.renderer, nullptr);
        if (!kept) {
            FillBars();
        }
        SDL_SetTextureScaleMode(screen.frameTarget,
                                whole || softwareScaling ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(screen.frameTarget, SDL_BLENDMODE_NONE);
        if (whole) {
            const int sx = shownAt.w / screen.width;
            const int sy = shownAt.h / screen.height;
            for (const SDL_Rect& part : parts) {
                const SDL_Rect to{shownAt.x + part.x * sx, shownAt.y + part.y * sy, part.w * sx, part.h * sy};
                SDL_RenderCopy(screen.renderer, screen.frameTarget, &part, &to);
            }
        } else if (softwareScaling) {
            for (const SDL_Rect& part : parts) {
                CopyTiles(part);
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
    ++screen.pictureNumber;  // the picture may take another size
}

PictureScale ScalingNow() {
    if (screen.renderer == nullptr) {
        return ScaleNow(screen.width, screen.height);
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(screen.renderer, &w, &h);
    SDL_RendererInfo info;
    const bool software =
        SDL_GetRendererInfo(screen.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return ScaleFor(w, h, screen.width, screen.height, integerScaling, software);
}

}  // namespace platform
