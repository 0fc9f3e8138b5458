// Fonts found by name and opened at a cell height, and text drawn with them.
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/common/backend.h"
#include "platform/common/font_match.h"
#include "platform/headless/headless.h"

namespace platform {

namespace {

int liveFonts = 0;

using TtfFontPtr = std::unique_ptr<TTF_Font, FreedBy<TTF_CloseFont>>;

struct TextLine {
    Texture texture;
    int width = 0;
    int height = 0;
};

// The largest resolution at which the face's cell (ascent plus descent) is exactly the height asked
// for, or the tallest below it.
void FitCellHeight(TTF_Font* font, int cell) {
    int best = 10;
    for (int dpi = 10; dpi <= 600; ++dpi) {
        TTF_SetFontSizeDPI(font, cell, dpi, dpi);
        if (TTF_FontHeight(font) > cell) {
            break;
        }
        best = dpi;
    }
    TTF_SetFontSizeDPI(font, cell, best, best);
}

}  // namespace

struct Font::Data {
    TtfFontPtr font;
    std::string face;
    int cellHeight = 0;
    bool bold = false;
    std::uint32_t generation = screen.generation;
    std::unordered_map<std::string, TextLine> cache;  // lines rendered once, in white

    Data() { ++liveFonts; }
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data() { --liveFonts; }
    void ClearCache() {
        cache.clear();
        generation = screen.generation;
    }
};

Font::Font() = default;
Font::Font(std::unique_ptr<Data> data) : data_(std::move(data)) {}
Font::Font(const Font& other)
    : Font(other.data_ ? OpenFont(other.data_->face, other.data_->cellHeight, other.data_->bold) : Font()) {}
Font::Font(Font&& other) noexcept = default;
Font& Font::operator=(Font other) noexcept {
    data_ = std::move(other.data_);
    return *this;
}
Font::~Font() = default;

bool Font::Empty() const {
    return !data_;
}
int Font::CellHeight() const {
    return data_ ? TTF_FontHeight(data_->font.get()) : 0;
}

Font OpenFont(const std::string& face, int cellHeight, bool bold) {
    static const bool started = TTF_Init() == 0;
    const std::string file = started && cellHeight != 0 ? MatchFontFile(face, bold) : std::string();
    TtfFontPtr opened(file.empty() ? nullptr : TTF_OpenFont(file.c_str(), 12));
    if (!opened) {
        return Font();
    }
    // Only the height is asked for: glyphs keep the face's own proportions.
    FitCellHeight(opened.get(), std::abs(cellHeight));
    const char* style = TTF_FontFaceStyleName(opened.get());
    if (bold && (style == nullptr || std::strstr(style, "Bold") == nullptr)) {
        TTF_SetFontStyle(opened.get(), TTF_STYLE_BOLD);
    }
    auto data = std::make_unique<Font::Data>();
    data->font = std::move(opened);
    data->face = face;
    data->cellHeight = cellHeight;
    data->bold = bold;
    return Font(std::move(data));
}

void DrawText(const Font& font, const char* text, const Rect& box, Argb colour) {
    Font::Data* self = font.data();
    const SDL_Rect clip{box.left, box.top, box.right - box.left, box.bottom - box.top};
    if (!CanDraw() || self == nullptr || text == nullptr || clip.w <= 0 || clip.h <= 0) {
        return;
    }
    ClearWhatIsNotCovered(nullptr);
    // Textures of an earlier renderer went with it; a cache of every text ever shown would grow.
    if (self->generation != screen.generation || self->cache.size() > 256) {
        self->ClearCache();
    }
    const int lineHeight = TTF_FontHeight(self->font.get());
    const std::string all(text);
    SDL_RenderSetClipRect(screen.renderer, &clip);
    std::size_t start = 0;
    for (int top = box.top; start <= all.size() && top < box.bottom; top += lineHeight) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        const std::string line = all.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        auto found = self->cache.find(line);
        if (found == self->cache.end()) {
            TextLine rendered;
            if (const SurfacePtr surface(
                    TTF_RenderUTF8_Blended(self->font.get(), line.c_str(), SDL_Color{255, 255, 255, 255}));
                surface) {
                rendered = TextLine{Texture(SDL_CreateTextureFromSurface(screen.renderer, surface.get())),
                                    surface->w, surface->h};
            }
            found = self->cache.emplace(line, std::move(rendered)).first;
        }
        if (found->second.texture) {
            SetColour(found->second.texture.get(), colour, true);
            const SDL_Rect target{box.left, top, found->second.width, found->second.height};
            SDL_RenderCopy(screen.renderer, found->second.texture.get(), nullptr, &target);
        }
    }
    SDL_RenderSetClipRect(screen.renderer, nullptr);
}

int TextWidth(const Font& font, const std::string& text) {
    int width = 0;
    if (const Font::Data* self = font.data();
        self == nullptr || TTF_SizeUTF8(self->font.get(), text.c_str(), &width, nullptr) != 0) {
        return 0;
    }
    return width;
}

}  // namespace platform

int headless::LiveFonts() {
    return platform::liveFonts;
}
