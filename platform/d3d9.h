// The Direct3D 9 objects the game draws through: the Direct3D object, the device and textures.
#pragma once

#include "platform/win32.h"

using D3DCOLOR = DWORD;

inline constexpr D3DCOLOR D3DCOLOR_ARGB(DWORD a, DWORD r, DWORD g, DWORD b) {
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

enum D3DFORMAT : DWORD { D3DFMT_UNKNOWN = 0 };
enum D3DSWAPEFFECT : DWORD { D3DSWAPEFFECT_DISCARD = 1 };
enum D3DDEVTYPE : DWORD { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2 };
enum D3DMULTISAMPLE_TYPE : DWORD { D3DMULTISAMPLE_NONE = 0 };

inline constexpr UINT D3D_SDK_VERSION = 32;
inline constexpr UINT D3DADAPTER_DEFAULT = 0;
inline constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
inline constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
inline constexpr DWORD D3DCLEAR_TARGET = 0x1;

inline constexpr HRESULT D3D_OK = S_OK;
inline constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
inline constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

struct D3DRECT {
    std::int32_t x1;
    std::int32_t y1;
    std::int32_t x2;
    std::int32_t y2;
};

// Reference-counted objects made by the layer. The game holds plain interface pointers and gives
// its references back with Release; whatever is still alive when the process ends is freed by the
// layer itself, as the operating system would.
class PlatformObject {
public:
    ULONG AddRef();
    ULONG Release();

protected:
    PlatformObject() = default;
    ~PlatformObject() = default;
    PlatformObject(const PlatformObject&) = delete;
    PlatformObject& operator=(const PlatformObject&) = delete;
};

class IDirect3DTexture9 : public PlatformObject {
public:
    UINT Width() const;
    UINT Height() const;

protected:
    IDirect3DTexture9() = default;
    ~IDirect3DTexture9() = default;
};

class IDirect3DDevice9 : public PlatformObject {
public:
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const void* dirtyRegion);

protected:
    IDirect3DDevice9() = default;
    ~IDirect3DDevice9() = default;
};

class IDirect3D9 : public PlatformObject {
public:
    // HAL is the accelerated renderer, REF the software one; a negative result means failure.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice9** returnedDevice);

protected:
    IDirect3D9() = default;
    ~IDirect3D9() = default;
};

IDirect3D9* Direct3DCreate9(UINT sdkVersion);

namespace platform {
// Brings the layer up before the globals of any file that includes it, so it goes down after them.
struct StateAnchor {
    StateAnchor();
};
[[maybe_unused]] static const StateAnchor stateAnchor;
}  // namespace platform
