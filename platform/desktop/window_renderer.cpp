// Choosing the desktop window's renderer: accelerated or software, and never, unless asked for, an
// accelerated one that is a software rasteriser in disguise.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/desktop/window_backend.h"

namespace {

// Whether an OpenGL renderer runs on a software rasteriser: Mesa's llvmpipe, softpipe or swrast.
bool IsEmulatedGpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name =
        getString != nullptr ? reinterpret_cast<const char*>(getString(0x1F01)) : nullptr;  // GL_RENDERER
    return name != nullptr &&
           (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
            std::strstr(name, "swrast") != nullptr || std::strstr(name, "Software Rasterizer") != nullptr);
}

// Whether the machine has a graphics device OpenGL could run on: a kernel DRM node, or the
// proprietary NVIDIA driver's. Without one, an accelerated renderer can only be the software
// rasteriser, and merely trying it loads some 70 MB of libraries and costs most of start-up.
bool HasGpuDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) {
            return true;
        }
    }
    return std::filesystem::exists("/dev/nvidia0", error);
}

}  // namespace

namespace platform::backend {

RendererPtr CreateRenderer(bool accelerated, bool acceptEmulated) {
    // Left to itself SDL shows a software renderer's frames through an OpenGL texture, which on a
    // machine without a GPU is the very rasteriser the software renderer stands in for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, accelerated ? "1" : "0");
    if (accelerated && !acceptEmulated && !HasGpuDevice()) {
        return nullptr;
    }
    RendererPtr renderer = windowed::MakeRenderer(accelerated);
    if (renderer && accelerated && !acceptEmulated && IsEmulatedGpu(renderer.get())) {
        return nullptr;
    }
    windowed::PacerStartsAtNextPass();
    return renderer;
}

}  // namespace platform::backend
