// Text drawn in bold 20-pixel Arial, straight through the font.
#include "ui/text_label.h"

TextLabel::TextLabel() : text("") {}

TextLabel::TextLabel(const char* text, Rect rect) : text(text), rect(rect) {}

bool TextLabel::CreateFont() {
    font = platform::OpenFont("Arial", 20, true);
    return !font.Empty();
}

void TextLabel::SetText(const char* newText, Rect newRect) {
    text = newText;
    rect = newRect;
}

void TextLabel::Draw(Argb color) const {
    // A font that could not be made (or a label never given one) draws nothing; the game goes on.
    if (font.Empty() || text == nullptr) {
        return;
    }
    platform::DrawText(font, text, rect, color);
}
