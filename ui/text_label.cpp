// Text drawn in bold 20-pixel Arial, straight through the font.
#include "ui/text_label.h"

TextLabel::TextLabel() : text("") {}

TextLabel::TextLabel(const char* text, RECT rect) : text(text), rect(rect) {}

HRESULT TextLabel::CreateFont(IDirect3DDevice9* device) {
    return D3DXCreateFontA(device, 20, 10, FW_BOLD, 0, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial", &font);
}

void TextLabel::SetText(const char* newText, RECT newRect) {
    text = newText;
    rect = newRect;
}

void TextLabel::Draw(D3DCOLOR color) const {
    // A font that could not be made (or a label never given one) draws nothing; the game goes on.
    if (font == nullptr || text == nullptr) {
        return;
    }
    RECT box = rect;  // DrawTextA takes a writable rectangle
    font->DrawTextA(nullptr, text, -1, &box, DT_TOP | DT_LEFT, color);
}
