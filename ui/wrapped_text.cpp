#include "ui/wrapped_text.h"

#include <algorithm>
#include <cstddef>

namespace {

void Wrap(const platform::Font& font, const std::string& text, int width, std::vector<std::string>& lines) {
    std::string line;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t space = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, space - start);
        start = space + 1;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && platform::TextWidth(font, longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    lines.push_back(line);
}

}  // namespace

std::vector<std::string> WrappedLines(const platform::Font& font, const std::string& text, int width) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        Wrap(font, text.substr(start, end - start), width, lines);
        start = end + 1;
    }
    return lines;
}

const std::string& WrappedText::Of(const platform::Font& font, const std::string& text, int width) {
    if (font.data() != font_ || text != text_ || width != width_) {
        font_ = font.data();
        text_ = text;
        width_ = width;
        wrapped_.clear();
        for (const std::string& line : WrappedLines(font, text, width)) {
            wrapped_ += line;
            wrapped_ += '\n';
        }
        if (!wrapped_.empty()) {
            wrapped_.pop_back();
        }
    }
    return wrapped_;
}
