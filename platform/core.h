// The value types the whole game and its tests share: vectors, colours, rectangles, and the keys and
// pad controls held in a pass.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

// Positions, directions and pushes in pixels. Two components: the plane has no depth, and each
// component's arithmetic is its own, so none is lost by leaving out a third that is always 0.
struct Vector2 {
    float x = 0;
    float y = 0;
    Vector2() = default;
    Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    Vector2& operator+=(const Vector2& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2 operator-(const Vector2& v) const { return {x - v.x, y - v.y}; }
    // Division multiplies by the reciprocal taken to single precision first: / 1.6 is * 0.625.
    Vector2 operator/(float f) const {
        const float inv = 1.0f / f;
        return {x * inv, y * inv};
    }
    friend Vector2 operator*(float f, const Vector2& v) { return {f * v.x, f * v.y}; }
    bool operator==(const Vector2&) const = default;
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
    // Each channel clamped to 0..1 and rounded to the nearest step of 1/255 (adding a half and
    // truncating rounds right here: the value is never negative).
    Argb ToArgb() const {
        auto channel = [](float v) {
            const float clamped = v < 0 ? 0 : (v > 1 ? 1 : v);
            // NOLINTNEXTLINE(bugprone-incorrect-roundings)
            return static_cast<Argb>(clamped * 255.0f + 0.5f);
        };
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
    // Turns the sound off and on; no rule of the game reads it.
    KEY_M = 'M',
    // The level editor's keys. Keys without a character of their own take codes above 0x7F.
    KEY_1 = '1',
    KEY_2 = '2',
    KEY_3 = '3',
    KEY_4 = '4',
    KEY_5 = '5',
    KEY_N = 'N',
    KEY_R = 'R',
    KEY_T = 'T',
    KEY_X = 'X',
    KEY_Y = 'Y',
    KEY_Z = 'Z',
    KEY_F2 = 0x82,
    KEY_PAGE_UP = 0x89,
    KEY_PAGE_DOWN = 0x8A,
    KEY_DELETE = 0x8B,
    KEY_CTRL = 0x8C,  // either Ctrl key
    // The level select and the ghost: read by screens, never by a rule of the game.
    KEY_C = 'C',
    KEY_G = 'G',
    KEY_L = 'L',
    KEY_V = 'V',
    KEY_UP = 0x90,
    KEY_DOWN = 0x91,
    KEY_LEFT = 0x92,
    // Watching a recorded run: pause, one pass on, slower and faster (the digits choose a speed).
    KEY_SPACE = ' ',
    KEY_PERIOD = '.',
    KEY_MINUS = '-',
    KEY_PLUS = '+',
    KEY_RIGHT = 0x8D,  // the right arrow
    // The settings screen: O opens it, Backspace (or Delete) clears a second key of an action.
    KEY_O = 'O',
    KEY_BACKSPACE = 0x94,
    KEY_SHIFT = 0x8E,  // either Shift key
    KEY_ALT = 0x8F,    // either Alt key
};

// A set of keys, as the game reads them in one pass: which are held.
class KeySet {
public:
    bool Has(Key key) const { return bits_.test(key); }
    void Set(Key key, bool held = true) { bits_.set(key, held); }
    void Clear() { bits_.reset(); }
    bool Empty() const { return bits_.none(); }
    // Every key of other held too.
    KeySet& operator|=(const KeySet& other) {
        bits_ |= other.bits_;
        return *this;
    }
    bool operator==(const KeySet&) const = default;

private:
    std::bitset<256> bits_;
};

inline bool IsKeyDown(const KeySet& keys, Key key) {
    return keys.Has(key);
}

// Down now and up in the pass before: holding a key counts once.
inline bool IsKeyPressed(const KeySet& keys, const KeySet& previousKeys, Key key) {
    return keys.Has(key) && !previousKeys.Has(key);
}

// The gamepad as the game reads it: the left stick and the d-pad as four directions, the four face
// buttons by where they sit (whatever their labels), Start and Back.
enum class PadControl : std::uint8_t { Left, Right, Up, Down, South, Start, East, West, North, Back };

class PadSet {
public:
    bool Has(PadControl control) const { return bits_.test(static_cast<std::size_t>(control)); }
    void Set(PadControl control, bool held = true) { bits_.set(static_cast<std::size_t>(control), held); }
    bool Empty() const { return bits_.none(); }
    // The controls of this set that other does not hold.
    PadSet Without(const PadSet& other) const {
        PadSet out;
        out.bits_ = bits_ & ~other.bits_;
        return out;
    }
    PadSet And(const PadSet& other) const {
        PadSet out;
        out.bits_ = bits_ & other.bits_;
        return out;
    }
    bool operator==(const PadSet&) const = default;

private:
    std::bitset<10> bits_;
};

// Every speed of the game is a distance per pass, and the clock of a replay counts passes: the one
// rate both keep.
inline constexpr int PASSES_PER_SECOND = 60;
