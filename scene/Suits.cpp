/*
 * Draws the four suit symbols from curves and supplies the outline helpers that card art shares.
 * UnitPath takes coordinates of a one-unit symbol, builds them enlarged and scales the result
 * back; Shapes does this once for all suits and caches the outlines with their widths. PlaceSuit
 * then only transforms a cached outline. The fill depends on winding: Normalized turns outlines
 * the same way so that overlaps unite, while Reversed turns them back to cut holes.
 */
#include "scene/Suits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "scene/CardArtGeometry.h"

namespace velmora {

using cardart::Normalized;
using cardart::Transformed;

namespace {

// Symbols are drawn this many units tall and then scaled to one unit, so that
// their curves are flattened for pips shown up to several hundred pixels tall.
constexpr float kDrawScale = 64;

// A path builder taking coordinates of a one-unit symbol.
class UnitPath {
 public:
  UnitPath& MoveTo(float x, float y) {
    b_.MoveTo(x * kDrawScale, y * kDrawScale);
    return *this;
  }
  UnitPath& LineTo(float x, float y) {
    b_.LineTo(x * kDrawScale, y * kDrawScale);
    return *this;
  }
  UnitPath& QuadTo(float cx, float cy, float x, float y) {
    b_.QuadTo(cx * kDrawScale, cy * kDrawScale, x * kDrawScale, y * kDrawScale);
    return *this;
  }
  UnitPath& CubicTo(float ax, float ay, float bx, float by, float x, float y) {
    b_.CubicTo(ax * kDrawScale, ay * kDrawScale, bx * kDrawScale, by * kDrawScale, x * kDrawScale,
               y * kDrawScale);
    return *this;
  }
  UnitPath& Circle(float cx, float cy, float r) {
    b_.AddEllipse(cx * kDrawScale, cy * kDrawScale, r * kDrawScale, r * kDrawScale);
    return *this;
  }
  UnitPath& Close() {
    b_.Close();
    return *this;
  }
  // Scales back by 1/64, so a point given as 0.5 and drawn at 32 returns to 0.5. Normalizing comes
  // after the scaling, so its closeness limit is measured in symbol units.
  Shape Build() const {
    return Normalized(Transformed(b_.Build(), Affine::Scale(1 / kDrawScale, 1 / kDrawScale)));
  }

 private:
  PathBuilder b_;
};

// Shoelace sum over the edges from point j to point i. The square (0,0), (1,0), (1,1), (0,1) gives
// +1, which is clockwise on screen with y down; the reverse order gives -1. An empty contour gives
// 0, as the loop never runs.
float SignedArea(const Contour& c) {
  float a = 0;
  for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) a += c[j].x * c[i].y - c[i].x * c[j].y;
  return a / 2;
}

// Two lobes meeting in a notch at the top, sides sweeping down to a point.
Shape MakeHeart() {
  // The left half mirrors the right. The sides are vertical at x = 0.51 and -0.51, which makes the
  // heart 1.02 wide for a height of 1.
  UnitPath p;
  p.MoveTo(0, -0.25f)
      .CubicTo(0.03f, -0.42f, 0.14f, -0.5f, 0.27f, -0.5f)
      .CubicTo(0.42f, -0.5f, 0.51f, -0.38f, 0.51f, -0.21f)
      .CubicTo(0.51f, 0.04f, 0.27f, 0.22f, 0, 0.5f)
      .CubicTo(-0.27f, 0.22f, -0.51f, 0.04f, -0.51f, -0.21f)
      .CubicTo(-0.51f, -0.38f, -0.42f, -0.5f, -0.27f, -0.5f)
      .CubicTo(-0.14f, -0.5f, -0.03f, -0.42f, 0, -0.25f)
      .Close();
  return p.Build();
}

// A rhombus whose sides bow gently inwards.
Shape MakeDiamond() {
  UnitPath p;
  // A straight side would have its middle at (0.195, -0.25); the control point (0.17, -0.22) lies
  // nearer the centre and so bends the side inwards.
  p.MoveTo(0, -0.5f)
      .QuadTo(0.17f, -0.22f, 0.39f, 0)
      .QuadTo(0.17f, 0.22f, 0, 0.5f)
      .QuadTo(-0.17f, 0.22f, -0.39f, 0)
      .QuadTo(-0.17f, -0.22f, 0, -0.5f)
      .Close();
  return p.Build();
}

// The flared foot under a spade or a club, from its waist at y = top down to
// the bottom edge.
void AddFoot(UnitPath& p, float top, float waist, float foot) {
  // This contour runs against the direction of the spade's body. Normalized turns it round;
  // otherwise the two windings would cancel where they overlap and leave a hole.
  p.MoveTo(-waist, top)
      .CubicTo(-waist, 0.36f, -foot * 0.45f, 0.46f, -foot, 0.5f)
      .LineTo(foot, 0.5f)
      .CubicTo(foot * 0.45f, 0.46f, waist, 0.36f, waist, top)
      .Close();
}

// An upturned heart with a flared foot.
Shape MakeSpade() {
  UnitPath p;
  p.MoveTo(0, -0.5f)
      .CubicTo(0.1f, -0.33f, 0.47f, -0.16f, 0.47f, 0.09f)
      .CubicTo(0.47f, 0.25f, 0.36f, 0.34f, 0.24f, 0.34f)
      .CubicTo(0.13f, 0.34f, 0.05f, 0.28f, 0.02f, 0.2f)
      .LineTo(-0.02f, 0.2f)
      .CubicTo(-0.05f, 0.28f, -0.13f, 0.34f, -0.24f, 0.34f)
      .CubicTo(-0.36f, 0.34f, -0.47f, 0.25f, -0.47f, 0.09f)
      .CubicTo(-0.47f, -0.16f, -0.1f, -0.33f, 0, -0.5f)
      .Close();
  // The foot starts at 0.12, above the body's lower edge at 0.2, so the two overlap without a
  // seam.
  AddFoot(p, 0.12f, 0.035f, 0.19f);
  return p.Build();
}

// Three round leaves on a flared foot.
Shape MakeClub() {
  UnitPath p;
  constexpr float r = 0.235f;
  // Centres are set in by r from the edges: the top leaf spans y from -0.5 to -0.03, and the side
  // leaves reach x = -0.5 and 0.5.
  p.Circle(0, -0.5f + r, r).Circle(-0.5f + r, 0.09f, r).Circle(0.5f - r, 0.09f, r);
  // Fills the gap where the three leaves meet.
  p.MoveTo(0, -0.3f).LineTo(0.2f, 0.1f).LineTo(0, 0.2f).LineTo(-0.2f, 0.1f).Close();
  AddFoot(p, 0.05f, 0.045f, 0.19f);
  return p.Build();
}

struct SuitShapes {
  std::array<Shape, 4> shapes;
  std::array<float, 4> aspect;
};

// Both limits start at 0, so the result is the true width only for a shape that reaches x = 0 or
// lies on both sides of it. An empty shape gives 0.
float WidthOf(const Shape& s) {
  float lo = 0, hi = 0;
  for (const Contour& c : s)
    for (Vec2 p : c) {
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
    }
  return hi - lo;
}

const SuitShapes& Shapes() {
  static const SuitShapes shapes = [] {
    SuitShapes s;
    // The order must match the values of Suit, which index both arrays.
    s.shapes = {MakeClub(), MakeSpade(), MakeDiamond(), MakeHeart()};
    for (int i = 0; i < 4; ++i) s.aspect[i] = WidthOf(s.shapes[i]);
    return s;
  }();
  return shapes;
}

}  // namespace

