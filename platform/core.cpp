// Colour conversion and the 2D transform of a turned drawing, to the last rounding.
#include "platform/core.h"

#include <algorithm>
#include <cmath>

namespace {

// A 2D affine map for row vectors: (x, y) -> (x a + y c + tx, x b + y d + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine Then(const Affine& n) const {
        return {a * n.a + b * n.c, a * n.b + b * n.d,          c * n.a + d * n.c,
                c * n.b + d * n.d, tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
    }
    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Rotate(float angle) {
        const float s = std::sin(angle);
        const float co = std::cos(angle);
        return {co, s, -s, co, 0, 0};
    }
};

}  // namespace

Argb Color::ToArgb() const {
    auto channel = [](float v) {
        const float c = std::clamp(v, 0.0f, 1.0f);
        return static_cast<Argb>(c * 255.0f + 0.5f);
    };
    return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

Matrix4 Identity() {
    Matrix4 m;
    for (int i = 0; i < 4; ++i) {
        m.m[i][i] = 1.0f;
    }
    return m;
}

Matrix4 TurnAbout(Vector2 centre, float angle, Vector2 translation) {
    // Composed step by step from the identity, so every product rounds as it always has.
    const Affine m = Affine()
                         .Then(Affine::Translate(-centre.x, -centre.y))
                         .Then(Affine::Rotate(angle))
                         .Then(Affine::Translate(centre.x, centre.y))
                         .Then(Affine::Translate(translation.x, translation.y));
    Matrix4 out = Identity();
    out.m[0][0] = m.a;
    out.m[0][1] = m.b;
    out.m[1][0] = m.c;
    out.m[1][1] = m.d;
    out.m[3][0] = m.tx;
    out.m[3][1] = m.ty;
    return out;
}

Vector2 Apply(const Matrix4& matrix, Vector2 point) {
    const auto& m = matrix.m;
    return {point.x * m[0][0] + point.y * m[1][0] + m[3][0], point.x * m[0][1] + point.y * m[1][1] + m[3][1]};
}
