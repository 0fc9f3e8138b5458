// Inside the platform only: the state the two backends share, and the operations each backend (real
// window, headless) provides for the shared code. Calls of the interface that are the backend's
// alone (the clock, showing a frame, messages) each backend defines itself.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/common/sdl_owners.h"
#include "platform/platform.h"
#include "platform/png_header.h"

namespace platform {

// Trivially destructible, so it is still there while the game's globals give their images back at
// exit.
struct Screen {
    SDL_Renderer* renderer = nullptr;  // taken from its owner as it is made, freed by DestroyRenderer
    std::uint32_t generation = 1;      // bumped when a renderer goes, and its textures with it
    std::uint32_t targetsLost = 0;     // bumped when the system wiped what was drawn into textures
    bool windowOpen = false;
    bool windowShown = true;  // false while minimised or hidden: nobody would see a frame
    bool keyboardOpen = false;
    int width = 0;
    int height = 0;
    bool frameBegun = false;  // BeginFrame was called, and the frame is shown at EndFrame
    // Moves on with each frame shown and each loss of the picture shown (see PictureNumber).
    std::uint64_t pictureNumber = 0;
    bool clearPending = false;  // the frame's clear, not yet made
    Argb clearColour = 0;
    // Where a frame is drawn: the window itself, or a picture of the game's size that is then
    // scaled to fit a window of another size (the backend owns it).
    SDL_Texture* frameTarget = nullptr;
    // Where drawing into the frame may change it (ClipFrame): everywhere unless clipped. Never a
    // layer's while one is drawn into.
    bool clipped = false;
    SDL_Rect clip{};
    std::uint64_t framesBegun = 0;  // how recent a text drawn in some frame is
};
extern constinit Screen screen;
static_assert(std::is_trivially_destructible_v<Screen>, "the screen outlives every image at exit");

// Set by the headless backend's tests: the renderer is taken to be one that cannot draw into a
// texture, so layers and turned copies are refused and everything is drawn straight into the frame.
extern bool layersRefused;

inline bool CanDraw() {
    return screen.renderer != nullptr && screen.windowOpen && screen.windowShown;
}

// A texture, freed when its owner goes, unless the renderer it was made for went first and took it
// along. Safe to let go at exit after the platform's own statics: it asks only the screen.
class Texture {
public:
    constexpr Texture() = default;
    explicit Texture(SDL_Texture* texture) : texture_(texture), generation_(screen.generation) {}
    Texture(const Texture&) = delete;
    Texture(Texture&& other) noexcept
        : texture_(std::exchange(other.texture_, nullptr)), generation_(other.generation_) {}
    Texture& operator=(Texture other) noexcept {
        std::swap(texture_, other.texture_);
        std::swap(generation_, other.generation_);
        return *this;
    }
    ~Texture() {
        if (texture_ != nullptr && generation_ == screen.generation && screen.renderer != nullptr) {
            SDL_DestroyTexture(texture_);
        }
    }

    SDL_Texture* get() const { return texture_; }
    explicit operator bool() const { return texture_ != nullptr; }

private:
    SDL_Texture* texture_ = nullptr;
    std::uint32_t generation_ = 0;  // the renderer's it was made for
};

// What the renderer draws into (the window, the headless picture): freed by its owner, but never
// from under the renderer. One still drawn into when the process ends goes with the process, as the
// renderer and SDL itself do: the game's images may free their textures after the platform's statics
// are gone, and that needs the renderer whole, with what it draws into.
template <typename T, auto Free>
class OutlivesRenderer {
public:
    constexpr OutlivesRenderer() = default;
    OutlivesRenderer(const OutlivesRenderer&) = delete;
    OutlivesRenderer& operator=(const OutlivesRenderer&) = delete;
    ~OutlivesRenderer() {
        if (screen.renderer == nullptr) {
            Reset();
        }
    }

    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // Frees the one held, which the renderer no longer draws into, and holds object instead.
    void Reset(T* object = nullptr) {
        if (T* const gone = std::exchange(object_, object); gone != nullptr) {
            Free(gone);
        }
    }

private:
    T* object_ = nullptr;
};

// The renderer clips as the frame's drawing does now: to ClipFrame's box, or not at all.
inline void ApplyClip() {
    SDL_RenderSetClipRect(screen.renderer, screen.clipped ? &screen.clip : nullptr);
}

inline void SetColour(SDL_Texture* texture, Argb colour, bool blend) {
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    SDL_SetTextureAlphaMod(texture, (colour >> 24) & 0xFF);
}

// Pixels decoded from a file, in ARGB8888: the decoder's own when it could be made so in place,
// else a converted copy. Read them through get() and ->, whichever holds them.
struct DecodedPng {
    SurfacePtr decoded;  // what the decoder made; owns the pixels argb views when it is one
    SurfacePtr argb;     // a view into decoded's pixels, or a surface of its own

