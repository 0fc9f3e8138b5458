// The game's main loop and its window procedure.
#include "app/main_loop.h"

#include "app/frame.h"
#include "app/globals.h"
#include "app/load_game.h"
#include "app/setup.h"
#include "gameplay/fan.h"

void WindowProc(const platform::WindowEvent& event) {
    switch (event.kind) {
        case platform::WindowEvent::Kind::Close:
            platform::CloseWindow();
            running = false;
            break;
        case platform::WindowEvent::Kind::FocusLost:
            // A player who turns to another window finds the game waiting, as Escape would leave it.
            if (gameState == STATE_PLAYING) {
                gameState = STATE_PAUSED;
            }
            break;
        case platform::WindowEvent::Kind::Click:
            // Clicks place and aim fans in the current level whatever the game state.
            if (currentLevel >= 0 && static_cast<std::size_t>(currentLevel) < levels.size()) {
                std::vector<Fan>& fans = levels[currentLevel].placedFans;
                if (aimingFan) {
                    AimFan(fans, aimingFan, event.x, event.y);
                } else {
                    PlaceFan(fans, aimingFan, event.x, event.y);
                }
            }
            break;
    }
}

bool StartUp() {
    // Before any window: a game without its levels never shows one.
    if (!CheckMapFile()) {
        return false;
    }
    CreateGameWindow(GAME_TITLE, WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT);
    if (!InitializeDevice()) {
        // Everything after this needs the renderer: end without running a frame.
        return false;
    }
    InitializeInput();
    LoadGame();
    return true;
}

void RunPass() {
    // At most one event per pass, so two clicks of one moment reach the game in two passes.
    if (const auto event = platform::NextWindowEvent()) {
        WindowProc(*event);
    }
    if (!levelLoaded) {
        LoadCurrentLevel();
    }
    UpdateFrame();
    RenderFrame();
    if (levels[currentLevel].IsFinished()) {
        FinishCurrentLevel();
    }
}

void ShutDown() {
    platform::DestroyRenderer();
    platform::CloseWindow();
}

int RunGame() {
    if (!StartUp()) {
        return 1;
    }
    while (running) {
        RunPass();
    }
    ShutDown();
    return 0;
}
