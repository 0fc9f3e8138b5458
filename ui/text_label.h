// A piece of text drawn through a font in a screen rectangle; the characters live elsewhere.
#pragma once

#include "platform/d3dx9.h"

class TextLabel {
public:
    ID3DXFont* font = nullptr;
    // Borrowed, never copied: the owner may change the characters in place.
    const char* text;
    RECT rect{};

    TextLabel();
    TextLabel(const char* text, RECT rect);

    // The font is kept for the whole run; the platform frees it at exit.
    HRESULT CreateFont(IDirect3DDevice9* device);
    void SetText(const char* text, RECT rect);
    void Draw(D3DCOLOR color) const;
};
