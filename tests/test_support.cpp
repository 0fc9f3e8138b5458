// Shared fixtures for the tests: one headless window, device and keyboard per process.
#include "tests/test_support.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace testing_support {

namespace {

LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

struct TempDirectory {
    std::filesystem::path path;
    TempDirectory() {
        path = std::filesystem::temp_directory_path() / ("driftle-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

HWND TestWindow() {
    static HWND window = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.lpszClassName = "DriftleTestWindow";
        RegisterClassExA(&windowClass);
        return CreateWindowExA(0, "DriftleTestWindow", "test", WS_VISIBLE, 0, 0, 1024, 875, nullptr, nullptr,
                               nullptr, nullptr);
    }();
    return window;
}

IDirect3DDevice9* TestDevice() {
    static IDirect3DDevice9* device = [] {
        IDirect3DDevice9* made = nullptr;
        D3DPRESENT_PARAMETERS parameters{};
        parameters.Windowed = TRUE;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        Direct3DCreate9(D3D_SDK_VERSION)
            ->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, TestWindow(),
                           D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &made);
        return made;
    }();
    return device;
}

IDirectInputDevice8A* TestKeyboard() {
    static IDirectInputDevice8A* keyboard = [] {
        IDirectInput8A* input = nullptr;
        IDirectInputDevice8A* made = nullptr;
        DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8A, reinterpret_cast<void**>(&input),
                           nullptr);
        input->CreateDevice(GUID_SysKeyboard, &made, nullptr);
        made->SetDataFormat(&c_dfDIKeyboard);
        made->SetCooperativeLevel(TestWindow(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
        return made;
    }();
    return keyboard;
}

const headless::Picture& DrawFrame(const std::function<void()>& draw) {
    IDirect3DDevice9* device = TestDevice();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    draw();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    return headless::PresentedPicture();
}

std::string WriteTempFile(const std::string& name, const std::string& text) {
    static TempDirectory directory;
    const std::filesystem::path path = directory.path / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path.string();
}

}  // namespace testing_support
