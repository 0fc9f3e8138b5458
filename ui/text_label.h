// A piece of text drawn through a font in a screen rectangle; the characters live elsewhere.
#pragma once

#include "platform/core.h"
#include "platform/platform.h"

class TextLabel {
public:
    platform::Font font;
    // Borrowed, never copied: the owner may change the characters in place.
    const char* text;
    Rect rect{};

    TextLabel();
    TextLabel(const char* text, Rect rect);

    // Bold Arial (or the nearest face installed) with 20-pixel lines. False when no font could be made.
    bool CreateFont();
    void SetText(const char* text, Rect rect);
    void Draw(Argb color) const;
};
