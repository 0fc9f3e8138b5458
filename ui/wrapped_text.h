// Text broken at its spaces into lines no wider than a box, for the places whose words come from
// elsewhere (a file's name, the system's reason, a translation) and may be longer than was drawn for.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

// Each line of text ("\n" ends one) broken at its spaces into lines at most width wide in font; a word
// longer than width stands alone on its line.
std::vector<std::string> WrappedLines(const platform::Font& font, const std::string& text, int width);
