// Choosing the desktop window's renderer: accelerated or software, and never, unless asked for, an
// accelerated one that is a software rasteriser in disguise: what its OpenGL calls itself tells
// most, and one that hides it is judged by its first frames (window_backend.cpp).
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/desktop/window_backend.h"

namespace {

// What draws for the renderer: SDL's name for it, and for an OpenGL one what OpenGL names as its
// renderer ("opengl: llvmpipe (LLVM 15.0.6, 256 bits)").
std::string DeviceName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        return "unknown";
    }
    const std::string name = info.name;
    if (!name.starts_with("opengl")) {
        return name;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* gl =
        getString != nullptr ? reinterpret_cast<const char*>(getString(0x1F01)) : nullptr;  // GL_RENDERER
    return gl != nullptr ? name + ": " + gl : name;
}

// Whether an OpenGL renderer runs on a software rasteriser: Mesa's llvmpipe, softpipe or swrast.
bool IsEmulatedGpu(const std::string& device) {
    return device.starts_with("opengl") &&
           (device.find("llvmpipe") != std::string::npos || device.find("softpipe") != std::string::npos ||
            device.find("swrast") != std::string::npos ||
            device.find("Software Rasterizer") != std::string::npos);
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

bool plainChecks = true;  // see TakeAnyAcceleratedRenderer

}  // namespace

namespace platform::windowed {

void TakeAnyAcceleratedRenderer() {
    plainChecks = false;
}

}  // namespace platform::windowed

namespace platform::backend {

RendererPtr CreateRenderer(bool accelerated, bool forced, std::string& device, std::string& refused) {
    // Left to itself SDL shows a software renderer's frames through an OpenGL texture, which on a
    // machine without a GPU is the very rasteriser the software renderer stands in for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, accelerated ? "1" : "0");
    const bool checked = accelerated && !forced && plainChecks;
    if (checked && !HasGpuDevice()) {
        refused = "no graphics device for the accelerated one to run on";
        return nullptr;
    }
    RendererPtr renderer = windowed::MakeRenderer(accelerated);
    if (!renderer) {
        refused = std::string("no ") + (accelerated ? "accelerated" : "software") +
                  " renderer could be made: " + SDL_GetError();
        return nullptr;
    }
    device = DeviceName(renderer.get());
    if (checked && IsEmulatedGpu(device)) {
        refused = "the accelerated one is a software GL, " + device.substr(device.find(": ") + 2);
        return nullptr;
    }
    // One the game took by itself is judged by its first frames; one the player asked for is kept.
    windowed::JudgeFrames(accelerated && !forced);
    windowed::PacerStartsAtNextPass();
    return renderer;
}

}  // namespace platform::backend
