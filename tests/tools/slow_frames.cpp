// For the renderer trial's real-window test: in a fullscreen window, with the accelerated renderer
// the game's own choice takes there whatever it is (under Xvfb, the software GL), frames that each
// cost some three passes, as a GPU too slow for its screen draws them; once the software renderer
// has taken its place, the same picture at no cost. The picture: the image given at (100, 100), and
// turned a quarter turn anticlockwise about (400, 300), on blue. Which renderer draws goes to
// standard output as a line "renderer: ..." as the window opens and whenever it changes; the program
// ends with status 0 once its window is asked to close.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/desktop/window_backend.h"
#include "platform/platform.h"

namespace {

std::string Said() {
    const platform::RendererInUse now = platform::Renderer();
    const bool accelerated = now.kind == platform::RendererKind::Accelerated;
    return std::string("renderer: ") + (accelerated ? "accelerated, " + now.device : "software") + " (" +
           now.why + ")";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: slow_frames IMAGE\n");
        return 2;
    }
    platform::windowed::TakeAnyAcceleratedRenderer();
    if (!platform::OpenWindow("slow frames", 0, 0, 1024, 875)) {
        return 3;
    }
    platform::SetFullscreen(true);
    if (!platform::CreateRenderer(platform::RendererKind::Automatic)) {
        return 3;
    }
    const platform::Image image = platform::LoadImage(argv[1]);
    if (image.Empty()) {
        return 3;
    }
    std::string said = Said();
    std::printf("%s\n", said.c_str());
    std::fflush(stdout);
    for (;;) {
        const platform::PassInput input = platform::BeginPass();
        if (input.close || input.terminate) {
            break;
        }
        if (platform::FrameWanted()) {
            platform::BeginFrame(0xFF2040C0u);
            platform::DrawImage(image, Vector2(100, 100));
            platform::DrawImageTurned(image, Vector2(400, 300), -1.5707964f);
            if (platform::Renderer().kind == platform::RendererKind::Accelerated) {
                std::this_thread::sleep_for(std::chrono::milliseconds(45));
            }
        }
        platform::EndFrame();
        if (Said() != said) {
            said = Said();
            std::printf("%s\n", said.c_str());
            std::fflush(stdout);
        }
    }
    platform::DestroyRenderer();
    platform::CloseWindow();
    return 0;
}
