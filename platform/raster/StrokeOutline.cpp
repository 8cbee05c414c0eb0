#include "platform/raster/StrokeOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::raster {

namespace {

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }

Vec2 Normalized(Vec2 d) {
  float len = std::sqrt(Dot(d, d));
  return len > 0 ? d * (1 / len) : Vec2{};
}

float SignedArea(const Contour& c) {
  float a = 0;
  for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) a += Cross(c[j], c[i]);
  return a / 2;
}

// Winds every piece the same way so that the non-zero fill unites them.
void AddPiece(std::vector<Contour>& out, Contour piece) {
  if (SignedArea(piece) < 0) std::reverse(piece.begin(), piece.end());
  out.push_back(std::move(piece));
}

int ArcSteps(float radius, float sweep, float tolerance) {
  if (radius <= tolerance) return std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 1.5f)));
  float step = 2 * std::acos(1 - tolerance / radius);
  return std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / step)), 1, 1024);
}

// Pie slice at centre from direction `from`, turning `sweep` radians.
Contour Wedge(Vec2 centre, Vec2 from, float sweep, float radius, float tolerance) {
  float a0 = std::atan2(from.y, from.x);
  int n = ArcSteps(radius, sweep, tolerance);
  Contour c{centre};
  for (int i = 0; i <= n; ++i) {
    float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(n);
    c.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return c;
}

Contour RoundDot(Vec2 centre, float radius, float tolerance) {
  int n = std::max(8, ArcSteps(radius, 2 * std::numbers::pi_v<float>, tolerance));
  Contour c;
  for (int i = 0; i < n; ++i) {
    float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    c.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return c;
}

// The round join filling the gap on the outer side of a corner at v, where
// direction d0 (unit) turns into d1 (unit).
void AddJoin(std::vector<Contour>& out, Vec2 v, Vec2 d0, Vec2 d1, float half, float tolerance) {
  float cross = Cross(d0, d1), dot = Dot(d0, d1);
  float turn = std::atan2(std::abs(cross), dot);  // 0..pi
  if (turn <= 1e-4f) return;
  // The outer side is the one d1 turns away from; a full reversal caps the end.
  float side = cross > 0 ? -1.0f : 1.0f;
  Vec2 n0 = Perp(d0) * side;
  float sweep = Cross(n0, d0) > 0 ? turn : -turn;
  AddPiece(out, Wedge(v, n0, sweep, half, tolerance));
}

void StrokeContour(std::vector<Contour>& out, const Contour& raw, float half, float tolerance) {
  Contour c;
  for (Vec2 p : raw)
    if (c.empty() || !(p == c.back())) c.push_back(p);
  while (c.size() > 1 && c.back() == c.front()) c.pop_back();
  if (c.empty()) return;
  if (c.size() == 1) {
    AddPiece(out, RoundDot(c[0], half, tolerance));
    return;
  }
  size_t n = c.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = c[i], b = c[(i + 1) % n], after = c[(i + 2) % n];
    Vec2 d = Normalized(b - a);
    Vec2 off = Perp(d) * half;
    AddPiece(out, {a + off, b + off, b - off, a - off});
    AddJoin(out, b, d, Normalized(after - b), half, tolerance);
  }
}

}  // namespace

std::vector<Contour> StrokeOutlines(const std::vector<Contour>& contours, float width, float tolerance) {
  std::vector<Contour> out;
  if (!(width > 0)) return out;
  tolerance = std::max(tolerance, 1e-4f);
  for (const Contour& c : contours) StrokeContour(out, c, width / 2, tolerance);
  return out;
}

}  // namespace velmora::raster
