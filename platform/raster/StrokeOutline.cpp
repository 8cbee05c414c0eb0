#include "platform/raster/StrokeOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/raster/ThreadScratch.h"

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

// The outlines being made: written into the contours already in `out`,
// whose storage is kept from the stroke before, and new ones past them.
class Pieces {
 public:
  explicit Pieces(std::vector<Contour>& out) : out_(out) {}
  ~Pieces() { out_.resize(count_); }
  Pieces(const Pieces&) = delete;
  Pieces& operator=(const Pieces&) = delete;
  // An empty contour to fill in.
  Contour& Next() {
    if (count_ == out_.size()) out_.emplace_back();
    Contour& c = out_[count_++];
    c.clear();
    return c;
  }

 private:
  std::vector<Contour>& out_;
  size_t count_ = 0;
};

// Winds every piece the same way so that the non-zero fill unites them.
void Orient(Contour& piece) {
  if (SignedArea(piece) < 0) std::reverse(piece.begin(), piece.end());
}

int ArcSteps(float radius, float sweep, float tolerance) {
  if (radius <= tolerance) return std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 1.5f)));
  float step = 2 * std::acos(1 - tolerance / radius);
  return std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / step)), 1, 1024);
}

// Pie slice at centre from direction `from`, turning `sweep` radians.
void Wedge(Contour& c, Vec2 centre, Vec2 from, float sweep, float radius, float tolerance) {
  float a0 = std::atan2(from.y, from.x);
  int n = ArcSteps(radius, sweep, tolerance);
  c.push_back(centre);
  for (int i = 0; i <= n; ++i) {
    float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(n);
    c.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
}

void RoundDot(Contour& c, Vec2 centre, float radius, float tolerance) {
  int n = std::max(8, ArcSteps(radius, 2 * std::numbers::pi_v<float>, tolerance));
  for (int i = 0; i < n; ++i) {
    float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    c.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
}

// The round join filling the gap on the outer side of a corner at v, where
// direction d0 (unit) turns into d1 (unit).
void AddJoin(Pieces& out, Vec2 v, Vec2 d0, Vec2 d1, float half, float tolerance) {
  float cross = Cross(d0, d1), dot = Dot(d0, d1);
  float turn = std::atan2(std::abs(cross), dot);  // 0..pi
  if (turn <= 1e-4f) return;
  // The outer side is the one d1 turns away from; a full reversal caps the end.
  float side = cross > 0 ? -1.0f : 1.0f;
  Vec2 n0 = Perp(d0) * side;
  float sweep = Cross(n0, d0) > 0 ? turn : -turn;
  Contour& wedge = out.Next();
  Wedge(wedge, v, n0, sweep, half, tolerance);
  Orient(wedge);
}

// The turn at a corner from unit direction d0 into d1.
struct Turn {
  float cross;  // > 0: turning toward the side Perp points to
  float dot;
  float angle;  // 0..pi
};

Turn TurnBetween(Vec2 d0, Vec2 d1) {
  float cross = Cross(d0, d1), dot = Dot(d0, d1);
  return {cross, dot, std::atan2(std::abs(cross), dot)};
}

constexpr float kStraight = 1e-4f;  // turns below this (radians) need no join

// A stroke's working storage, kept per thread from stroke to stroke; each
// is as long as one contour.
struct StrokeScratch {
  Contour points;
  std::vector<Vec2> dirs;
  std::vector<float> lengths;
  std::vector<Turn> turns;
};

// How far the inner side's corner cuts back along each of its two segments.
float InnerCutBack(const Turn& t, float half) { return half * std::abs(t.cross) / (1 + t.dot); }

// Strokes a contour as two offset outlines, one on each side, with a round
// arc on the outer side of each corner and the two offset edges meeting in a
// point on the inner side. Filled together (one outline reversed), every
// point of the stroke is wound the same way, however the stroke overlaps
// itself, provided no inner corner cuts back further than its segments
// reach (a curve tighter than the half width folds the inner side over);
// false, with nothing added, when that fails.
bool AddOffsetOutlines(Pieces& out, const Contour& c, float half, float tolerance, StrokeScratch& scratch) {
  size_t n = c.size();
  std::vector<Vec2>& dirs = scratch.dirs;
  std::vector<float>& lengths = scratch.lengths;
  dirs.resize(n);
  lengths.resize(n);
  for (size_t i = 0; i < n; ++i) {
    Vec2 d = c[(i + 1) % n] - c[i];
    lengths[i] = std::sqrt(Dot(d, d));
    dirs[i] = d * (1 / lengths[i]);
  }
  std::vector<Turn>& turns = scratch.turns;  // turns[i]: at c[i], from segment i - 1 into segment i
  turns.resize(n);
  for (size_t i = 0; i < n; ++i) turns[i] = TurnBetween(dirs[(i + n - 1) % n], dirs[i]);
  for (size_t i = 0; i < n; ++i) {
    const Turn& start = turns[i];
    const Turn& end = turns[(i + 1) % n];
    if (start.dot <= -1 + 1e-6f || end.dot <= -1 + 1e-6f) return false;
    // Each corner cuts back on one side only: the side it turns toward.
    float cutLeft = (start.cross > 0 ? InnerCutBack(start, half) : 0) + (end.cross > 0 ? InnerCutBack(end, half) : 0);
    float cutRight = (start.cross < 0 ? InnerCutBack(start, half) : 0) + (end.cross < 0 ? InnerCutBack(end, half) : 0);
    if (std::max(cutLeft, cutRight) > lengths[i]) return false;
  }
  for (float side : {1.0f, -1.0f}) {
    Contour& outline = out.Next();
    for (size_t i = 0; i < n; ++i) {
      const Turn& t = turns[i];
      Vec2 v = c[i], n0 = Perp(dirs[(i + n - 1) % n]) * side, n1 = Perp(dirs[i]) * side;
      if (t.angle <= kStraight) {
        outline.push_back(v + n1 * half);
      } else if (t.cross * side > 0) {
        // Inner side: the two offset edges meet where their lines cross.
        outline.push_back(v + (n0 + n1) * (half / (1 + t.dot)));
      } else {
        // Outer side: an arc around the corner from one offset edge to the next.
        float a0 = std::atan2(n0.y, n0.x), sweep = Cross(n0, n1) > 0 ? t.angle : -t.angle;
        int steps = ArcSteps(half, sweep, tolerance);
        for (int k = 0; k <= steps; ++k) {
          float a = a0 + sweep * static_cast<float>(k) / static_cast<float>(steps);
          outline.push_back({v.x + half * std::cos(a), v.y + half * std::sin(a)});
        }
      }
    }
    if (side < 0) std::reverse(outline.begin(), outline.end());
  }
  return true;
}

void StrokeContour(Pieces& out, const Contour& raw, float half, float tolerance, StrokeScratch& scratch) {
  Contour& c = scratch.points;
  c.clear();
  for (Vec2 p : raw)
    if (c.empty() || !(p == c.back())) c.push_back(p);
  while (c.size() > 1 && c.back() == c.front()) c.pop_back();
  if (c.empty()) return;
  if (c.size() == 1) {
    Contour& dot = out.Next();
    RoundDot(dot, c[0], half, tolerance);
    Orient(dot);
    return;
  }
  if (c.size() >= 3 && AddOffsetOutlines(out, c, half, tolerance, scratch)) return;
  // Otherwise the union of simple pieces, always right: a quad per segment
  // and a round wedge at each corner, all wound the same way. A line (two
  // points) runs its one segment there and back: its quad is made once, as
  // a second copy, the same edges again, would only be scanned twice.
  size_t n = c.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = c[i], b = c[(i + 1) % n], after = c[(i + 2) % n];
    Vec2 d = Normalized(b - a);
    Vec2 off = Perp(d) * half;
    if (n > 2 || i == 0) {
      Contour& quad = out.Next();
      quad.assign({a + off, b + off, b - off, a - off});
      Orient(quad);
    }
    AddJoin(out, b, d, Normalized(after - b), half, tolerance);
  }
}

}  // namespace

std::vector<Contour> StrokeOutlines(const std::vector<Contour>& contours, float width, float tolerance) {
  std::vector<Contour> out;
  StrokeOutlines(contours, width, tolerance, out);
  return out;
}

void StrokeOutlines(const std::vector<Contour>& contours, float width, float tolerance, std::vector<Contour>& out) {
  Pieces pieces(out);
  if (!(width > 0)) return;
  tolerance = std::max(tolerance, 1e-4f);
  StrokeScratch& scratch = ThreadScratch<StrokeScratch>();
  for (const Contour& c : contours) StrokeContour(pieces, c, width / 2, tolerance, scratch);
}

void ReleaseStrokeScratch() { ThreadScratch<StrokeScratch>() = StrokeScratch(); }

}  // namespace velmora::raster
