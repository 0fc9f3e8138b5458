// The game's program: finds its assets, then runs the game in a real window.
#include "app/asset_directory.h"
#include "app/main_loop.h"

int main() {
    if (!UseAssetDirectory(FindAssetDirectory())) {
        return 1;
    }
    return RunGame();
}
