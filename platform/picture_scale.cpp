#include "platform/picture_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/translate.h"

namespace platform {

std::string FactorText(double factor) {
    const double hundredths = std::floor(factor * 100.0 + 1e-9);
    char text[32];
    if (std::fmod(hundredths, 100.0) == 0.0) {
        std::snprintf(text, sizeof text, "%.0f\u00d7", hundredths / 100.0);
    } else {
        std::snprintf(text, sizeof text, "%.2f\u00d7", hundredths / 100.0);
    }
    return text;
}

PictureScale ScaleFor(int drawableWidth, int drawableHeight, int pictureWidth, int pictureHeight,
                      bool wholeOnly, bool software) {
    PictureScale scale;
    if (pictureWidth <= 0 || pictureHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) {
        scale.whole = true;
        scale.said = FactorText(1.0);
        return scale;
    }
    const double fit = std::min(static_cast<double>(drawableWidth) / pictureWidth,
                                static_cast<double>(drawableHeight) / pictureHeight);
    const char* why = nullptr;
    if (drawableWidth == pictureWidth && drawableHeight == pictureHeight) {
        scale.factor = 1.0;
        why = Tr("the game's own size");
    } else if (fit < 1.0) {
        scale.factor = fit;
        why = Tr("the window is smaller than the picture");
    } else if (wholeOnly && fit >= 2.0) {
        scale.factor = std::floor(fit);
        why = Tr("whole multiples only");
    } else {
        scale.factor = fit;
        why = wholeOnly ? Tr("no whole multiple fits") : Tr("the largest that fits");
    }
    // Sizes of whole pixels, never past the drawable: the factor's own rounding may not add a row.
    scale.width = std::min(drawableWidth, static_cast<int>(std::lround(pictureWidth * scale.factor)));
    scale.height = std::min(drawableHeight, static_cast<int>(std::lround(pictureHeight * scale.factor)));
    scale.x = (drawableWidth - scale.width) / 2;
    scale.y = (drawableHeight - scale.height) / 2;
    scale.whole = scale.width % pictureWidth == 0 && scale.height % pictureHeight == 0 &&
                  scale.width / pictureWidth == scale.height / pictureHeight;
    scale.smooth = !scale.whole && !software;
    scale.said = FactorText(scale.factor) + (scale.smooth ? std::string(", ") + Tr("smoothed") : "") + " (" +
                 why + ")";
    return scale;
}

}  // namespace platform
