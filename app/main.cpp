// The game's program: finds its assets, then runs the game in a real window.
#include "app/main_loop.h"
#include "platform/assets.h"

int main() {
    if (!UseAssetDirectory(platform::FindAssetDirectory())) {
        return 1;
    }
    return RunGame();
}
