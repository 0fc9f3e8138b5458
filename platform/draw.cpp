// Images from PNG files, fonts, and drawing a frame through the one renderer.
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/backend.h"

namespace platform {

namespace {

// Loads PNG files into SDL textures, opens fonts through fontconfig and SDL_ttf, and draws both
// into the current frame. BeginFrame clears the target, then the draw calls paint over it in call
// order; each returns early when CanDraw says no. The renderer and its generation number live in
// the shared screen state. Textures remember the generation they were made under, so those of a
// replaced renderer are neither drawn nor destroyed again. The two counters follow the Data
// objects behind Image and Font, not the handles, so a moved-from handle counts for nothing.
int liveImages = 0;
int liveFonts = 0;

struct TextLine {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

}  // namespace

// The texture belongs to this object alone, so copying is deleted here and Image copies by loading
// the file again.
struct Image::Data {
    SDL_Texture* texture = nullptr;
    std::uint32_t generation = 0;
    int width = 0;
    int height = 0;
    bool opaque = false;  // no pixel lets anything through: blending it changes nothing
    std::string path;     // a copy loads the image again from here

    Data() { ++liveImages; }
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data();
    // A texture from an earlier renderer keeps a non-null pointer, so the generation has to match
    // as well.
    bool Usable() const { return texture != nullptr && generation == screen.generation; }
};

// The TTF font does not depend on the renderer; only the cached line textures do, and generation
// speaks for those alone.
struct Font::Data {
    TTF_Font* font = nullptr;
    std::string face;
    int cellHeight = 0;
    bool bold = false;
    std::uint32_t generation = 0;
    std::unordered_map<std::string, TextLine> cache;  // lines rendered once, in white

    Data() { ++liveFonts; }
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data();
    void ClearCache();
};

namespace {

// Expects ARGB8888 pixels, where alpha is the top byte. A single pixel at 0xFE is enough to make
// the answer false.
bool IsOpaque(const SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
        // The pitch is in bytes and may include padding, so the row offset is added to a byte
        // pointer before the cast to 32-bit pixels.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                return false;
            }
        }
    }
    return true;
}

// These settings stay on the texture until changed, so each draw sets them again. The modulation
// multiplies: a white texel takes on the colour exactly, which lets one white text texture serve
// all colours.
void SetColour(SDL_Texture* texture, Argb colour, bool blend) {
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    SDL_SetTextureAlphaMod(texture, (colour >> 24) & 0xFF);
}

// A texture of this renderer generation is freed by us; an older one went with its renderer.
void FreeTexture(SDL_Texture* texture, std::uint32_t generation) {
    if (texture != nullptr && generation == screen.generation && screen.renderer != nullptr) {
        SDL_DestroyTexture(texture);
    }
}

// The static runs TTF_Init once, on the first call; a failure is remembered too and not tried
// again.
bool StartFonts() {
    static const bool started = TTF_Init() == 0;
    return started;
}

