// Window class and window, the message queue and window procedure dispatch, message boxes and the
// cursor, plus the layer's own state and the reference counts of the objects it hands out.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "platform/backend.h"

// Keeps windows, window classes, queued messages and counted resources in one shared State, and
// passes messages between the platform backend and the window procedures. A class must be
// registered before a window can be created from it, since the window takes its procedure from the
// class. PeekMessageA pumps backend events into the queue and hands one out, DispatchMessageA
// calls the window's procedure with it, and creation and destruction call that procedure directly.
// DestroyWindow only marks a window, so IsLiveWindow has to tell live handles from dead ones.
struct InstanceObject {
    int unused = 0;
};
struct BrushObject {
    int unused = 0;
};
struct IconObject {
    int unused = 0;
};

namespace {
InstanceObject theInstance;
BrushObject systemBrushes[32];
IconObject applicationIcon;
}  // namespace

WindowObject::~WindowObject() {
    if (sdlWindow != nullptr) {
        SDL_DestroyWindow(sdlWindow);
    }
}

namespace platform {

// The renderer goes before the surface, since a software renderer draws into its surface for as
// long as it exists.
RenderContext::~RenderContext() {
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
    }
    if (target != nullptr) {
        SDL_FreeSurface(target);
    }
}

State::~State() {
    // What the game never released goes now, before the windows and the libraries under it.
    resources.clear();
    windows.clear();
    if (ttfStarted) {
        TTF_Quit();
    }
    IMG_Quit();
    backend::Shutdown();
}

State& GetState() {
    static State state;
    return state;
}

// Building the state inside this constructor makes it older than the anchor, so at exit it
// outlives a static anchor and the statics built after that.
StateAnchor::StateAnchor() {
    GetState();
}

Resource* Find(const void* key) {
    auto& resources = GetState().resources;
    const auto it = resources.find(key);
    return it == resources.end() ? nullptr : it->second.get();
}

ULONG AddReference(const void* key) {
    Resource* resource = Find(key);
    return resource == nullptr ? 0 : ++resource->references;
}

// An unknown key gives 0, the same answer as a last release.
ULONG ReleaseReference(const void* key) {
    auto& resources = GetState().resources;
    const auto it = resources.find(key);
    if (it == resources.end()) {
        return 0;
    }
    // The count is copied out first, because the erase takes away the entry it is reached through.
    const ULONG left = --it->second->references;
    if (left == 0) {
        resources.erase(it);
    }
    return left;
}

// The handle passed in is compared with the list but never dereferenced, so a pointer to no window
// at all just gives false.
bool IsLiveWindow(HWND window) {
    if (window == nullptr) {
        return false;
    }
    for (const auto& w : GetState().windows) {
        if (w.get() == window) {
            return !w->destroyed;
        }
    }
    return false;
}

// A failed start leaves the flag false, so the next call tries again; once it is true, State's
// destructor owes one TTF_Quit.
bool StartFonts() {
    State& state = GetState();
    if (!state.ttfStarted) {
        state.ttfStarted = TTF_Init() == 0;
    }
    return state.ttfStarted;
}

}  // namespace platform

ULONG PlatformObject::AddRef() {
    return platform::AddReference(this);
}
ULONG PlatformObject::Release() {
    return platform::ReleaseReference(this);
}

HMODULE GetModuleHandleA(LPCSTR) {
    return &theInstance;
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        windowClass->lpfnWndProc == nullptr) {
        return 0;
    }
    auto& classes = platform::GetState().classes;
    if (classes.count(windowClass->lpszClassName) != 0) {
        return 0;  // already registered
    }
    classes[windowClass->lpszClassName] = *windowClass;
    // The size already counts the new class, so the first one registered gets 0xC001; 0 is left to
    // mean failure.
    return static_cast<ATOM>(0xC000 + classes.size());
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, void*) {
    platform::State& state = platform::GetState();
    if (className == nullptr) {
        return nullptr;
    }
    const auto found = state.classes.find(className);
    if (found == state.classes.end()) {
        return nullptr;
    }
    auto window = std::make_unique<WindowObject>();
    window->className = className;
    window->title = windowName != nullptr ? windowName : "";
    window->procedure = found->second.lpfnWndProc;
    window->x = x;
    window->y = y;
    window->width = std::max(width, 1);
    window->height = std::max(height, 1);
    window->style = style;
    if (!platform::backend::OpenWindow(*window)) {
        return nullptr;
    }
    HWND handle = window.get();
    // Listed before WM_CREATE is sent, so that the procedure can already post to the handle or
    // destroy it.
    state.windows.push_back(std::move(window));
    if (handle->procedure(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    return handle;
}

BOOL DestroyWindow(HWND window) {
    if (!platform::IsLiveWindow(window)) {
        return FALSE;
    }
    // Marked first, so a procedure that calls DestroyWindow again while handling WM_DESTROY gets
    // FALSE instead of recursing, and one that posts to the window is refused.
    window->destroyed = true;
    platform::backend::HideWindow(*window);
    auto& messages = platform::GetState().messages;
    messages.erase(
        std::remove_if(messages.begin(), messages.end(), [window](const MSG& m) { return m.hwnd == window; }),
        messages.end());
    // The handle stays valid memory until exit, so late calls on it simply fail.
    window->procedure(window, WM_DESTROY, 0, 0);
    return TRUE;
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= 32) {
        return nullptr;
    }
    return &systemBrushes[index];
}

HICON LoadIconA(HINSTANCE, LPCSTR) {
    return &applicationIcon;
}

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (message == nullptr) {
        return FALSE;
    }
    if (window != nullptr && !platform::IsLiveWindow(window)) {
        return FALSE;
    }
    auto& messages = platform::GetState().messages;
    platform::backend::PumpEvents(messages);
    for (auto it = messages.begin(); it != messages.end(); ++it) {
        // Both limits at 0 let every message through; 0x0201 for both picks out WM_LBUTTONDOWN
        // alone and leaves the others queued.
        const bool inRange =
            (filterMin == 0 && filterMax == 0) || (it->message >= filterMin && it->message <= filterMax);
        if ((window == nullptr || it->hwnd == window) && inRange && platform::IsLiveWindow(it->hwnd)) {
            *message = *it;
            if ((removeFlags & PM_REMOVE) != 0) {
                // The erase invalidates the iterator, so the loop must not go on after it.
                messages.erase(it);
            }
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* message) {
    if (message == nullptr || !platform::IsLiveWindow(message->hwnd)) {
        return 0;
    }
    return message->hwnd->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

// The 0 given for WM_CREATE is not -1, so a procedure that passes it on here lets creation
// continue.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_CLOSE) {
        DestroyWindow(window);
    }
    return 0;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!platform::IsLiveWindow(window)) {
        return FALSE;
    }
    platform::GetState().messages.push_back(MSG{window, message, wParam, lParam, 0, POINT{0, 0}});
    return TRUE;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
    platform::backend::ShowMessage(platform::IsLiveWindow(owner) ? owner : nullptr,
                                   caption != nullptr ? caption : "Error", text != nullptr ? text : "");
    return IDOK;
}

int ShowCursor(BOOL show) {
    platform::State& state = platform::GetState();
    // Hides and shows must balance: at -2, one call with TRUE gives -1 and the cursor is still
    // hidden. Before video starts only the count changes.
    state.cursorCount += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(state.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return state.cursorCount;
}