const Shape& UnitSuit(Suit suit) { return Shapes().shapes[static_cast<int>(suit)]; }

float SuitAspect(Suit suit) { return Shapes().aspect[static_cast<int>(suit)]; }

// Negating both scales is a half turn, not a mirror image, so the winding is kept. At height 40
// the heart's point, 0.5 below its centre, lands 20 below, or 20 above when upside down.
Shape PlaceSuit(Suit suit, Vec2 centre, float height, bool upsideDown) {
  float s = upsideDown ? -height : height;
  return Transformed(UnitSuit(suit), Affine{s, 0, 0, s, centre.x, centre.y});
}

namespace cardart {

// Winding is not corrected here: a matrix that mirrors the shape also reverses its contours.
Shape Transformed(const Shape& shape, const Affine& m) {
  Shape out;
  out.reserve(shape.size());
  for (const Contour& c : shape) {
    Contour& t = out.emplace_back();
    t.reserve(c.size());
    for (Vec2 p : c) t.push_back(m.Apply(p));
  }
  return out;
}

void Append(Shape& shape, const Shape& more) { shape.insert(shape.end(), more.begin(), more.end()); }

Shape Reversed(Shape shape) {
  for (Contour& c : shape) std::reverse(c.begin(), c.end());
  return shape;
}

Shape RoundRect(float x, float y, float w, float h, float radius) {
  return Normalized(PathBuilder().AddRoundRect(x, y, w, h, radius).Build());
}

// The inner outline runs backwards, so the windings cancel to 0 inside it and leave the hole. With
// thickness 4, a 100 by 60 ring has a 92 by 52 hole; a radius smaller than the thickness gives
// square inner corners. Do not normalize the result, as that would fill the hole.
Shape RoundRectRing(float x, float y, float w, float h, float radius, float thickness) {
  Shape ring = RoundRect(x, y, w, h, radius);
  Append(ring, Reversed(RoundRect(x + thickness, y + thickness, w - 2 * thickness, h - 2 * thickness,
                                  std::max(0.0f, radius - thickness))));
  return ring;
}

// Drops points within 0.001 of the one before on both axes, then end points that repeat the first,
// and winds each contour to a positive area. Contours of fewer than three points enclose nothing
// and keep their order.
Shape Normalized(Shape shape) {
  constexpr float kClose = 1e-3f;
  auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < kClose && std::abs(a.y - b.y) < kClose; };
  for (Contour& c : shape) {
    c.erase(std::unique(c.begin(), c.end(), near), c.end());
    while (c.size() > 1 && near(c.back(), c.front())) c.pop_back();
    if (c.size() > 2 && SignedArea(c) < 0) std::reverse(c.begin(), c.end());
  }
  return shape;
}

Shape Circle(Vec2 centre, float r) { return Ellipse(centre, r, r); }

Shape Ellipse(Vec2 centre, float rx, float ry) {
  return Normalized(PathBuilder().AddEllipse(centre.x, centre.y, rx, ry).Build());
}

}  // namespace cardart

}  // namespace velmora
