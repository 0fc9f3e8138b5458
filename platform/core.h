// The value types the whole game and its tests share: vectors, colours, rectangles, the keyboard
// snapshot with its key codes, and the game state.
#pragma once

#include <array>
#include <cstdint>

struct Vector2 {
    float x = 0;
    float y = 0;
    Vector2() = default;
    Vector2(float x_, float y_) : x(x_), y(y_) {}
};

// Positions, directions and pushes in pixels; z is always 0.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;
    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vector3& operator+=(const Vector3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3 operator-(const Vector3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    // Division multiplies by the reciprocal taken to single precision first: / 1.6 is * 0.625.
    Vector3 operator/(float f) const {
        const float inv = 1.0f / f;
        return {x * inv, y * inv, z * inv};
    }
    friend Vector3 operator*(float f, const Vector3& v) { return {f * v.x, f * v.y, f * v.z}; }
    bool operator==(const Vector3&) const = default;
};

// A 32-bit colour, 0xAARRGGBB.
using Argb = std::uint32_t;

inline constexpr Argb WHITE = 0xFFFFFFFF;
inline constexpr Argb BLACK = 0xFF000000;
inline constexpr Argb GOLD = 0xFFFFD700;
inline constexpr Argb RED = 0xFFFF0000;

// A colour as four channels in 0..1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;
    Color() = default;
    explicit Color(Argb argb)
        : r(static_cast<float>((argb >> 16) & 0xFF) / 255.0f),
          g(static_cast<float>((argb >> 8) & 0xFF) / 255.0f),
          b(static_cast<float>(argb & 0xFF) / 255.0f),
          a(static_cast<float>((argb >> 24) & 0xFF) / 255.0f) {}
    // Each channel clamped to 0..1 and rounded to the nearest step of 1/255.
    Argb ToArgb() const {
        auto channel = [](float v) { return static_cast<Argb>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); };
        return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
    }
};

// Pixels; right and bottom lie just outside.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const Rect&) const = default;
};

// The keys the game and its tools read; each code is the key's own character.
enum Key : std::uint8_t {
    KEY_ENTER = '\r',
    KEY_ESCAPE = 0x1B,
    KEY_A = 'A',
    KEY_D = 'D',
    KEY_S = 'S',
    KEY_W = 'W',
    // The level editor's keys. Keys without a character of their own take codes above 0x7F.
    KEY_1 = '1',
    KEY_2 = '2',
    KEY_3 = '3',
    KEY_4 = '4',
    KEY_5 = '5',
    KEY_N = 'N',
    KEY_T = 'T',
    KEY_X = 'X',
    KEY_Y = 'Y',
    KEY_Z = 'Z',
    KEY_F2 = 0x82,
    KEY_PAGE_UP = 0x89,
    KEY_PAGE_DOWN = 0x8A,
    KEY_CTRL = 0x8C,  // either Ctrl key
};

// One byte per key code; a key is down while bit 7 of its byte is set.
using KeyboardState = std::array<std::uint8_t, 256>;

inline bool IsKeyDown(const KeyboardState& keys, Key key) {
    return (keys[key] & 0x80) != 0;
}

// Down now and up in the snapshot before: holding a key counts once.
inline bool IsKeyPressed(const KeyboardState& keys, const KeyboardState& previousKeys, Key key) {
    return IsKeyDown(keys, key) && !IsKeyDown(previousKeys, key);
}

// The game's state; a menu button's action is one of these.
using GameState = std::uint32_t;

inline constexpr GameState STATE_MAIN_MENU = 0;
inline constexpr GameState STATE_PLAYING = 1;
inline constexpr GameState STATE_PAUSED = 2;
inline constexpr GameState STATE_RESTART = 4;
inline constexpr GameState STATE_END_SCREEN = 5;
inline constexpr GameState STATE_QUIT = 6;
