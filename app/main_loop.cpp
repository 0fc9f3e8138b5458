// The game's entry point, its window procedure and the main loop.
#include "app/main_loop.h"

#include <cstdio>

#include "app/frame.h"
#include "app/globals.h"
#include "app/load_game.h"
#include "app/setup.h"
#include "gameplay/fan.h"
#include "platform/assets.h"

namespace {
HWND gameWindow = nullptr;
MSG message;
}  // namespace

LRESULT WindowProc(HWND window, UINT code, WPARAM wParam, LPARAM lParam) {
    switch (code) {
        case WM_DESTROY:
            running = false;
            break;
        case WM_LBUTTONDOWN:
            // Clicks place and aim fans in the current level whatever the game state.
            if (currentLevel >= 0 && static_cast<std::size_t>(currentLevel) < levels.size()) {
                const int x = LOWORD(static_cast<std::uintptr_t>(lParam));
                const int y = HIWORD(static_cast<std::uintptr_t>(lParam));
                std::vector<Fan>& fans = levels[currentLevel].placedFans;
                if (aimingFan) {
                    AimFan(fans, aimingFan, x, y);
                } else {
                    PlaceFan(fans, aimingFan, x, y);
                }
            }
            break;
        default:
            break;
    }
    return DefWindowProcA(window, code, wParam, lParam);
}

bool StartUp(HINSTANCE instance) {
    gameWindow = CreateGameWindow("Driftle 0.0.1030", 100, 0, 1024, 875);
    InitializeDevice(gameWindow);
    if (device == nullptr) {
        // Everything after this needs the device: end without running a frame.
        return false;
    }
    InitializeInput(instance, gameWindow);
    LoadGame(device);
    return true;
}

void RunPass() {
    if (PeekMessageA(&message, gameWindow, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
    if (!levelLoaded) {
        LoadCurrentLevel();
    }
    UpdateFrame();
    RenderFrame(device);
    if (levels[currentLevel].IsFinished()) {
        FinishCurrentLevel();
    }
}

HWND GameWindow() {
    return gameWindow;
}

void ShutDown() {
    device->Release();
    device = nullptr;
    DestroyWindow(gameWindow);
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (!StartUp(instance)) {
        return 1;
    }
    while (running) {
        RunPass();
    }
    ShutDown();
    return 0;
}

bool UseAssetDirectory(const std::string& directory) {
    if (directory.empty()) {
        std::fprintf(stderr,
                     "driftle: cannot find the asset directory (looked for assets/ beside the executable "
                     "and share/driftle/ under the install prefix)\n");
        return false;
    }
    if (!platform::DirectoryExists(directory)) {
        std::fprintf(stderr, "driftle: the asset directory %s does not exist\n", directory.c_str());
        return false;
    }
    platform::SetAssetDirectory(directory);
    if (mapsPath.empty()) {
        mapsPath = platform::AssetPath("maps.txt");
    }
    return true;
}
