// How large the game's picture is shown in a drawable of some size, and why: the one rule the
// window's scaling follows and the settings screen tells.
#pragma once

#include <string>

namespace platform {

// The picture's size and place in the drawable, and how its pixels are made.
struct PictureScale {
    double factor = 1.0;  // the picture's pixels to the drawable's, the same across and down
    int x = 0;            // where the scaled picture lands, centred between black bars
    int y = 0;
    int width = 0;
    int height = 0;
    bool whole = false;   // a whole multiple (1 among them): every game pixel a square of pixels
    bool smooth = false;  // blended between pixels (a GPU's stretch between whole multiples)
    std::string said;     // "1.23× (no whole multiple fits)", in the player's language
};

// The picture, pictureWidth by pictureHeight, in a drawable of drawableWidth by drawableHeight: the
// largest factor that fits, whole or not. wholeOnly asks for whole multiples of 2 or more, where one
// fits; below twice the picture's size none does, and the largest factor is taken all the same, as
// showing the game at its own size between wide bars leaves much of the screen unused. software:
// the renderer is SDL's software one, which stretches by nearest pixels only, a smooth stretch
// costing it several times as much; a GPU stretches smoothly between whole multiples.
PictureScale ScaleFor(int drawableWidth, int drawableHeight, int pictureWidth, int pictureHeight,
                      bool wholeOnly, bool software);

// The factor as shown: "2×", or two decimals cut short ("1.23×"), never more than it is.
std::string FactorText(double factor);

}  // namespace platform