// Returns the file of the closest installed face, which can be a different family from the one
// asked for; empty when fontconfig cannot start or finds nothing.
std::string MatchFontFile(const std::string& face, bool bold) {
    if (FcInit() == FcFalse) {
        return {};
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch needs both substitutions done first: the configuration's aliases, then defaults
    // for whatever the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The path belongs to the match pattern, so it is copied before that pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

// The largest resolution at which the face's cell (ascent plus descent) is exactly the height
// asked for, or the tallest below it.
void FitCellHeight(TTF_Font* font, int cell) {
    int best = 0;
    // The cell height is passed as the point size and only the resolution varies; pixels are
    // points times dpi / 72. For a cell of 20 and a face whose cell is 1.2 times its size, the
    // search ends near 60 dpi: 20 * 60 / 72 is about 16.7, times 1.2 is 20. Stopping at the first
    // overshoot relies on the height not shrinking as dpi grows.
    for (int dpi = 10; dpi <= 600; ++dpi) {
        TTF_SetFontSizeDPI(font, cell, dpi, dpi);
        if (TTF_FontHeight(font) > cell) {
            break;
        }
        best = dpi;
    }
    // The loop usually leaves the font at the first size that was too tall, so the best one is set
    // again. If even 10 dpi was too tall, best is still 0 and 10 is used.
    TTF_SetFontSizeDPI(font, cell, std::max(best, 10), std::max(best, 10));
}

}  // namespace

Image::Data::~Data() {
    FreeTexture(texture, generation);
    --liveImages;
}

Image::Image() = default;
Image::Image(std::unique_ptr<Data> data) : data_(std::move(data)) {}
// Copying reads the file again and uploads a new texture for the current renderer, so even a copy
// of an outdated image can be usable. If the load fails, the copy is empty.
Image::Image(const Image& other) {
    if (other.data_) {
        *this = LoadImage(other.data_->path);
    }
}
Image::Image(Image&& other) noexcept = default;
// The copy is built in full before the move replaces the old contents; the self check spares a
// needless reload.
Image& Image::operator=(const Image& other) {
    if (this != &other) {
        *this = Image(other);
    }
    return *this;
}
Image& Image::operator=(Image&& other) noexcept = default;
Image::~Image() = default;

bool Image::Empty() const {
    return !data_ || !data_->Usable();
}
// The size stays known after the renderer is replaced, even though Empty then returns true.
int Image::Width() const {
    return data_ ? data_->width : 0;
}
int Image::Height() const {
    return data_ ? data_->height : 0;
}

void Font::Data::ClearCache() {
    for (auto& entry : cache) {
        FreeTexture(entry.second.texture, generation);
    }
    cache.clear();
}
Font::Data::~Data() {
    // Must run while generation still describes the cached textures, as FreeTexture decides by it.
    ClearCache();
    if (font != nullptr) {
        TTF_CloseFont(font);
    }
    --liveFonts;
}

Font::Font() = default;
Font::Font(std::unique_ptr<Data> data) : data_(std::move(data)) {}
// Opens the font afresh from its original request; the copy starts with an empty line cache.
Font::Font(const Font& other) {
    if (other.data_) {
        *this = OpenFont(other.data_->face, other.data_->cellHeight, other.data_->bold);
    }
}
Font::Font(Font&& other) noexcept = default;
Font& Font::operator=(const Font& other) {
    if (this != &other) {
        *this = Font(other);
    }
    return *this;
}
Font& Font::operator=(Font&& other) noexcept = default;
Font::~Font() = default;

bool Font::Empty() const {
    return !data_ || data_->font == nullptr;
}
// The height actually reached by the fit, which can be below the one requested.
int Font::CellHeight() const {
    return data_ && data_->font != nullptr ? TTF_FontHeight(data_->font) : 0;
}

Image LoadImage(const std::string& path) {
    if (screen.renderer == nullptr) {
        return Image();
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        return Image();
    }
    // Conversion makes a second surface, so the loaded one is freed whether or not it succeeds.
    // IsOpaque relies on this format.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (pixels == nullptr) {
        return Image();
    }
    auto data = std::make_unique<Image::Data>();
    data->path = path;
    data->width = pixels->w;
    data->height = pixels->h;
    data->opaque = IsOpaque(pixels);
    data->texture = SDL_CreateTextureFromSurface(screen.renderer, pixels);
    data->generation = screen.generation;
    SDL_FreeSurface(pixels);
    // Returning here destroys data, which lowers the live count again; its null texture is skipped
    // by FreeTexture.
    if (data->texture == nullptr) {
        return Image();
    }
    return Image(std::move(data));
}

Font OpenFont(const std::string& face, int cellHeight, bool bold) {
    if (face.empty() || cellHeight == 0 || !StartFonts()) {
        return Font();
    }
    const std::string file = MatchFontFile(face, bold);
    if (file.empty()) {
        return Font();
    }
    // The size given here is provisional: FitCellHeight replaces it.
    TTF_Font* opened = TTF_OpenFont(file.c_str(), 12);
    if (opened == nullptr) {
        return Font();
    }
    // Only the height is asked for: glyphs keep the face's own proportions.
    FitCellHeight(opened, std::abs(cellHeight));
    const char* style = TTF_FontFaceStyleName(opened);
    // Fontconfig may settle for a file without a bold style; SDL_ttf then thickens the glyphs
    // itself. A face already named Bold is left alone so it is not emboldened twice.
    if (bold && (style == nullptr || std::strstr(style, "Bold") == nullptr)) {
        TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
    }
    auto data = std::make_unique<Font::Data>();
    data->font = opened;
    data->face = face;
    // Kept with its sign, though only the magnitude was used for the fit, so a copy repeats the
    // same request.
    data->cellHeight = cellHeight;
    data->bold = bold;
    data->generation = screen.generation;
    return Font(std::move(data));
}

void BeginFrame(Argb colour) {
    if (!CanDraw()) {
        return;
    }
    SDL_Renderer* renderer = screen.renderer;
    SDL_RenderSetClipRect(renderer, nullptr);
    // Without blending, the clear colour replaces the old pixels, alpha included.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF,
                           (colour >> 24) & 0xFF);
    SDL_RenderClear(renderer);
}

void DrawImage(const Image& image, Vector3 position, Argb tint) {
    if (!CanDraw() || image.Empty()) {
        return;
    }
    const Image::Data& d = *image.data();
    // An opaque image drawn without a see-through tint needs no blending: a straight copy.
    SetColour(d.texture, tint, !(d.opaque && (tint >> 24) == 0xFF));
    const SDL_Rect source{0, 0, d.width, d.height};
    // The target is in floats, so a fractional position reaches SDL unrounded; position.z is not
    // used.
    const SDL_FRect target{position.x, position.y, static_cast<float>(d.width), static_cast<float>(d.height)};
    SDL_RenderCopyF(screen.renderer, d.texture, &source, &target);
}

