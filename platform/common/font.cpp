// Fonts found by name and opened at a cell height, and text drawn with them.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    std::uint64_t frame = 0;  // the last frame it was drawn in
};

// A line in one colour: the colour's four bytes, then the text.
std::string LineKey(Argb colour, std::string_view line) {
    std::string key(sizeof colour + line.size(), '\0');
    std::memcpy(key.data(), &colour, sizeof colour);
    std::memcpy(key.data() + sizeof colour, line.data(), line.size());
    return key;
}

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

// A face opened at one cell height, and the lines drawn with it: shared by every font asking for
// the same, as the game's labels and strip do.
struct OpenFace {
    TtfFontPtr font;
    std::uint32_t generation = screen.generation;
    // Lines rendered in their colour, each once (a line copied as it is costs a seventh of one
    // tinted as it is copied); those not drawn in the last two frames go.
    std::unordered_map<std::string, TextLine> cache;
    std::uint64_t sweptInFrame = 0;

    void ClearCache() {
        cache.clear();
        generation = screen.generation;
    }
    // Once a frame: the lines neither it nor the frame before drew are dropped.
    void DropUnused() {
        if (sweptInFrame == screen.framesBegun) {
            return;
        }
        sweptInFrame = screen.framesBegun;
        std::erase_if(cache, [](const auto& line) { return line.second.frame + 1 < screen.framesBegun; });
    }
};

namespace {

// The faces open now, by what was asked of them.
std::map<std::string, std::weak_ptr<OpenFace>>& OpenFaces() {
    static std::map<std::string, std::weak_ptr<OpenFace>> faces;
    return faces;
}

std::shared_ptr<OpenFace> OpenShared(const std::string& face, int cellHeight, bool bold) {
    static const bool started = TTF_Init() == 0;
    std::map<std::string, std::weak_ptr<OpenFace>>& faces = OpenFaces();
    std::erase_if(faces, [](const auto& open) { return open.second.expired(); });
    const std::string key = face + '\0' + std::to_string(cellHeight) + (bold ? " bold" : "");
    if (std::shared_ptr<OpenFace> open = faces[key].lock()) {
        return open;
    }
    const std::string file = started && cellHeight != 0 ? MatchFontFile(face, bold) : std::string();
    TtfFontPtr opened(file.empty() ? nullptr : TTF_OpenFont(file.c_str(), 12));
    if (!opened) {
        faces.erase(key);
        return nullptr;
    }
    // Only the height is asked for: glyphs keep the face's own proportions.
    FitCellHeight(opened.get(), std::abs(cellHeight));
    const char* style = TTF_FontFaceStyleName(opened.get());
    if (bold && (style == nullptr || std::strstr(style, "Bold") == nullptr)) {
        TTF_SetFontStyle(opened.get(), TTF_STYLE_BOLD);
    }
    auto open = std::make_shared<OpenFace>();
    open->font = std::move(opened);
    faces[key] = open;
    return open;
}

}  // namespace

struct Font::Data {
    std::shared_ptr<OpenFace> open;
    std::string face;
    int cellHeight = 0;
    bool bold = false;

    Data() { ++liveFonts; }
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data() { --liveFonts; }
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
    return data_ ? TTF_FontHeight(data_->open->font.get()) : 0;
}

Font OpenFont(const std::string& face, int cellHeight, bool bold) {
    std::shared_ptr<OpenFace> open = OpenShared(face, cellHeight, bold);
    if (!open) {
        return Font();
    }
    auto data = std::make_unique<Font::Data>();
    data->open = std::move(open);
    data->face = face;
    data->cellHeight = cellHeight;
    data->bold = bold;
    return Font(std::move(data));
}

namespace {

// The lines drawn wider than their boxes, each once.
std::vector<std::string> cutOff;

}  // namespace

void DrawText(const Font& font, const char* text, const Rect& box, Argb colour) {
    OpenFace* self = font.data() != nullptr ? font.data()->open.get() : nullptr;
    SDL_Rect clip{box.left, box.top, box.right - box.left, box.bottom - box.top};
    if (!CanDraw() || self == nullptr || text == nullptr || clip.w <= 0 || clip.h <= 0) {
        return;
    }
    ClearWhatIsNotCovered(nullptr);
    if (SDL_Rect inside; screen.clipped) {
        if (!SDL_IntersectRect(&clip, &screen.clip, &inside)) {
            return;
        }
        clip = inside;
    }
    // Textures of an earlier renderer went with it; a cache of every text ever shown would grow.
    if (self->generation != screen.generation || self->cache.size() > 256) {
        self->ClearCache();
    }
    self->DropUnused();
    const int lineHeight = TTF_FontHeight(self->font.get());
    const std::string_view all(text);
    SDL_RenderSetClipRect(screen.renderer, &clip);
    std::size_t start = 0;
    for (int top = box.top; start <= all.size() && top < box.bottom; top += lineHeight) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line = all.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        std::string key = LineKey(colour, line);
        auto found = self->cache.find(key);
        if (found == self->cache.end()) {
            TextLine rendered;
            const SDL_Color face{static_cast<Uint8>((colour >> 16) & 0xFF),
                                 static_cast<Uint8>((colour >> 8) & 0xFF), static_cast<Uint8>(colour & 0xFF),
                                 255};
            if (const SurfacePtr surface(
                    TTF_RenderUTF8_Blended(self->font.get(), std::string(line).c_str(), face));
                surface) {
                rendered = TextLine{Texture(SDL_CreateTextureFromSurface(screen.renderer, surface.get())),
                                    surface->w, surface->h};
                if (rendered.texture) {
                    // In its colour already: only a see-through one is still modulated, by its alpha.
                    SetColour(rendered.texture.get(), (colour & 0xFF000000u) | 0x00FFFFFFu, true);
                }
            }
            found = self->cache.emplace(std::move(key), std::move(rendered)).first;
        }
        found->second.frame = screen.framesBegun;
        // A line wider than its box is cut off there: told, so that a test of every language fails.
        if (found->second.width > box.right - box.left && cutOff.size() < 64 &&
            std::find(cutOff.begin(), cutOff.end(), line) == cutOff.end()) {
            cutOff.emplace_back(line);
        }
        if (found->second.texture) {
            const SDL_Rect target{box.left, top, found->second.width, found->second.height};
            SDL_RenderCopy(screen.renderer, found->second.texture.get(), nullptr, &target);
        }
    }
    ApplyClip();
}

int TextWidth(const Font& font, const std::string& text) {
    int width = 0;
    if (const Font::Data* self = font.data();
        self == nullptr || TTF_SizeUTF8(self->open->font.get(), text.c_str(), &width, nullptr) != 0) {
        return 0;
    }
    return width;
}

}  // namespace platform

std::vector<std::string> headless::TextsCutOff() {
    return platform::cutOff;
}

int headless::LiveFonts() {
    return platform::liveFonts;
}

int headless::TextLinesHeld(const platform::Font& font) {
    return font.data() != nullptr ? static_cast<int>(font.data()->open->cache.size()) : 0;
}
