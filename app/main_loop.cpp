// The game's main loop and its window procedure.
#include "app/main_loop.h"

#include <cstdio>

#include "app/frame.h"
#include "app/globals.h"
#include "app/load_game.h"
#include "app/setup.h"
#include "app/trace.h"
#include "gameplay/fan.h"

void WindowProc(const platform::WindowEvent& event) {
    switch (event.kind) {
        case platform::WindowEvent::Kind::Close:
            platform::CloseWindow();
            running = false;
            break;
        case platform::WindowEvent::Kind::FocusLost:
            // A player who turns to another window finds the game waiting, as Escape would leave it.
            // Not while recording: a replay script has no such event, and its replay would go on.
            if (gameState == STATE_PLAYING && pauseOnFocusLoss) {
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

std::optional<platform::WindowEvent> RunPass() {
    // At most one event per pass, so two clicks of one moment reach the game in two passes.
    const auto event = platform::NextWindowEvent();
    if (event) {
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
    return event;
}

void ShutDown() {
    platform::DestroyRenderer();
    platform::CloseWindow();
}

namespace {

// Says once, at the end, that a file of the run is incomplete.
bool Complete(const PassWriter* writer, const char* what) {
    if (writer == nullptr || writer->Failure().empty()) {
        return true;
    }
    std::fprintf(stderr, "driftle: the %s %s is incomplete: %s\n", what, writer->Path().c_str(),
                 writer->Failure().c_str());
    return false;
}

}  // namespace

int RunGame(Recorder* recorder, PassWriter* trace) {
    if (!StartUp()) {
        return 1;
    }
    if (trace != nullptr) {
        trace->Write(TRACE_HEADER);
    }
    std::int64_t pass = 0;
    for (; running; ++pass) {
        const auto event = RunPass();
        if (recorder != nullptr) {
            const bool click = event && event->kind == platform::WindowEvent::Kind::Click;
            recorder->Pass(pass, keys, click, click ? event->x : 0, click ? event->y : 0);
        }
        if (trace != nullptr) {
            trace->Write(TraceRow(pass));
            trace->EndPass();
        }
    }
    if (recorder != nullptr) {
        recorder->End(pass - 1);
    }
    if (trace != nullptr) {
        trace->Close();
    }
    ShutDown();
    const bool recorded = Complete(recorder != nullptr ? &recorder->out : nullptr, "recording");
    const bool traced = Complete(trace, "trace");
    return recorded && traced ? 0 : 1;
}
