// Text broken at its spaces into lines no wider than a box, for the places whose words come from
// elsewhere (a file's name, the system's reason, a translation) and may be longer than was drawn for.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

// Each line of text ("\n" ends one) broken at its spaces into lines at most width wide in font; a word
// longer than width stands alone on its line.
std::vector<std::string> WrappedLines(const platform::Font& font, const std::string& text, int width);

// The last text wrapped, its lines joined by "\n": a text drawn pass after pass is measured once,
// not once a pass (again when the font, the text or the width is another).
class WrappedText {
public:
    const std::string& Of(const platform::Font& font, const std::string& text, int width);

private:
    const platform::Font::Data* font_ = nullptr;
    std::string text_;
    int width_ = -1;
    std::string wrapped_;
};
