// For the editor's signal test: runs the level editor on the headless backend with the signals
// caught as the real window catches them, paints level 1's cell (6, 6) with a wall unless told not
// to, then sends itself the signal named and ends as the editor does, with its exit status.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/editor_command.h"
#include "game/asset_directory.h"
#include "platform/headless/headless.h"

int main(int argc, char** argv) {
    const bool paint = !(argc == 4 && std::strcmp(argv[3], "--no-edit") == 0);
    const int signal = argc < 3                               ? 0
                       : std::strcmp(argv[1], "SIGTERM") == 0 ? SIGTERM
                       : std::strcmp(argv[1], "SIGINT") == 0  ? SIGINT
                       : std::strcmp(argv[1], "SIGHUP") == 0  ? SIGHUP
                                                              : 0;
    if (signal == 0 || argc > 4 || (argc == 4 && paint)) {
        std::fprintf(stderr, "usage: signal_edit SIGTERM|SIGINT|SIGHUP FILE [--no-edit]\n");
        return 2;
    }
    if (!UseAssetDirectory(DRIFTLE_ASSET_DIR) || !platform::OpenWindow("editor", 0, 0, 1024, 875) ||
        !platform::CreateRenderer(platform::RendererKind::Software) || !platform::OpenKeyboard()) {
        return 3;
    }
    platform::CatchTerminateSignals();
    auto screen = std::make_unique<EditorScreen>();
    std::string error;
    if (!screen->Model().Open(argv[2], 1, error)) {
        std::fprintf(stderr, "signal_edit: %s\n", error.c_str());
        return 3;
    }
    screen->LoadResources();
    const auto source = [&](std::int64_t pass) -> std::optional<platform::PassInput> {
        if (pass == 1 && paint) {
            headless::PostClick(6 * 64 + 32, 6 * 64 + 32);
        }
        if (pass == 4) {
            std::raise(signal);
        }
        // Never reached when the signal takes: the editor ends in the pass after it.
        if (pass == 60) {
            return std::nullopt;
        }
        return platform::BeginPass();
    };
    return RunEditor(std::move(screen), source);
}
