// Fitting the game's picture to a window of any size: drawn apart at the game's own size, then
// scaled to fit between black bars, and clicks mapped back to game pixels.
#include <algorithm>
#include <cmath>

#include "platform/window_backend.h"

namespace {

bool integerScaling = false;    // only whole multiples of the game's size, where one fits
platform::Texture scaledFrame;  // the game's picture, when the window is not of its size
SDL_Rect shownAt{};             // where that picture lands in the window, in drawable pixels

// The largest rectangle of the game's proportions that fits the drawable, centred: black bars
// fill the rest. With integer scaling, the largest whole multiple; a drawable smaller than the
// game's size still gets the picture shrunk to fit, as no whole multiple does.
SDL_Rect Letterbox(int drawableWidth, int drawableHeight) {
    double scale = std::min(static_cast<double>(drawableWidth) / platform::screen.width,
                            static_cast<double>(drawableHeight) / platform::screen.height);
    if (integerScaling && scale >= 1.0) {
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

void PresentFrame() {
    if (screen.frameTarget != nullptr) {
        // Sharp at whole multiples of the game's size, smooth in between; black bars around.
        SDL_SetRenderTarget(screen.renderer, nullptr);
        SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
        SDL_RenderClear(screen.renderer);
        const bool whole = shownAt.w % screen.width == 0 && shownAt.h % screen.height == 0;
        SDL_SetTextureScaleMode(screen.frameTarget, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(screen.frameTarget, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(screen.renderer, screen.frameTarget, nullptr, &shownAt);
    }
    SDL_RenderPresent(screen.renderer);
}

}  // namespace platform::windowed

namespace platform::backend {

void FrameBegins() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(screen.renderer, &w, &h);
    // A window of the game's own size is drawn straight into; any other gets the picture scaled.
    if (w == screen.width && h == screen.height) {
        screen.frameTarget = nullptr;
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
