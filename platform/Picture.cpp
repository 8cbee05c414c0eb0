#include "platform/Picture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace velmora {

namespace {

// Largest distance (picture units) between a curve and its flattened
// polyline: a quarter pixel when the picture is drawn at 8x its natural size.
constexpr float kFlatness = 0.03f;
constexpr int kMaxCurveSegments = 4096;

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Segments for a Bezier curve by Wang's formula: enough that no chord strays
// more than kFlatness from the curve. `factor` is degree * (degree - 1) / 8.
int CurveSegments(float secondDifference, float factor) {
  float n = std::ceil(std::sqrt(factor * secondDifference / kFlatness));
  if (!(n >= 1)) return 1;
  return static_cast<int>(std::min(n, static_cast<float>(kMaxCurveSegments)));
}

// Segments for an arc of `sweep` radians on a circle of radius r.
int ArcSegments(float r, float sweep) {
  if (r <= kFlatness) return 1;
  float step = 2 * std::acos(1 - kFlatness / r);
  float n = std::ceil(std::abs(sweep) / step);
  return static_cast<int>(std::clamp(n, 1.0f, static_cast<float>(kMaxCurveSegments)));
}

// Appends points of an elliptic arc from angle a0 to a1 (radians, y down so
// increasing angles turn clockwise on screen), excluding the start point
// unless `includeStart`. Points between the ends sit slightly outside the
// curve, so that the polygon keeps the area of the true shape instead of
// always falling short of it; `exactEnds` keeps the two ends on the curve
// (where the arc meets straight sides).
void AppendArc(Contour& out, Vec2 c, float rx, float ry, float a0, float a1, bool includeStart, bool exactEnds) {
  int n = ArcSegments(std::max(rx, ry), a1 - a0);
  float step = std::abs(a1 - a0) / static_cast<float>(n);
  float grow = step > 1e-4f ? std::sqrt(step / std::sin(step)) : 1.0f;
  for (int i = includeStart ? 0 : 1; i <= n; ++i) {
    float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
    float k = exactEnds && (i == 0 || i == n) ? 1.0f : grow;
    out.push_back({c.x + k * rx * std::cos(a), c.y + k * ry * std::sin(a)});
  }
}

// Drops a final point that repeats the first: outlines are closed anyway.
void DropClosingDuplicate(Contour& c) {
  while (c.size() > 1 && c.back() == c.front()) c.pop_back();
}

}  // namespace

PathBuilder& PathBuilder::MoveTo(float x, float y) {
  Close();
  contours_.push_back({{x, y}});
  open_ = true;
  return *this;
}

PathBuilder& PathBuilder::LineTo(float x, float y) {
  if (!open_) return MoveTo(x, y);
  contours_.back().push_back({x, y});
  return *this;
}

PathBuilder& PathBuilder::QuadTo(float cx, float cy, float x, float y) {
  if (!open_) return MoveTo(x, y);
  Contour& c = contours_.back();
  Vec2 p0 = c.back(), p1{cx, cy}, p2{x, y};
  int n = CurveSegments(Length(p0 - p1 * 2 + p2), 2.0f / 8.0f);
  for (int i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
    c.push_back(p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
  }
  return *this;
}

PathBuilder& PathBuilder::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  if (!open_) return MoveTo(x, y);
  Contour& c = contours_.back();
  Vec2 p0 = c.back(), p1{c1x, c1y}, p2{c2x, c2y}, p3{x, y};
  float dd = std::max(Length(p0 - p1 * 2 + p2), Length(p1 - p2 * 2 + p3));
  int n = CurveSegments(dd, 6.0f / 8.0f);
  for (int i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
    c.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
  }
  return *this;
}

PathBuilder& PathBuilder::Close() {
  if (open_) DropClosingDuplicate(contours_.back());
  open_ = false;
  return *this;
}

PathBuilder& PathBuilder::AddRect(float x, float y, float w, float h) {
  return AddPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

PathBuilder& PathBuilder::AddRoundRect(float x, float y, float w, float h, float radius) {
  float r = std::clamp(radius, 0.0f, std::min(std::abs(w), std::abs(h)) / 2);
  if (r <= 0) return AddRect(x, y, w, h);
  Close();
  constexpr float pi = std::numbers::pi_v<float>;
  float left = std::min(x, x + w), right = std::max(x, x + w);
  float top = std::min(y, y + h), bottom = std::max(y, y + h);
  Contour c;
  AppendArc(c, {right - r, top + r}, r, r, -pi / 2, 0, true, true);
  AppendArc(c, {right - r, bottom - r}, r, r, 0, pi / 2, true, true);
  AppendArc(c, {left + r, bottom - r}, r, r, pi / 2, pi, true, true);
  AppendArc(c, {left + r, top + r}, r, r, pi, 3 * pi / 2, true, true);
  // Where the radius is half the side, neighbouring arcs meet in one point.
  c.erase(std::unique(c.begin(), c.end()), c.end());
  DropClosingDuplicate(c);
  contours_.push_back(std::move(c));
  return *this;
}

PathBuilder& PathBuilder::AddEllipse(float cx, float cy, float rx, float ry) {
  Close();
  rx = std::abs(rx);
  ry = std::abs(ry);
  if (rx <= 0 || ry <= 0) return *this;
  Contour c;
  constexpr float pi = std::numbers::pi_v<float>;
  AppendArc(c, {cx, cy}, rx, ry, 0, 2 * pi, true, false);
  DropClosingDuplicate(c);
  contours_.push_back(std::move(c));
  return *this;
}

PathBuilder& PathBuilder::AddPolygon(const std::vector<Vec2>& points) {
  Close();
  if (points.empty()) return *this;
  Contour c = points;
  DropClosingDuplicate(c);
  contours_.push_back(std::move(c));
  return *this;
}

std::vector<Contour> PathBuilder::Build() const {
  std::vector<Contour> out;
  out.reserve(contours_.size());
  for (const Contour& c : contours_) {
    Contour copy = c;
    DropClosingDuplicate(copy);
    if (copy.size() >= 2) out.push_back(std::move(copy));
  }
  return out;
}

PictureBuilder::PictureBuilder(std::string name, float width, float height) {
  picture_.name = std::move(name);
  picture_.width = width;
  picture_.height = height;
}

PictureBuilder& PictureBuilder::Fill(std::vector<Contour> contours, Paint paint, float blur) {
  picture_.ops.push_back(FillOp{std::move(contours), paint, blur});
  return *this;
}

PictureBuilder& PictureBuilder::Stroke(std::vector<Contour> contours, Paint paint, float width) {
  picture_.ops.push_back(StrokeOp{std::move(contours), paint, width});
  return *this;
}

PictureBuilder& PictureBuilder::Text(std::string text, Vec2 pos, float size, Color color, bool bold,
                                     TextAlign align) {
  picture_.ops.push_back(TextOp{std::move(text), pos, size, color, bold, align});
  return *this;
}

PictureBuilder& PictureBuilder::RasterScale(float scale) {
  picture_.rasterScale = scale;
  return *this;
}

PictureBuilder& PictureBuilder::Opaque() {
  picture_.opaque = true;
  return *this;
}

PictureRef PictureBuilder::Build() { return std::make_shared<const Picture>(std::move(picture_)); }

}  // namespace velmora