void DrawImageTurned(const Image& image, Vector3 centre, float angle) {
    if (!CanDraw() || image.Empty()) {
        return;
    }
    const Image::Data& d = *image.data();
    const float w = static_cast<float>(d.width);
    const float h = static_cast<float>(d.height);
    const Vector2 middle(w / 2.0f, h / 2.0f);
    // Turns about the image's own middle, then shifts that middle onto centre. A 64 x 32 image
    // centred at (100, 50) has middle (32, 16) and shift (68, 34); unturned, its top-left corner
    // lands on (68, 34), and after a quarter turn on (116, 18).
    const Matrix4 turn = TurnAbout(middle, angle, Vector2(centre.x - middle.x, centre.y - middle.y));
    // The four corners through the transform, as two textured triangles.
    SetColour(d.texture, WHITE, true);
    // Each row is x, y in image pixels, then the texture coordinates u, v in 0..1, going round the
    // outline from the top-left.
    const float corners[4][4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {w, h, 1, 1}, {0, h, 0, 1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = Apply(turn, Vector2(corners[i][0], corners[i][1]));
        vertices[i].position = SDL_FPoint{p.x, p.y};
        // SDL_RenderGeometry takes its modulation from the vertices and ignores the texture's own,
        // so white here is what keeps the image's colours.
        vertices[i].color = SDL_Color{255, 255, 255, 255};
        vertices[i].tex_coord = SDL_FPoint{corners[i][2], corners[i][3]};
    }
    // Both triangles share the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(screen.renderer, d.texture, vertices, 4, indices, 6);
}

void DrawText(const Font& font, const char* text, const Rect& box, Argb colour) {
    Font::Data* self = font.data();
    if (!CanDraw() || self == nullptr || self->font == nullptr || text == nullptr) {
        return;
    }
    const SDL_Rect clip{box.left, box.top, box.right - box.left, box.bottom - box.top};
    if (clip.w <= 0 || clip.h <= 0) {
        return;
    }
    // Lines are rendered once and kept; a texture of an earlier renderer is gone.
    if (self->generation != screen.generation || self->cache.size() > 256) {
        // Clear before taking the new generation: with the order reversed, FreeTexture would take
        // textures of the old renderer for current ones and destroy them a second time.
        self->ClearCache();
        self->generation = screen.generation;
    }
    SDL_Renderer* renderer = screen.renderer;
    const int lineHeight = TTF_FontHeight(self->font);
    const std::string all(text);
    SDL_RenderSetClipRect(renderer, &clip);
    int lines = 0;
    std::size_t start = 0;
    // The <= gives an empty text, or the part after a final newline, one last empty line; start
    // then passes the size and the loop ends.
    while (start <= all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        const std::string line = all.substr(start, end - start);
        const int top = box.top + lines * lineHeight;
        ++lines;
        // With top 10, bottom 50 and a line height of 20, lines start at 10 and 30 and the third,
        // at 50, stops the loop. A line that starts inside but runs over is cut by the clip.
        if (top >= box.bottom) {
            break;
        }
        // A blank line needs no texture; it has already moved the next one down through lines.
        if (!line.empty()) {
            // The key is the text alone, since the colour is applied at drawing time.
            auto found = self->cache.find(line);
            if (found == self->cache.end()) {
                TextLine rendered;
                SDL_Surface* surface =
                    TTF_RenderText_Blended(self->font, line.c_str(), SDL_Color{255, 255, 255, 255});
                if (surface != nullptr) {
                    rendered.texture = SDL_CreateTextureFromSurface(renderer, surface);
                    rendered.width = surface->w;
                    rendered.height = surface->h;
                    SDL_FreeSurface(surface);
                }
                // A line that could not be rendered is stored with a null texture, which the check
                // below passes over.
                found = self->cache.emplace(line, rendered).first;
            }
            if (found->second.texture != nullptr) {
                SetColour(found->second.texture, colour, true);
                const SDL_Rect target{box.left, top, found->second.width, found->second.height};
                SDL_RenderCopy(renderer, found->second.texture, nullptr, &target);
            }
        }
        start = end + 1;
    }
    // The clip belongs to the renderer, so leaving it set would cut off images drawn afterwards.
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace platform

namespace headless {
// Counts images whose texture is outdated as well, until their Data is destroyed.
int LiveImages() {
    return platform::liveImages;
}
int LiveFonts() {
    return platform::liveFonts;
}
}  // namespace headless
