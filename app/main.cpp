// The game's program: reads its few options, finds its assets, then runs the game in a real window.
#include <cstdio>
#include <cstring>

#include "app/asset_directory.h"
#include "app/globals.h"
#include "app/main_loop.h"

namespace {

constexpr const char* kUsage = "usage: driftle [--renderer software|accelerated]\n";

// False, after the usage, for anything it does not know.
bool ReadOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--renderer") == 0 && i + 1 < argc) {
            const char* value = argv[++i];
            if (std::strcmp(value, "software") == 0) {
                rendererChoice = RendererChoice::Software;
                continue;
            }
            if (std::strcmp(value, "accelerated") == 0) {
                rendererChoice = RendererChoice::Accelerated;
                continue;
            }
        }
        std::fprintf(stderr, "driftle: unknown option or value: %s\n%s", argv[i], kUsage);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ReadOptions(argc, argv)) {
        return 2;
    }
    if (!UseAssetDirectory(FindAssetDirectory())) {
        return 1;
    }
    return RunGame();
}
