// The D3DX 9 helpers the game uses: vectors, colours, matrices, sprites, textures from PNG files
// and fonts.
#pragma once

#include "platform/d3d9.h"

struct D3DXVECTOR2 {
    float x = 0;
    float y = 0;
    D3DXVECTOR2() = default;
    D3DXVECTOR2(float x_, float y_) : x(x_), y(y_) {}
};

struct D3DXVECTOR3 {
    float x = 0;
    float y = 0;
    float z = 0;
    D3DXVECTOR3() = default;
    D3DXVECTOR3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    D3DXVECTOR3& operator+=(const D3DXVECTOR3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    D3DXVECTOR3 operator+(const D3DXVECTOR3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    D3DXVECTOR3 operator-(const D3DXVECTOR3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    // Division multiplies by the reciprocal taken to single precision first.
    D3DXVECTOR3 operator/(float f) const {
        const float inv = 1.0f / f;
        return {x * inv, y * inv, z * inv};
    }
    D3DXVECTOR3 operator*(float f) const { return {x * f, y * f, z * f}; }
    friend D3DXVECTOR3 operator*(float f, const D3DXVECTOR3& v) { return {f * v.x, f * v.y, f * v.z}; }
    bool operator==(const D3DXVECTOR3&) const = default;
};

struct D3DXCOLOR {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
    D3DXCOLOR() = default;
    D3DXCOLOR(DWORD argb)  // NOLINT: converts implicitly, as the colour type does
    : r(static_cast<float>((argb >> 16) & 0xFF) / 255.0f),
      g(static_cast<float>((argb >> 8) & 0xFF) / 255.0f),
      b(static_cast<float>(argb & 0xFF) / 255.0f),
      a(static_cast<float>((argb >> 24) & 0xFF) / 255.0f) {}
    D3DXCOLOR(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    operator DWORD() const;  // NOLINT: back to 32-bit ARGB, each channel clamped and rounded
};

struct D3DXMATRIX {
    float m[4][4] = {};
};

inline constexpr DWORD D3DXSPRITE_ALPHABLEND = 0x10;

inline constexpr UINT FW_BOLD = 700;
inline constexpr DWORD DEFAULT_CHARSET = 1;
inline constexpr DWORD OUT_DEFAULT_PRECIS = 0;
inline constexpr DWORD DEFAULT_QUALITY = 0;
inline constexpr DWORD DEFAULT_PITCH = 0;
inline constexpr DWORD FF_DONTCARE = 0;
inline constexpr DWORD DT_TOP = 0;
inline constexpr DWORD DT_LEFT = 0;

class ID3DXSprite : public PlatformObject {
public:
    HRESULT Begin(DWORD flags);
    // Draws the whole texture unscaled: its centre point (or top-left corner) at the position (or
    // the origin), then through the current transform. An absent texture draws nothing.
    HRESULT Draw(IDirect3DTexture9* texture, const RECT* sourceRect, const D3DXVECTOR3* center,
                 const D3DXVECTOR3* position, D3DCOLOR color);
    HRESULT SetTransform(const D3DXMATRIX* transform);
    HRESULT End();

protected:
    ID3DXSprite() = default;
    ~ID3DXSprite() = default;
};

class ID3DXFont : public PlatformObject {
public:
    // Format 0: starts at the rectangle's top-left corner, breaks lines at "\n" only, clips to the
    // rectangle. Returns the height of the text drawn.
    int DrawTextA(ID3DXSprite* sprite, LPCSTR text, int count, RECT* rect, DWORD format, D3DCOLOR color);
    int LineHeight() const;

protected:
    ID3DXFont() = default;
    ~ID3DXFont() = default;
};

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* device, LPCSTR path, IDirect3DTexture9** texture);
HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite);
HRESULT D3DXCreateFontA(IDirect3DDevice9* device, int height, UINT width, UINT weight, UINT mipLevels,
                        BOOL italic, DWORD charSet, DWORD outputPrecision, DWORD quality,
                        DWORD pitchAndFamily, LPCSTR faceName, ID3DXFont** font);

// Rotation about rotationCenter, then the translation (scaling is not used by the game and must be
// absent or unit).
D3DXMATRIX* D3DXMatrixTransformation2D(D3DXMATRIX* out, const D3DXVECTOR2* scalingCenter,
                                       float scalingRotation, const D3DXVECTOR2* scaling,
                                       const D3DXVECTOR2* rotationCenter, float rotation,
                                       const D3DXVECTOR2* translation);
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle);
