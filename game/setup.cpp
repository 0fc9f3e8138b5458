// The three set-up routines: the window, the renderer and the keyboard.
#include "game/setup.h"

#include "game/asset_directory.h"
#include "platform/platform.h"

bool CreateGameWindow(const std::string& title, int x, int y, int width, int height,
                      const WindowOptions& options) {
    // The game's picture keeps its size whatever the window's: a window of another size shows it
    // scaled to fit.
    platform::OpenWhereLeft(options.place);
    if (!platform::OpenWindow(title, x, y, width, height, WindowIconPath())) {
        return false;
    }
    platform::SetIntegerScaling(options.integerScale);
    if (options.fullscreen) {
        platform::SetFullscreen(true);
    }
    return true;
}

bool InitializeDevice(const WindowOptions& options) {
    using platform::RendererKind;
    const RendererKind kind = options.renderer == RendererChoice::Software      ? RendererKind::Software
                              : options.renderer == RendererChoice::Accelerated ? RendererKind::Accelerated
                                                                                : RendererKind::Automatic;
    // An accelerated renderer asked for that cannot be made leaves the software one.
    if (platform::CreateRenderer(kind) || platform::CreateRenderer(RendererKind::Software)) {
        return true;
    }
    platform::ShowError("InitializeDevice()", "Failed to create even the reference device!");
    return false;
}

void InitializeInput() {
    // Without a keyboard every frame reads no key down.
    platform::OpenKeyboard();
}

bool OpenGameWindow(const std::string& title, const WindowOptions& options) {
    CreateGameWindow(title, WINDOW_X, WINDOW_Y, PICTURE_WIDTH, PICTURE_HEIGHT, options);
    if (!InitializeDevice(options)) {
        // Everything after this needs the renderer: end without running a frame.
        return false;
    }
    InitializeInput();
    return true;
}

void CloseGameWindow() {
    platform::DestroyRenderer();
    platform::CloseWindow();
}
