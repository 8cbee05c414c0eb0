#pragma once
// 2D affine transforms for screen objects: world = screen pixels, y up.

#include <cmath>

#include "platform/Geometry.h"

namespace velmora {

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Counter-clockwise rotation in degrees (y up).
  static Affine Rotate(float degrees) {
    // Most nodes are not turned: the same transform, without the sine and cosine.
    if (degrees == 0) return {};
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  friend Affine operator*(const Affine& m, const Affine& n) {
    return {m.a * n.a + m.c * n.b,  m.b * n.a + m.d * n.b,         m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d,  m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine Inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Length of the transformed unit x and y axes.
  float ScaleX() const { return std::sqrt(a * a + b * b); }
  float ScaleY() const { return std::sqrt(c * c + d * d); }
  // Rotation of the x axis in degrees, counter-clockwise.
  float RotationDegrees() const {
    // atan2 of a zero (of either sign) over a positive is that zero.
    if (b == 0 && a > 0) return b;
    return std::atan2(b, a) * 180.0f / 3.14159265358979f;
  }
};

}  // namespace velmora
