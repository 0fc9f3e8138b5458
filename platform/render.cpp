// The Direct3D object, the device, textures from PNG files, sprites, fonts and the 2D matrices, all
// drawn through one SDL renderer per device.
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/backend.h"
#include "platform/d3dx9.h"

namespace {

// Draws 2D images and text with SDL behind Direct3D 9 style interfaces. Everything made from a
// device, be it texture, sprite or font, holds a share of that device's RenderContext, and so
// draws on the same SDL renderer. A creation function builds the concrete struct, hands its
// ownership to platform::Track under a Key, and gives the caller a bare interface pointer; the
// interface methods get back to the struct through Self. Calls that draw or present check Usable
// before touching the renderer, since the window may be gone. A sprite draws just between its
// Begin and End, and Present then shows the frame.
constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

struct Direct3DObject final : IDirect3D9, platform::Resource {};

// inScene does nothing but keep BeginScene and EndScene paired; the drawing calls do not look at
// it.
struct Device final : IDirect3DDevice9, platform::Resource {
    std::shared_ptr<platform::RenderContext> context;
    bool inScene = false;
};

// Owns its SDL texture. The destructor's body runs before the context member is released, so the
// texture is destroyed while this object still holds its share of the context. A null texture is
// allowed, for an object dropped when creation fails.
struct Texture final : IDirect3DTexture9, platform::Resource {
    std::shared_ptr<platform::RenderContext> context;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  // no pixel lets anything through: blending it changes nothing
    ~Texture() override {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
};

// Begin stores the flags and each Draw reads them. The transform is apart from that pairing: it
// stays in force across End and the next Begin until SetTransform replaces it.
struct Sprite final : ID3DXSprite, platform::Resource {
    std::shared_ptr<platform::RenderContext> context;
    bool begun = false;
    DWORD flags = 0;
    D3DXMATRIX transform;
};

// A plain record that frees nothing itself: the Font whose cache holds it destroys the texture. A
// null texture records a line that could not be rendered.
struct TextLine {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

struct Font final : ID3DXFont, platform::Resource {
    std::shared_ptr<platform::RenderContext> context;
    TTF_Font* font = nullptr;
    int lineHeight = 0;
    // Keyed by the text alone. Colour is put on at draw time by modulating the white texture, so
    // one line drawn in red and then in blue shares a single entry.
    std::unordered_map<std::string, TextLine> cache;  // rendered lines, in white
    void ClearCache() {
        for (auto& entry : cache) {
            SDL_DestroyTexture(entry.second.texture);
        }
        cache.clear();
    }
    ~Font() override {
        ClearCache();
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
};

// The name under which an object is tracked and found. The concrete structs have two bases, whose
// addresses within one object can differ, so Track and Find must both go through this cast to
// agree on the pointer.
template <typename Interface>
const void* Key(const Interface* object) {
    return static_cast<const PlatformObject*>(object);
}

// These downcasts are unchecked. Each relies on the interface pointer having come from the
// matching creation function below, which makes exactly the struct named here.
Device& Self(IDirect3DDevice9* device) {
    return static_cast<Device&>(*device);
}
Sprite& Self(ID3DXSprite* sprite) {
    return static_cast<Sprite&>(*sprite);
}
Font& Self(ID3DXFont* font) {
    return static_cast<Font&>(*font);
}
const Texture& Self(const IDirect3DTexture9* texture) {
    return static_cast<const Texture&>(*texture);
}
const Font& Self(const ID3DXFont* font) {
    return static_cast<const Font&>(*font);
}

bool Usable(const platform::RenderContext& context) {
    return context.renderer != nullptr && platform::IsLiveWindow(context.window);
}

// Writes just the diagonal, so the other twelve entries must already be zero from D3DXMATRIX's own
// initialisation.
D3DXMATRIX Identity() {
    D3DXMATRIX m;
    for (int i = 0; i < 4; ++i) {
        m.m[i][i] = 1.0f;
    }
    return m;
}

// A 2D affine map for row vectors: (x, y) -> (x a + y c + tx, x b + y d + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // Applies this map first and n second, so chains read in the order they happen. Translate(-5,
    // 0).Then(Scale(2, 2)) has tx = -5 * 2 + 0 * 0 + 0 = -10, and x = 5 lands on 5 * 2 - 10 = 0.
    Affine Then(const Affine& n) const {
        return {a * n.a + b * n.c, a * n.b + b * n.d,          c * n.a + d * n.c,
                c * n.b + d * n.d, tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
    }
    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    // Takes radians. A quarter turn sends (1, 0) to (0, 1), which is clockwise on a screen whose y
    // grows downwards.
    static Affine Rotate(float angle) {
        const float s = std::sin(angle);
        const float co = std::cos(angle);
        return {co, s, -s, co, 0, 0};
    }
    static Affine Scale(float x, float y) { return {x, 0, 0, y, 0, 0}; }
};

// Needs a surface of 32-bit pixels with alpha in the top byte, which is why the loader converts to
// ARGB8888 before calling it. Rows are stepped by pitch, not by width, because SDL may pad them.
bool IsOpaque(const SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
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

// Blend mode and modulation stay on the SDL texture after a draw, so this has to run before each
// copy or the last caller's tint would show again. A colour of 0x80FF0000 gives red 255, green and
// blue 0, alpha 128.
void SetColor(SDL_Texture* texture, D3DCOLOR color, bool blend) {
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
    SDL_SetTextureAlphaMod(texture, (color >> 24) & 0xFF);
}

// Asks fontconfig for the nearest installed face, which need not be the one named: an absent
// family yields a substitute's file. Empty means that fontconfig would not start or found nothing.
std::string MatchFontFile(const char* face, bool bold, bool italic) {
    if (FcInit() == FcFalse) {
        return {};
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to come before FcFontMatch: they apply the user's configuration and
    // fill in the properties left unset, and the matching depends on them.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The path belongs to the match pattern, so it is copied out before that pattern is
        // destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

// The cell height (ascent plus descent) of a font is what the game asks for; find the largest
// resolution at which the face's cell is exactly that tall, or the tallest below it.
void FitCellHeight(TTF_Font* font, int cell) {
    // The point size stays at the cell height and only the resolution moves, which gives finer
    // steps than whole point sizes would. Height grows with resolution, so the search can stop at
    // the first one that is too tall.
    int best = 0;
    for (int dpi = 10; dpi <= 600; ++dpi) {
        TTF_SetFontSizeDPI(font, cell, dpi, dpi);
        const int height = TTF_FontHeight(font);
        if (height > cell) {
            break;
        }
        best = dpi;
    }
    // Set again because the loop usually leaves the font at the size that was too tall. If even 10
    // dpi was too tall, best is still 0 and 10 is used, so the cell may then exceed the request.
    TTF_SetFontSizeDPI(font, cell, std::max(best, 10), std::max(best, 10));
}

}  // namespace

D3DXCOLOR::operator DWORD() const {
    auto channel = [](float v) {
        // Clamped first, since a value over 1 would otherwise spill into the neighbouring channel.
        // Adding a half rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.5,
        // cut to 255.
        const float c = std::clamp(v, 0.0f, 1.0f);
        return static_cast<DWORD>(c * 255.0f + 0.5f);
    };
    return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION) {
        return nullptr;
    }
    auto object = std::make_unique<Direct3DObject>();
    // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
    IDirect3D9* handle = object.get();
    platform::Track(std::move(object), Key(handle));
    return handle;
}

// The parameters are read and also written: a back buffer size left at zero comes back filled in.
// The returned pointer is cleared before the other checks, so a failure past that point leaves
// null there.
HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD,
                                 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** returnedDevice) {
    if (returnedDevice == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *returnedDevice = nullptr;
    if (adapter != D3DADAPTER_DEFAULT || parameters == nullptr ||
        (deviceType != D3DDEVTYPE_HAL && deviceType != D3DDEVTYPE_REF)) {
        return D3DERR_INVALIDCALL;
    }
    // The window in the parameters wins over the focus window, which serves just as a fallback.
    HWND window = parameters->hDeviceWindow != nullptr ? parameters->hDeviceWindow : focusWindow;
    if (!platform::IsLiveWindow(window)) {
        return D3DERR_INVALIDCALL;
    }
    const bool accelerated = deviceType == D3DDEVTYPE_HAL;
    if (platform::backend::DeviceFails(accelerated)) {
        return D3DERR_NOTAVAILABLE;
    }
    auto context = platform::backend::CreateRenderer(*window, accelerated);
    if (!context) {
        return D3DERR_NOTAVAILABLE;
    }
    context->window = window;
    // One zero is enough to replace both sides: 800 by 0 becomes the window's full width and
    // height, not 800 by the window's height.
    if (parameters->BackBufferWidth == 0 || parameters->BackBufferHeight == 0) {
        parameters->BackBufferWidth = static_cast<UINT>(window->width);
        parameters->BackBufferHeight = static_cast<UINT>(window->height);
    }
    auto device = std::make_unique<Device>();
    device->context = std::move(context);
    IDirect3DDevice9* handle = device.get();
    platform::Track(std::move(device), Key(handle));
    *returnedDevice = handle;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float,
                                DWORD) {
    platform::RenderContext& context = *Self(this).context;
    if (!Usable(context)) {
        return D3DERR_DEVICELOST;
    }
    // Only the colour target is cleared here. A call for depth or stencil alone succeeds without
    // drawing.
    if ((flags & D3DCLEAR_TARGET) == 0) {
        return D3D_OK;
    }
    SDL_Renderer* renderer = context.renderer;
    // A clip rectangle would cut the partial fills below, so it is lifted first. With blending
    // off, the colour and its alpha replace what was there instead of mixing with it.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF,
                           (color >> 24) & 0xFF);
    if (count == 0 || rects == nullptr) {
        SDL_RenderClear(renderer);
    } else {
        for (DWORD i = 0; i < count; ++i) {
            // D3DRECT holds two corners and SDL wants a size: x1 = 10 and x2 = 50 give a width of
            // 40.
            const SDL_Rect r{rects[i].x1, rects[i].y1, rects[i].x2 - rects[i].x1, rects[i].y2 - rects[i].y1};
            SDL_RenderFillRect(renderer, &r);
        }
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene() {
    Device& self = Self(this);
    if (self.inScene) {
        return D3DERR_INVALIDCALL;
    }
    // Set before the check for a lost device, so a BeginScene that reports D3DERR_DEVICELOST has
    // still opened the scene, and EndScene must follow before another can begin. EndScene likewise
    // closes it whatever it reports.
    self.inScene = true;
    return Usable(*self.context) ? D3D_OK : D3DERR_DEVICELOST;
}

HRESULT IDirect3DDevice9::EndScene() {
    Device& self = Self(this);
    if (!self.inScene) {
        return D3DERR_INVALIDCALL;
    }
    self.inScene = false;
    return Usable(*self.context) ? D3D_OK : D3DERR_DEVICELOST;
}

// The source and target rectangles and the window override are ignored: the context is presented
// as a whole.
HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, HWND, const void*) {
    platform::RenderContext& context = *Self(this).context;
    if (!Usable(context)) {
        return D3DERR_DEVICELOST;
    }
    platform::backend::Present(context);
    return D3D_OK;
}

UINT IDirect3DTexture9::Width() const {
    return static_cast<UINT>(Self(this).width);
}
UINT IDirect3DTexture9::Height() const {
    return static_cast<UINT>(Self(this).height);
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, LPCSTR path, IDirect3DTexture9** texture) {
    if (texture == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *texture = nullptr;
    if (device == nullptr || path == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    std::shared_ptr<platform::RenderContext> context = Self(device).context;
    SDL_Surface* loaded = IMG_Load(path);
    if (loaded == nullptr) {
        return D3DXERR_INVALIDDATA;
    }
    // One known pixel layout whatever the file held, which IsOpaque depends on. The loaded surface
    // is freed before the result is tested, so neither outcome leaks it.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (pixels == nullptr) {
        return D3DXERR_INVALIDDATA;
    }
    auto object = std::make_unique<Texture>();
    object->context = context;
    object->width = pixels->w;
    object->height = pixels->h;
    object->opaque = IsOpaque(pixels);
    // The texture takes its own copy of the pixels, so the surface can go right after. On failure
    // the unique_ptr destroys the unfinished object and nothing is tracked.
    object->texture = SDL_CreateTextureFromSurface(context->renderer, pixels);
    SDL_FreeSurface(pixels);
    if (object->texture == nullptr) {
        return D3DERR_NOTAVAILABLE;
    }
    IDirect3DTexture9* handle = object.get();
    platform::Track(std::move(object), Key(handle));
    *texture = handle;
    return D3D_OK;
}

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
    if (sprite == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *sprite = nullptr;
    if (device == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    auto object = std::make_unique<Sprite>();
    object->context = Self(device).context;
    // With the identity in place, a sprite whose transform is never set draws through the exact
    // copy in Draw.
    object->transform = Identity();
    ID3DXSprite* handle = object.get();
    platform::Track(std::move(object), Key(handle));
    *sprite = handle;
    return D3D_OK;
}

HRESULT ID3DXSprite::Begin(DWORD flags) {
    Sprite& self = Self(this);
    if (self.begun) {
        return D3DERR_INVALIDCALL;
    }
    self.begun = true;
    self.flags = flags;
    return D3D_OK;
}

HRESULT ID3DXSprite::End() {
    Sprite& self = Self(this);
    if (!self.begun) {
        return D3DERR_INVALIDCALL;
    }
    self.begun = false;
    return D3D_OK;
}

HRESULT ID3DXSprite::SetTransform(const D3DXMATRIX* transform) {
    if (transform == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    // Copied, so the caller may reuse its matrix at once. It may be called between draws, and
    // affects the ones that follow.
    Self(this).transform = *transform;
    return D3D_OK;
}

HRESULT ID3DXSprite::Draw(IDirect3DTexture9* texture, const RECT* sourceRect, const D3DXVECTOR3* center,
                          const D3DXVECTOR3* position, D3DCOLOR color) {
    Sprite& self = Self(this);
    // The texture is looked up among the tracked objects before Self reads its fields, so a
    // pointer that is not tracked is refused.
    if (!self.begun || texture == nullptr || platform::Find(Key(texture)) == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    if (!Usable(*self.context)) {
        return D3DERR_DEVICELOST;
    }
    const Texture& image = Self(texture);
    SDL_Rect source{0, 0, image.width, image.height};
    if (sourceRect != nullptr) {
        // Right and bottom are exclusive: left 32 and right 64 give a width of 32. An empty or
        // inverted rectangle counts as a successful draw of nothing.
        source = SDL_Rect{sourceRect->left, sourceRect->top, sourceRect->right - sourceRect->left,
                          sourceRect->bottom - sourceRect->top};
    }
    if (source.w <= 0 || source.h <= 0) {
        return D3D_OK;
    }
    // The point of the image named by center lands on position, before the transform is applied.
    // Position (100, 50) with center (16, 16) puts the top left corner at (84, 34).
    const float offsetX = (position != nullptr ? position->x : 0.0f) - (center != nullptr ? center->x : 0.0f);
    const float offsetY = (position != nullptr ? position->y : 0.0f) - (center != nullptr ? center->y : 0.0f);
    const auto& m = self.transform.m;
    const bool blend = (self.flags & D3DXSPRITE_ALPHABLEND) != 0;
    SDL_Renderer* renderer = self.context->renderer;

    // Compared exactly, on purpose of choosing a path and not of correctness: a full turn in
    // floats leaves a tiny sine, fails this test, and takes the triangles below. Translation is
    // not tested, as the copy can carry it.
    if (m[0][0] == 1.0f && m[0][1] == 0.0f && m[1][0] == 0.0f && m[1][1] == 1.0f) {
        // Pure translation: a straight copy keeps every pixel exact, and an opaque image drawn
        // without tint needs no blending at all.
        SetColor(image.texture, color, blend && !(image.opaque && (color >> 24) == 0xFF));
        const SDL_FRect target{offsetX + m[3][0], offsetY + m[3][1], static_cast<float>(source.w),
                               static_cast<float>(source.h)};
        SDL_RenderCopyF(renderer, image.texture, &source, &target);
        return D3D_OK;
    }
    // Any other affine transform: map the four corners and draw two textured triangles.
    SetColor(image.texture, 0xFFFFFFFF, blend);
    // SDL_RenderGeometry takes its tint from the vertices and ignores the texture's colour and
    // alpha modulation, so the colour has to travel here.
    const SDL_Color tint{static_cast<Uint8>((color >> 16) & 0xFF), static_cast<Uint8>((color >> 8) & 0xFF),
                         static_cast<Uint8>(color & 0xFF), static_cast<Uint8>((color >> 24) & 0xFF)};
    const float w = static_cast<float>(source.w);
    const float h = static_cast<float>(source.h);
    // Texture coordinates are fractions of the whole image: a source x of 32 in an image 128 wide
    // gives 0.25.
    const float u0 = static_cast<float>(source.x) / static_cast<float>(image.width);
    const float v0 = static_cast<float>(source.y) / static_cast<float>(image.height);
    const float u1 = static_cast<float>(source.x + source.w) / static_cast<float>(image.width);
    const float v1 = static_cast<float>(source.y + source.h) / static_cast<float>(image.height);
    // Position and texture coordinate of each corner, going round from the top left. The index
    // list relies on this order: its two triangles share the diagonal from corner 0 to corner 2.
    const float corners[4][4] = {{0, 0, u0, v0}, {w, 0, u1, v0}, {w, h, u1, v1}, {0, h, u0, v1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0] + offsetX;
        const float y = corners[i][1] + offsetY;
        // A row vector times the matrix, so translation is read from the fourth row, where
        // D3DXMatrixTransformation2D puts it.
        vertices[i].position =
            SDL_FPoint{x * m[0][0] + y * m[1][0] + m[3][0], x * m[0][1] + y * m[1][1] + m[3][1]};
        vertices[i].color = tint;
        vertices[i].tex_coord = SDL_FPoint{corners[i][2], corners[i][3]};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, image.texture, vertices, 4, indices, 6);
    return D3D_OK;
}

HRESULT D3DXCreateFontA(IDirect3DDevice9* device, int height, UINT, UINT weight, UINT, BOOL italic, DWORD,
                        DWORD, DWORD, DWORD, LPCSTR faceName, ID3DXFont** font) {
    if (font == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *font = nullptr;
    if (device == nullptr || faceName == nullptr || height == 0 || !platform::StartFonts()) {
        return D3DERR_INVALIDCALL;
    }
    // Two weights are told apart: 600 and up is bold, 599 is regular.
    const bool bold = weight >= 600;
    const std::string file = MatchFontFile(faceName, bold, italic != FALSE);
    if (file.empty()) {
        return D3DXERR_INVALIDDATA;
    }
    // The size 12 is just for opening the file; FitCellHeight replaces it. The sign of the
    // requested height is dropped there, so -20 and 20 give the same font.
    TTF_Font* face = TTF_OpenFont(file.c_str(), 12);
    if (face == nullptr) {
        return D3DXERR_INVALIDDATA;
    }
    // The width argument is not honoured: glyphs keep the face's own proportions.
    FitCellHeight(face, std::abs(height));
    const char* style = TTF_FontFaceStyleName(face);
    // The match may be a face without a bold cut, and then SDL_ttf thickens it. A face that
    // already calls itself Bold is left alone, or it would be thickened twice.
    if (bold && (style == nullptr || std::strstr(style, "Bold") == nullptr)) {
        TTF_SetFontStyle(face, TTF_STYLE_BOLD);
    }
    auto object = std::make_unique<Font>();
    object->context = Self(device).context;
    object->font = face;
    // Read after the fitting, so it is the real line step, which can be a little under the height
    // asked for.
    object->lineHeight = TTF_FontHeight(face);
    ID3DXFont* handle = object.get();
    platform::Track(std::move(object), Key(handle));
    *font = handle;
    return D3D_OK;
}

int ID3DXFont::LineHeight() const {
    return Self(this).lineHeight;
}

// Draws each line from the left edge of the rectangle, clipped to it, with no wrapping; the sprite
// and the format flags are ignored. Returns the height of the lines counted, or 0 when nothing
// could be drawn.
int ID3DXFont::DrawTextA(ID3DXSprite*, LPCSTR text, int count, RECT* rect, DWORD, D3DCOLOR color) {
    Font& self = Self(this);
    if (text == nullptr || rect == nullptr || !Usable(*self.context)) {
        return 0;
    }
    // A negative count means text ending in a zero byte. Otherwise that many bytes are read, so
    // the caller must have them.
    const std::size_t length = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    const std::string all(text, length);
    SDL_Renderer* renderer = self.context->renderer;
    const SDL_Rect clip{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    if (clip.w <= 0 || clip.h <= 0) {
        return 0;
    }
    // Emptied whole, and only between calls, so text that keeps changing, such as a counter,
    // cannot pile up textures for ever. A single call with many new lines may still go past 256.
    if (self.cache.size() > 256) {
        self.ClearCache();
    }
    SDL_RenderSetClipRect(renderer, &clip);
    int lines = 0;
    std::size_t start = 0;
    // The test includes the end so that a final line break counts: "a\n" has size 2, start reaches
    // 2, and an empty second line is taken. Text without a break ends the loop with start at size
    // + 1.
    while (start <= all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        const std::string line = all.substr(start, end - start);
        const int top = rect->top + lines * self.lineHeight;
        // Counted before the test below, so the result includes the first line that starts under
        // the rectangle: lines of 20 in a height of 40 stop at the third, and 60 is returned.
        ++lines;
        if (top >= rect->bottom) {
            break;
        }
        // An empty line takes up its height but has nothing to render.
        if (!line.empty()) {
            auto found = self.cache.find(line);
            if (found == self.cache.end()) {
                TextLine rendered;
                SDL_Surface* surface =
                    TTF_RenderText_Blended(self.font, line.c_str(), SDL_Color{255, 255, 255, 255});
                if (surface != nullptr) {
                    rendered.texture = SDL_CreateTextureFromSurface(renderer, surface);
                    rendered.width = surface->w;
                    rendered.height = surface->h;
                    SDL_FreeSurface(surface);
                }
                // Stored even when rendering failed, so a line with a null texture is not tried
                // again on each frame, only after the cache is cleared.
                found = self.cache.emplace(line, rendered).first;
            }
            if (found->second.texture != nullptr) {
                SetColor(found->second.texture, color, true);
                const SDL_Rect target{rect->left, top, found->second.width, found->second.height};
                SDL_RenderCopy(renderer, found->second.texture, nullptr, &target);
            }
        }
        start = end + 1;
    }
    // The clip belongs to the renderer, not to this font: left in place, it would crop the sprites
    // drawn next.
    SDL_RenderSetClipRect(renderer, nullptr);
    return lines * self.lineHeight;
}

// Scales, then rotates, then moves. A null center means the origin, a null translation no move,
// and a null scaling skips the whole scaling step, its rotation included.
D3DXMATRIX* D3DXMatrixTransformation2D(D3DXMATRIX* out, const D3DXVECTOR2* scalingCenter,
                                       float scalingRotation, const D3DXVECTOR2* scaling,
                                       const D3DXVECTOR2* rotationCenter, float rotation,
                                       const D3DXVECTOR2* translation) {
    if (out == nullptr) {
        return nullptr;
    }
    Affine m;
    if (scaling != nullptr) {
        const float cx = scalingCenter != nullptr ? scalingCenter->x : 0.0f;
        const float cy = scalingCenter != nullptr ? scalingCenter->y : 0.0f;
        // The center is moved to the origin and back so that it stays put: with center x = 10 and
        // scale 2, x = 12 goes to 2, then 4, then 14. The turn and its reverse around the scaling
        // let it stretch along slanted axes.
        m = Affine::Translate(-cx, -cy)
                .Then(Affine::Rotate(-scalingRotation))
                .Then(Affine::Scale(scaling->x, scaling->y))
                .Then(Affine::Rotate(scalingRotation))
                .Then(Affine::Translate(cx, cy));
    }
    const float rx = rotationCenter != nullptr ? rotationCenter->x : 0.0f;
    const float ry = rotationCenter != nullptr ? rotationCenter->y : 0.0f;
    // Done even for a rotation of 0, where sine 0 and cosine 1 make the two moves cancel, so an
    // unscaled, unturned matrix can still take the exact copy in Draw.
    m = m.Then(Affine::Translate(-rx, -ry)).Then(Affine::Rotate(rotation)).Then(Affine::Translate(rx, ry));
    if (translation != nullptr) {
        m = m.Then(Affine::Translate(translation->x, translation->y));
    }
    *out = Identity();
    // Only the 2D part is filled in; the third row and column keep the identity.
    out->m[0][0] = m.a;
    out->m[0][1] = m.b;
    out->m[1][0] = m.c;
    out->m[1][1] = m.d;
    out->m[3][0] = m.tx;
    out->m[3][1] = m.ty;
    return out;
}

// Turns about the origin with the same entries as Affine::Rotate, overwriting the whole of out,
// translation included.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
    if (out == nullptr) {
        return nullptr;
    }
    *out = Identity();
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    out->m[0][0] = c;
    out->m[0][1] = s;
    out->m[1][0] = -s;
    out->m[1][1] = c;
    return out;
}
