// Inside the platform layer only: the objects behind the game's handles and interfaces, the state
// they live in, and the few operations each backend (real window, headless) provides.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/crt.h"
#include "platform/d3d9.h"
#include "platform/win32.h"

struct WindowObject {
    std::string className;
    std::string title;
    WNDPROC procedure = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    DWORD style = 0;
    bool destroyed = false;
    SDL_Window* sdlWindow = nullptr;  // the real window; none under the headless backend

    WindowObject() = default;
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;
    ~WindowObject();
};

namespace platform {

// The renderer of one device. Textures, sprites and fonts made from the device share it, so it
// outlives the device's own release for as long as any of them is alive.
struct RenderContext {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;  // the offscreen picture of the headless backend
    HWND window = nullptr;
    bool vsync = false;

    RenderContext() = default;
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;
    ~RenderContext();
};

// Everything the layer makes for the game, with the count of references the game holds.
struct Resource {
    ULONG references = 1;
    virtual ~Resource() = default;
};

struct State {
    std::unordered_map<const void*, std::unique_ptr<Resource>> resources;
    std::vector<std::unique_ptr<WindowObject>> windows;
    std::unordered_map<std::string, WNDCLASSEXA> classes;
    std::deque<MSG> messages;
    int cursorCount = 0;
    bool ttfStarted = false;

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();
};

// Built on first use, which every file that includes the platform headers makes happen before its
// own globals are built; so it is destroyed after all of them.
State& GetState();

// Adds an object made for the game; key is the interface pointer the game is handed.
template <typename T>
T* Track(std::unique_ptr<T> object, const void* key) {
    T* raw = object.get();
    GetState().resources.emplace(key, std::move(object));
    return raw;
}
Resource* Find(const void* key);
ULONG AddReference(const void* key);
ULONG ReleaseReference(const void* key);

bool IsLiveWindow(HWND window);
bool StartFonts();

namespace backend {

// Makes the visible window for w; false, with the reason on standard error, when it cannot.
bool OpenWindow(WindowObject& w);
void HideWindow(WindowObject& w);
// Turns what happened since the last call into queued messages; never waits.
void PumpEvents(std::deque<MSG>& queue);
bool HasKeyboardFocus(const WindowObject& w);
// Bit 0x80 at each DIK_ code held.
void ReadKeys(BYTE keys[256]);
bool InputFails();
// The renderer of a device on w: accelerated for the HAL device, software for REF. None on failure.
std::shared_ptr<RenderContext> CreateRenderer(WindowObject& w, bool accelerated);
bool DeviceFails(bool accelerated);
// Shows the frame and paces the loop.
void Present(RenderContext& context);
crt::Time64 Now();
void ShowMessage(WindowObject* owner, const char* caption, const char* text);
// Last thing at exit, after every window and renderer is gone.
void Shutdown();

}  // namespace backend
}  // namespace platform
