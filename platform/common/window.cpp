// The window, the renderer, the event queue and the keys: the parts both backends share.
#include "platform/common/backend.h"

#include <string>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

constinit Screen screen;

std::deque<WindowEvent>& PendingEvents() {
    static std::deque<WindowEvent> pending;
    return pending;
}

namespace {

// Pictures of a whole frame come and go (an image decoded before it is made a texture, a background
// given back while its screen is away): each is given its own pages, handed back to the system as
// it goes. Left to itself, glibc's allocator would take every such size, once freed, for one to
// keep in its heap, where what is freed stays the process's.
void PicturesOnTheirOwnPages() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace

bool OpenWindow(const std::string& title, int x, int y, int width, int height, const std::string& iconPath) {
    // One window for the whole run: asking again keeps it.
    if (screen.windowOpen) {
        return true;
    }
    PicturesOnTheirOwnPages();
    if (!backend::OpenWindow(title, x, y, width, height, iconPath)) {
        return false;
    }
    screen.windowOpen = true;
    screen.width = width;
    screen.height = height;
    return true;
}

void CloseWindow() {
    if (screen.windowOpen) {
        screen.windowOpen = false;
        PendingEvents().clear();
        backend::HideWindow();
    }
    // The renderer draws into the window, so the window itself goes only after it.
    if (screen.renderer == nullptr) {
        backend::DestroyWindow();
    }
}

RendererInUse& RendererNow() {
    static RendererInUse now;
    return now;
}

RendererInUse Renderer() {
    return RendererNow();
}

namespace {

// Why the last accelerated renderer asked for was not made: a software one made next stands in for
// it, and says so.
std::string& Refused() {
    static std::string refused;
    return refused;
}

// Takes the renderer the backend makes, as kind, for why.
bool Take(RendererKind kind, bool forced, const std::string& why) {
    std::string device;
    std::string refused;
    // The screen holds it from here on: it must stay trivially destructible, for the images.
    screen.renderer =
        backend::CreateRenderer(kind == RendererKind::Accelerated, forced, device, refused).release();
    ++screen.pictureNumber;  // a new renderer shows nothing of the old one's
    if (screen.renderer == nullptr) {
        if (kind == RendererKind::Accelerated) {
            Refused() = refused;
        }
        return false;
    }
    RendererNow() = RendererInUse{kind, device, why.empty() ? Refused() : why};
    Refused().clear();
    return true;
}

}  // namespace

bool CreateRenderer(RendererKind kind) {
    if (screen.renderer != nullptr) {
        return true;
    }
    if (!screen.windowOpen) {
        return false;
    }
    switch (kind) {
        case RendererKind::Automatic:
            // Taken as kept up until the backend, which may judge it, says otherwise.
            return Take(RendererKind::Accelerated, false, "taken by itself") ||
                   Take(RendererKind::Software, true, "");
        case RendererKind::Accelerated:
            return Take(kind, true, "asked for");
        case RendererKind::Software:
            // After a refused accelerated one, why that was.
            return Take(kind, true, Refused().empty() ? "asked for" : "");
    }
    return false;
}

void ReplaceWithSoftware(const std::string& why) {
    const std::uint32_t gone = screen.generation;
    DestroyRenderer();
    // Should even the software renderer fail here, the accelerated one again: a slow picture is
    // better than none.
    if (!Take(RendererKind::Software, true, why) &&
        !Take(RendererKind::Accelerated, true, why + "; no software renderer could be made")) {
        return;
    }
    LoadImagesAgain(gone);
}

void DestroyRenderer() {
    if (screen.renderer == nullptr) {
        return;
    }
    SDL_DestroyRenderer(screen.renderer);  // its textures go with it
    screen.renderer = nullptr;
    ++screen.generation;
    backend::RendererDestroyed();
}

std::uint64_t PictureNumber() {
    return screen.pictureNumber;
}

void SetClipboardText(const std::string& text) {
    backend::SetClipboard(text);
}

std::string ClipboardText() {
    return backend::Clipboard();
}

PassInput BeginPass() {
    PassInput input;
    input.keyboardLost = true;  // until the window is found in front, with a keyboard
    if (!screen.windowOpen) {
        input.terminate = TerminateSignal() != 0;
        return input;
    }
    backend::BeginPass();
    std::deque<WindowEvent>& pending = PendingEvents();
    backend::PumpEvents(pending);
    // After the queue was looked into: a signal that came meanwhile counts in this pass, as an event
    // does.
    input.terminate = TerminateSignal() != 0;
    if (!screen.windowOpen) {
        return input;
    }
    if (!pending.empty()) {
        const WindowEvent event = pending.front();
        pending.pop_front();
        switch (event.kind) {
            case WindowEvent::Kind::Click:
                input.click = Click{event.x, event.y};
                break;
            case WindowEvent::Kind::RightClick:
                input.rightClick = Click{event.x, event.y};
                break;
            case WindowEvent::Kind::Close:
                input.close = true;
                break;
            case WindowEvent::Kind::FocusLost:
                input.focusLost = true;
                break;
        }
    }
    // Keys pressed in another window never reach the game.
    KeyboardPass keyboard = backend::TakeKeyboard();
    if (screen.keyboardOpen && backend::HasKeyboardFocus()) {
        input.keyboard = keyboard.held;
        input.presses = std::move(keyboard.presses);
        input.text = std::move(keyboard.text);
        input.keyboardLost = keyboard.lost;
        input.pad = ReadPad();
        input.padPressed = ReadPadPressed();
        input.aim = ReadAimStick();
    }
    backend::ReadPointer(input.pointer);
    backend::TakeTouches(input.touches, input.touchesBegun);
    input.wheel = backend::TakeWheel();
    return input;
}

}  // namespace platform
