// The value types the whole game and its tests share: vectors, colours, rectangles, the game's keys,
// the keyboard's keys held and pressed in a pass, and the pad's controls.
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

// The game's six keys, as its rules read them and a recording writes them; each code is the key's own
// character. Which keyboard keys and pad buttons stand for them is the game's to say.
enum Key : std::uint8_t {
    KEY_ENTER = '\r',
    KEY_ESCAPE = 0x1B,
    KEY_A = 'A',
    KEY_D = 'D',
    KEY_S = 'S',
    KEY_W = 'W',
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

// How many codes the keyboard's keys are numbered with: the platform's own numbering of them by their
// place (platform/key_names.h names them).
inline constexpr int KEYBOARD_CODES = 512;

// The keyboard's keys held, by their codes.
class KeyboardState {
public:
    bool Has(int code) const {
        return code >= 0 && code < KEYBOARD_CODES && bits_.test(static_cast<std::size_t>(code));
    }
    void Set(int code, bool held = true) {
        if (code >= 0 && code < KEYBOARD_CODES) {
            bits_.set(static_cast<std::size_t>(code), held);
        }
    }
    bool Empty() const { return bits_.none(); }
    bool operator==(const KeyboardState&) const = default;

private:
    std::bitset<KEYBOARD_CODES> bits_;
};

// The keys that make a combination of another: either Ctrl, either Shift, either Alt, each held or not.
struct Modifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool operator==(const Modifiers&) const = default;
};

// A key of the keyboard going down (a held key's repeats are none): by its code, the character the
// keyboard's layout puts on it (unshifted, a letter in lower case; 0 for a key without one), and the
// modifiers held as it went down.
struct KeyPress {
    int code = -1;
    char character = 0;
    Modifiers modifiers;
    bool operator==(const KeyPress&) const = default;
};

// The gamepad as the game reads it: the left stick and the d-pad as four directions, the four face
// buttons by where they sit (whatever their labels), Start and Back, and the two shoulder buttons.
enum class PadControl : std::uint8_t {
    Left,
    Right,
    Up,
    Down,
    South,
    Start,
    East,
    West,
    North,
    Back,
    LeftShoulder,
    RightShoulder
};
inline constexpr std::size_t PAD_CONTROL_COUNT = 12;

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
    std::bitset<PAD_CONTROL_COUNT> bits_;
};

// A stick of the pad, each axis from -32768 to 32767: right and down are above 0.
struct PadStick {
    int x = 0;
    int y = 0;
    bool operator==(const PadStick&) const = default;
};

// Every speed of the game is a distance per pass, and the clock of a replay counts passes: the one
// rate both keep.
inline constexpr int PASSES_PER_SECOND = 60;