    SDL_Surface* get() const { return argb.get(); }
    SDL_Surface* operator->() const { return argb.get(); }
    explicit operator bool() const { return argb != nullptr; }
};

// The PNG file at path, at most limit bytes, checked before it is decoded and converted to
// ARGB8888; none, with why in error as the end of a sentence naming the file, when it fails. The
// header's word on the file (its canvas among it) goes to header when one is given.
DecodedPng DecodePng(const std::string& path, std::size_t limit, std::string& error,
                     PngHeader* header = nullptr);

// The smallest box of an ARGB8888 surface holding every pixel that shows (alpha above 0); empty
// for one that is all transparent.
SDL_Rect VisibleBox(const SDL_Surface* argb);

// Makes the frame's clear where a drawing will not cover: everywhere but covered (all, for none).
void ClearWhatIsNotCovered(const SDL_Rect* covered);

// The gamepad: OpenPads makes it readable (false when the system has no game controllers);
// SamplePad reads what its controls hold now, ReadPad what they held at the last sample, and which of
// them went down at it; ReadAimStick where the right stick stood.
bool OpenPads();
void SamplePad();
PadSet ReadPad();
PadSet ReadPadPressed();
PadStick ReadAimStick();

// What the window system queued, not yet handed to the game.
struct WindowEvent {
    enum class Kind { Click, RightClick, Close, FocusLost };
    Kind kind = Kind::Click;
    int x = 0;  // a click's, in client pixels
    int y = 0;
};

// Taken from the window system, not yet handed to the game.
std::deque<WindowEvent>& PendingEvents();

// What the keyboard did over a pass: the keys held as it was sampled, the presses since the last
// pass, and whether it was another window's meanwhile (the presses are then those since).
struct KeyboardPass {
    KeyboardState held;
    std::vector<KeyPress> presses;
    std::string text;  // typed since the last pass
    bool lost = false;
};

// The modifiers that keys held make.
Modifiers ModifiersHeld(const KeyboardState& held);
// The character a US keyboard has on the key (see KeyPress), 0 for none: the headless keyboard's.
char UsKeyCharacter(int code);

// The renderer drawing now, and why: the backend says what became of an accelerated one it judges.
RendererInUse& RendererNow();
// Puts the software renderer in the accelerated one's place, between two frames: every image of the
// one that goes is loaded again for the new one, and whatever else it drew (layers, text, turned
// copies) is drawn again as it is next needed.
void ReplaceWithSoftware(const std::string& why);
// Loads again, for the renderer there is now, every image loaded for the renderer of generation.
void LoadImagesAgain(std::uint32_t generation);

namespace backend {

// False, with the reason on standard error, when no window can be shown.
bool OpenWindow(const std::string& title, int x, int y, int width, int height, const std::string& iconPath);
void HideWindow();
void DestroyWindow();
// A renderer of the kind asked, with what draws in device; none, with why in refused, when it cannot
// be made or is an accelerated one the game took by itself (not forced) that cannot keep up.
RendererPtr CreateRenderer(bool accelerated, bool forced, std::string& device, std::string& refused);
void RendererDestroyed();
// A frame begins: the backend chooses where it is drawn (screen.frameTarget).
void FrameBegins();
// A pass begins, while the window is open: before anything of it is collected.
void BeginPass();
void PumpEvents(std::deque<WindowEvent>& pending);  // never waits
bool HasKeyboardFocus();
// The keyboard over the pass just pumped, taken: the next pass has presses of its own.
KeyboardPass TakeKeyboard();
void ReadPointer(Pointer& pointer);  // the window is open
// The fingers on the picture now, and those put down since the last call, forgotten then.
void TakeTouches(std::vector<Touch>& held, std::vector<Touch>& begun);
int TakeWheel();  // the notches turned since the last call, forgotten then
void SetClipboard(const std::string& text);
std::string Clipboard();

}  // namespace backend
}  // namespace platform
