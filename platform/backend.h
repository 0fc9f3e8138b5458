// Inside the platform only: what stands behind the game's handles, the state the two backends
// share, and the few operations each backend (real window, headless) provides.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "platform/platform.h"

namespace platform {

// The renderer and the window as the shared code sees them. Trivially destructible, so it is
// still there while the game's own globals give their images back at exit.
struct Screen {
    SDL_Renderer* renderer = nullptr;
    // Bumped whenever a renderer goes: the textures made before went with it.
    std::uint32_t generation = 1;
    bool windowOpen = false;
    bool keyboardOpen = false;
    int width = 0;
    int height = 0;
};
extern constinit Screen screen;

// Only while there is a renderer and its window is on the screen.
inline bool CanDraw() {
    return screen.renderer != nullptr && screen.windowOpen;
}

struct Image::Data {
    SDL_Texture* texture = nullptr;
    std::uint32_t generation = 0;
    int width = 0;
    int height = 0;
    bool opaque = false;  // no pixel lets anything through: blending it changes nothing
    std::string path;     // a copy loads the image again from here

    Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data();
    bool Usable() const { return texture != nullptr && generation == screen.generation; }
};

struct TextLine {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

struct Font::Data {
    TTF_Font* font = nullptr;
    int cellHeight = 0;
    std::string face;
    bool bold = false;
    std::uint32_t generation = 0;
    std::unordered_map<std::string, TextLine> cache;  // rendered lines, in white

    Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;
    ~Data();
    void ClearCache();
};

// The events taken from the window system and not yet handed to the game.
std::deque<WindowEvent>& PendingEvents();

namespace backend {

// False, with the reason on standard error, when no window can be shown.
bool OpenWindow(const std::string& title, int x, int y, int width, int height);
void HideWindow();
void DestroyWindow();
// The renderer of the window: accelerated or software. None on failure.
SDL_Renderer* CreateRenderer(bool accelerated);
// After the renderer itself is gone.
void RendererDestroyed();
bool OpenKeyboard();
// Turns what happened since the last call into pending events; never waits.
void PumpEvents(std::deque<WindowEvent>& pending);
bool HasKeyboardFocus();
// Bit 0x80 at each key held.
void ReadKeys(KeyboardState& keys);
// Shows the frame and paces the loop.
void Present();
std::int64_t Now();
void ShowMessage(const std::string& caption, const std::string& text);

}  // namespace backend
}  // namespace platform
