// The three set-up routines: the window, the renderer and the keyboard.
#include "app/setup.h"

#include "app/asset_directory.h"
#include "app/globals.h"
#include "platform/platform.h"

bool CreateGameWindow(const char* title, int x, int y, int width, int height) {
    // The game's picture keeps its size whatever the window's: a window of another size shows it
    // scaled to fit.
    if (!platform::OpenWindow(title, x, y, width, height,
                              AssetPath("icons/hicolor/64x64/apps/driftle.png"))) {
        return false;
    }
    platform::SetIntegerScaling(integerScale);
    if (startFullscreen) {
        platform::SetFullscreen(true);
    }
    return true;
}

bool InitializeDevice() {
    using platform::RendererKind;
    const bool accelerated =
        rendererChoice != RendererChoice::Software &&
        platform::CreateRenderer(RendererKind::Accelerated, rendererChoice == RendererChoice::Accelerated);
    if (accelerated || platform::CreateRenderer(RendererKind::Software)) {
        return true;
    }
    platform::ShowError("InitializeDevice()", "Failed to create even the reference device!");
    return false;
}

void InitializeInput() {
    // Without a keyboard every frame reads no key down.
    platform::OpenKeyboard();
}
