// The three set-up routines: the window, the graphics device and the keyboard.
#include "app/setup.h"

#include "app/globals.h"
#include "app/main_loop.h"

HWND CreateGameWindow(LPCSTR title, int x, int y, int width, int height) {
    WNDCLASSEXA wnd_Structure;
    wnd_Structure.cbSize = sizeof(WNDCLASSEXA);
    wnd_Structure.style = CS_HREDRAW | CS_VREDRAW;
    wnd_Structure.lpfnWndProc = WindowProc;
    wnd_Structure.cbClsExtra = 0;
    wnd_Structure.cbWndExtra = 0;
    wnd_Structure.hInstance = GetModuleHandleA(nullptr);
    wnd_Structure.hIcon = nullptr;
    wnd_Structure.hCursor = nullptr;
    wnd_Structure.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wnd_Structure.lpszMenuName = nullptr;
    wnd_Structure.lpszClassName = "WindowClassName";
    wnd_Structure.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
    RegisterClassExA(&wnd_Structure);

    // No sizing border and no maximise box: the window's size never changes.
    return CreateWindowExA(WS_EX_CONTROLPARENT, "WindowClassName", title,
                           WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, width, height,
                           nullptr, nullptr, wnd_Structure.hInstance, nullptr);
}

void InitializeDevice(HWND window) {
    ShowCursor(TRUE);
    direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (direct3D == nullptr) {
        MessageBoxA(window, "DirectX Runtime library not installed!", "InitializeDevice()", MB_OK);
        return;
    }
    D3DPRESENT_PARAMETERS PresParams{};
    PresParams.Windowed = TRUE;
    PresParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    PresParams.BackBufferFormat = D3DFMT_UNKNOWN;
    if (SUCCEEDED(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, &PresParams, &device))) {
        return;
    }
    if (FAILED(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, window,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &PresParams, &device))) {
        device = nullptr;
        MessageBoxA(window, "Failed to create even the reference device!", "InitializeDevice()", MB_OK);
    }
}

void InitializeInput(HINSTANCE instance, HWND window) {
    // Without DirectInput or its keyboard, keyboard stays absent and every frame reads no key down.
    if (FAILED(DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&directInput), nullptr)) ||
        directInput == nullptr) {
        directInput = nullptr;
        return;
    }
    if (FAILED(directInput->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr)) || keyboard == nullptr) {
        keyboard = nullptr;
        return;
    }
    keyboard->SetDataFormat(&c_dfDIKeyboard);
    keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
}
