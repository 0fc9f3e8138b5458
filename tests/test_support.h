// Shared fixtures for the tests: a headless window, device and keyboard made once per process, and
// a way to draw one frame and read back the picture.
#pragma once

#include <functional>
#include <string>

#include "platform/d3dx9.h"
#include "platform/dinput.h"
#include "platform/headless.h"

namespace testing_support {

HWND TestWindow();                     // 1024 by 875 client area
IDirect3DDevice9* TestDevice();        // a device on TestWindow()
IDirectInputDevice8A* TestKeyboard();  // the scripted keyboard, data format set

// Clears to opaque black, runs draw between BeginScene and EndScene, presents, and returns the
// presented picture.
const headless::Picture& DrawFrame(const std::function<void()>& draw);

// A file in a fresh temporary directory holding text; the directory is removed at exit.
std::string WriteTempFile(const std::string& name, const std::string& text);

// Channels of a 0xAARRGGBB pixel.
inline int Red(std::uint32_t p) {
    return (p >> 16) & 0xFF;
}
inline int Green(std::uint32_t p) {
    return (p >> 8) & 0xFF;
}
inline int Blue(std::uint32_t p) {
    return p & 0xFF;
}

}  // namespace testing_support
