/*
 * Checks that PathBuilder flattens curves closely but with few points, and that PictureBuilder
 * keeps what it is given. Deviation samples the exact curve and uses SegmentDistance to find how
 * far it lies from the flattened outline, while Area gives a second, independent measure for
 * closed shapes. The tolerance comes to 0.03125 picture units. The last tests compare points,
 * contour order and op fields directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/Picture.h"

namespace velmora {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// A quarter pixel at 8x the natural size.
constexpr float kTolerance = 0.25f / 8;

// The nearest point is the projection of p onto the line, with t clamped to the segment's ends. A
// segment of zero length has no direction, so t stays 0 and the distance to a is returned instead
// of dividing by zero.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
  Vec2 d = p - (a + ab * t);
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// Largest distance from a dense sampling of the true curve to the polyline.
float Deviation(const Contour& polyline, const std::function<Vec2(float)>& curve, bool closed) {
  float worst = 0;
  for (int i = 0; i <= 4000; ++i) {
    Vec2 p = curve(i / 4000.0f);
    float best = INFINITY;
    size_t n = polyline.size();
    // An open polyline of n points has n - 1 edges; a closed one has n, the modulo joining the
    // last point to the first. Adding to k rather than subtracting from n keeps the unsigned bound
    // from wrapping when n is 0. With no edges best stays infinite, so the caller's check fails.
    for (size_t k = 0; k + (closed ? 0 : 1) < n; ++k) best = std::min(best, SegmentDistance(p, polyline[k], polyline[(k + 1) % n]));
    worst = std::max(worst, best);
  }
  return worst;
}

float Area(const Contour& c) {
  float a = 0;
  // Shoelace sum: j trails i and starts at the last point, so the closing edge is counted. The
  // absolute value makes the result the same for either winding direction.
  for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) a += c[j].x * c[i].y - c[i].x * c[j].y;
  return std::abs(a) / 2;
}

TEST(PathBuilder, CurvesAreFlattenedFineEnoughForEightTimesTheSize) {
  struct Case {
    const char* name;
    Vec2 p0, p1, p2, p3;
    bool cubic;
  } cases[] = {
      {"gentle quad", {0, 0}, {50, 20}, {100, 0}, {}, false},
      {"sharp quad", {0, 0}, {100, 300}, {3, 1}, {}, false},
      {"S cubic", {0, 0}, {80, -60}, {20, 120}, {100, 60}, true},
      {"looping cubic", {0, 0}, {120, 80}, {-20, 80}, {100, 0}, true},
      {"tiny cubic", {5, 5}, {5.5f, 6}, {6, 6}, {7, 5}, true},
  };
  for (const Case& c : cases) {
    PathBuilder b;
    b.MoveTo(c.p0.x, c.p0.y);
    std::function<Vec2(float)> curve;
    if (c.cubic) {
      b.CubicTo(c.p1.x, c.p1.y, c.p2.x, c.p2.y, c.p3.x, c.p3.y);
      curve = [&](float t) {
        float u = 1 - t;
        return c.p0 * (u * u * u) + c.p1 * (3 * u * u * t) + c.p2 * (3 * u * t * t) + c.p3 * (t * t * t);
      };
    } else {
      b.QuadTo(c.p1.x, c.p1.y, c.p2.x, c.p2.y);
      curve = [&](float t) { return c.p0 * ((1 - t) * (1 - t)) + c.p1 * (2 * (1 - t) * t) + c.p2 * (t * t); };
    }
    std::vector<Contour> out = b.Build();
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0].front(), c.p0) << c.name;
    EXPECT_LE(Deviation(out[0], curve, false), kTolerance * 1.05f) << c.name;
    // Adaptive: not far more points than the tolerance needs.
    EXPECT_LT(out[0].size(), 400u) << c.name;
  }
}

TEST(PathBuilder, StraightCurvesAndSmallCurvesUseFewPoints) {
  std::vector<Contour> straight = PathBuilder().MoveTo(0, 0).CubicTo(10, 0, 20, 0, 30, 0).LineTo(30, 10).Build();
  // Control points on the chord add no points, so the cubic leaves just its end point: (0, 0),
  // (30, 0), (30, 10).
  EXPECT_EQ(straight[0].size(), 3u);
  std::vector<Contour> big = PathBuilder().MoveTo(0, 0).QuadTo(500, 500, 1000, 0).Build();
  std::vector<Contour> small = PathBuilder().MoveTo(0, 0).QuadTo(5, 5, 10, 0).Build();
  // The big curve is the small one scaled by 100. At a fixed tolerance the segment count grows
  // roughly with the square root of the size, so about ten times as many are expected; a factor of
  // five leaves room.
  EXPECT_LT(small[0].size() * 5, big[0].size());
}

TEST(PathBuilder, EllipseFollowsTheTrueEllipse) {
  struct Case {
    float rx, ry;
  } cases[] = {{40, 40}, {60, 10}, {1, 2}};
  for (const Case& c : cases) {
    std::vector<Contour> out = PathBuilder().AddEllipse(100, 50, c.rx, c.ry).Build();
    ASSERT_EQ(out.size(), 1u);
    auto curve = [&](float t) { return Vec2{100 + c.rx * std::cos(2 * kPi * t), 50 + c.ry * std::sin(2 * kPi * t)}; };
    EXPECT_LE(Deviation(out[0], curve, true), kTolerance * 1.05f) << c.rx << "x" << c.ry;
    EXPECT_NEAR(Area(out[0]), kPi * c.rx * c.ry, 0.002f * kPi * c.rx * c.ry) << c.rx << "x" << c.ry;
  }
}

TEST(PathBuilder, RoundRectClampsItsRadius) {
  // Expected areas are w * h - (4 - pi) * r * r, the full rectangle less what the four rounded
  // corners cut off. For 20 x 10 with radius 2 that is about 196.6; with the radius clamped to 5,
  // about 178.5. A negative radius counts as 0.
  struct Case {
    float w, h, radius;
    float area;
  } cases[] = {
      {20, 10, 0, 200},
      {20, 10, -3, 200},
      {20, 10, 2, 200 - (4 - kPi) * 4},
      {20, 10, 100, 10 * 10 + kPi * 25},  // clamped to 5: a stadium
      {10, 10, 7, kPi * 25},              // clamped to 5: a circle
  };
  for (const Case& c : cases) {
    std::vector<Contour> out = PathBuilder().AddRoundRect(3, 4, c.w, c.h, c.radius).Build();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(Area(out[0]), c.area, 0.002f * c.area) << "radius " << c.radius;
    // The area alone would not show an outline that is shifted or bulges past its rectangle; 1e-4
    // allows for float rounding.
    for (Vec2 p : out[0]) {
      EXPECT_GE(p.x, 3 - 1e-4f);
      EXPECT_LE(p.x, 3 + c.w + 1e-4f);
      EXPECT_GE(p.y, 4 - 1e-4f);
      EXPECT_LE(p.y, 4 + c.h + 1e-4f);
    }
  }
}

TEST(PathBuilder, ContoursStartAtMoveToAndEndAtClose) {
  std::vector<Contour> out = PathBuilder()
                                 .MoveTo(0, 0)
                                 .LineTo(10, 0)
                                 .LineTo(10, 10)
                                 .LineTo(0, 0)  // back to the start: dropped, outlines are closed
                                 .Close()
                                 .MoveTo(20, 20)
                                 .LineTo(30, 20)
                                 .LineTo(30, 30)
                                 .AddRect(40, 40, 5, 5)  // ends the open contour first
                                 .AddPolygon({{1, 1}, {2, 1}, {2, 2}})
                                 .Build();
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], (Contour{{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_EQ(out[1], (Contour{{20, 20}, {30, 20}, {30, 30}}));
  EXPECT_EQ(out[2], (Contour{{40, 40}, {45, 40}, {45, 45}, {40, 45}}));
  EXPECT_EQ(out[3], (Contour{{1, 1}, {2, 1}, {2, 2}}));
}

TEST(PictureBuilder, KeepsNameSizeAndOpsInOrder) {
  std::vector<Contour> square = PathBuilder().AddRect(0, 0, 1, 1).Build();
  PictureBuilder builder("face2/17", 170, 240);
  builder.Fill(square, Paint::Solid(Rgb(1, 2, 3)), 2.5f)
      .Stroke(square, Paint::Radial(Rgb(4, 5, 6), {1, 2}, Rgb(7, 8, 9), 3), 1.5f)
      .Text("Q", {10, 20}, 18, Rgb(10, 11, 12), true, TextAlign::Right);
  PictureRef p = builder.Build();
  EXPECT_EQ(p->name, "face2/17");
  EXPECT_EQ(p->width, 170);
  EXPECT_EQ(p->height, 240);
  ASSERT_EQ(p->ops.size(), 3u);
  // std::get throws if the variant holds another op type, so these lines also check the order of
  // the ops.
  const auto& fill = std::get<FillOp>(p->ops[0]);
  EXPECT_EQ(fill.blur, 2.5f);
  EXPECT_EQ(fill.paint.c0, Rgb(1, 2, 3));
  const auto& stroke = std::get<StrokeOp>(p->ops[1]);
  EXPECT_EQ(stroke.width, 1.5f);
  EXPECT_EQ(stroke.paint.kind, Paint::Kind::Radial);
  EXPECT_EQ(stroke.paint.radius, 3);
  const auto& text = std::get<TextOp>(p->ops[2]);
  EXPECT_EQ(text.text, "Q");
  EXPECT_EQ(text.pos, (Vec2{10, 20}));
  EXPECT_EQ(text.size, 18);
  EXPECT_TRUE(text.bold);
  EXPECT_EQ(text.align, TextAlign::Right);
}

}  // namespace
}  // namespace velmora
