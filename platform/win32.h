// The slice of the Windows API the game was designed against: window class and window, the
// non-blocking message pump, the window procedure, message boxes and the cursor.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using ULONG = std::uint32_t;
using ATOM = std::uint16_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HRESULT = std::int32_t;
using LPCSTR = const char*;
using LPSTR = char*;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

inline constexpr HRESULT S_OK = 0;
// The top bit is set, so the signed value is negative (-2147467259), which is what FAILED tests
// for.
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
// Only the sign counts: 1 is a success just as S_OK is, so comparing with S_OK is a stricter test.
inline constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
inline constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// Declared but not defined here, so callers can pass handles around without seeing inside them,
// and the compiler rejects a brush where a window is expected.
struct WindowObject;
struct InstanceObject;
struct BrushObject;
struct IconObject;
struct MenuObject;
using HWND = WindowObject*;
using HINSTANCE = InstanceObject*;
using HMODULE = InstanceObject*;
using HBRUSH = BrushObject*;
using HICON = IconObject*;
using HCURSOR = IconObject*;
using HMENU = MenuObject*;

struct RECT {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

struct POINT {
    std::int32_t x;
    std::int32_t y;
};

// PostMessageA leaves time and pt at zero, so a procedure's inputs are the other four fields.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// RegisterClassExA refuses a class without lpszClassName or lpfnWndProc; the other fields are not
// checked.
struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// Messages.
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;

// Has no bit set, so the message stays queued and the same peek finds it again.
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// Class and window styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
// Shares its value with WS_MAXIMIZEBOX; the two do not clash because extended styles travel in a
// parameter of their own.
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
// Two bits, so a test for it has to compare the masked value with WS_CAPTION, not just with zero.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;

// An index for GetSysColorBrush, which accepts 0 to 31.
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr int IDOK = 1;

// The result is a number in a pointer's type: it must never be read as a string.
inline LPCSTR MAKEINTRESOURCEA(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCEA(32512);

// With HIWORD it undoes MAKELPARAM: 0x012C0190 splits into low 0x0190 (400) and high 0x012C (300).
// Bits above the lowest 32 are dropped.
inline constexpr WORD LOWORD(std::uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
inline constexpr WORD HIWORD(std::uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
inline constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    // Widened to DWORD before the shift, because a WORD would be promoted to a signed int, which a
    // high word of 0x8000 or more would overflow.
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

HMODULE GetModuleHandleA(LPCSTR moduleName);
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
// Gives null for an unregistered class, a window the backend cannot open, or a procedure that
// answers WM_CREATE with -1. The extended style, parent, menu, instance and param are ignored.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
HBRUSH GetSysColorBrush(int index);
HICON LoadIconA(HINSTANCE instance, LPCSTR iconName);

// Never waits; removes at most one message per call when asked to.
BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
LRESULT DispatchMessageA(const MSG* message);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Shows a modal message and writes the same text to standard error.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// Returns the new count, not the old visibility.
int ShowCursor(BOOL show);
