// The game's program: finds its assets, then runs the entry point in a real window.
#include "app/main_loop.h"
#include "platform/assets.h"

int main() {
    if (!UseAssetDirectory(platform::FindAssetDirectory())) {
        return 1;
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, 0);
}
