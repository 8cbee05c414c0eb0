#include "platform/raster/Coverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::raster {

namespace {

constexpr int kSublines = 16;
constexpr float kSublineStep = 1.0f / kSublines;
// Coverage is summed in fixed point: integer running sums are exact and fast.
constexpr int32_t kFull = 1 << 16;
constexpr int32_t kSublineFull = kFull / kSublines;
constexpr float kToCoverage = 1.0f / kFull;

int32_t Fixed(float v, int32_t full) {
  float scaled = v * static_cast<float>(full);
  return static_cast<int32_t>(scaled >= 0 ? scaled + 0.5f : scaled - 0.5f);
}

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

PixelBox Intersect(PixelBox a, PixelBox b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

void CoverageScanner::AddEdge(Vec2 a, Vec2 b) {
  if (a.y == b.y) return;  // horizontal edges cross no sub-scanline
  int dir = 1;
  if (a.y > b.y) {
    std::swap(a, b);
    dir = -1;
  }
  edges_.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y), dir});
}

void CoverageScanner::SetOutlines(const std::vector<Contour>& contours, float sx, float sy) {
  edges_.clear();
  float minX = std::numeric_limits<float>::infinity(), minY = minX;
  float maxX = -minX, maxY = -minX;
  for (const Contour& c : contours) {
    if (c.size() < 3) continue;
    bool finite = std::all_of(c.begin(), c.end(), Finite);
    if (!finite) continue;
    Vec2 prev{c.back().x * sx, c.back().y * sy};
    for (Vec2 p : c) {
      Vec2 q{p.x * sx, p.y * sy};
      AddEdge(prev, q);
      minX = std::min(minX, q.x);
      maxX = std::max(maxX, q.x);
      minY = std::min(minY, q.y);
      maxY = std::max(maxY, q.y);
      prev = q;
    }
  }
  std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
  if (edges_.empty()) {
    bounds_ = {};
    return;
  }
  // Clamp before converting so far-away outlines cannot overflow an int.
  constexpr float kLimit = 1 << 28;
  auto toInt = [&](float v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); };
  bounds_ = {toInt(std::floor(minX)), toInt(std::floor(minY)), toInt(std::floor(maxX)) + 1,
             toInt(std::ceil(maxY))};
}

void CoverageScanner::Begin(PixelBox clip) {
  clip_ = Intersect(clip, bounds_);
  row_ = clip_.y0;
  nextEdge_ = 0;
  active_.clear();
  if (clip_.Empty()) return;
  delta_.assign(static_cast<size_t>(clip_.x1 - clip_.x0) + 2, 0);
  cov_.resize(static_cast<size_t>(clip_.x1 - clip_.x0));
  touchedMin_ = 0;
  touchedMax_ = -1;
}

void CoverageScanner::AddSpan(float xa, float xb) {
  float width = static_cast<float>(clip_.x1 - clip_.x0);
  xa = std::clamp(xa - static_cast<float>(clip_.x0), 0.0f, width);
  xb = std::clamp(xb - static_cast<float>(clip_.x0), 0.0f, width);
  if (xb <= xa) return;
  // delta_ holds differences: cell i's coverage is the sum of delta_[0..i].
  int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
  int32_t* d = delta_.data();
  if (ia == ib) {
    int32_t w = Fixed(xb - xa, kSublineFull);
    d[ia] += w;
    d[ia + 1] -= w;
  } else {
    int32_t first = Fixed(static_cast<float>(ia + 1) - xa, kSublineFull);
    int32_t last = Fixed(xb - static_cast<float>(ib), kSublineFull);
    d[ia] += first;
    d[ia + 1] += kSublineFull - first;
    d[ib] += last - kSublineFull;
    d[ib + 1] -= last;
  }
  touchedMin_ = std::min(touchedMin_, ia);
  touchedMax_ = std::max(touchedMax_, ib + 1);
}

void CoverageScanner::Activate(float y) {
  while (nextEdge_ < edges_.size() && edges_[nextEdge_].yTop <= y) {
    if (edges_[nextEdge_].yBottom > y) active_.push_back(static_cast<int>(nextEdge_));
    ++nextEdge_;
  }
  for (size_t i = 0; i < active_.size();) {
    if (edges_[static_cast<size_t>(active_[i])].yBottom <= y) {
      active_[i] = active_.back();
      active_.pop_back();
    } else {
      ++i;
    }
  }
}

void CoverageScanner::AddEdgeArea(float xTop, float xBottom, int sign) {
  // Deltas such that their running sum over a cell is the part of the cell
  // lying to the right of the edge, which spans the whole row height. They
  // add up to exactly one full cell, so the row's sum returns to zero.
  int32_t* d = delta_.data();
  const int32_t full = sign * kFull;
  float xa = std::min(xTop, xBottom), xc = std::max(xTop, xBottom);
  float floorA = std::floor(xa), ceilC = std::ceil(xc);
  int i0 = static_cast<int>(floorA), i1 = static_cast<int>(ceilC);
  touchedMin_ = std::min(touchedMin_, i0);
  if (i1 <= i0 + 1) {
    int32_t here = Fixed(1 - (0.5f * (xa + xc) - floorA), full);
    d[i0] += here;
    d[i0 + 1] += full - here;
    touchedMax_ = std::max(touchedMax_, i0 + 1);
    return;
  }
  float inv = 1 / (xc - xa);
  float f0 = xa - floorA, f1 = xc - ceilC + 1;
  float first = 0.5f * inv * (1 - f0) * (1 - f0);  // triangle cut from the first cell
  float last = 0.5f * inv * f1 * f1;                // triangle left in the last cell
  int32_t written = Fixed(first, full);
  d[i0] += written;
  if (i1 > i0 + 2) {
    float second = inv * (1.5f - f0);
    int32_t v = Fixed(second - first, full);
    d[i0 + 1] += v;
    written += v;
    int32_t step = Fixed(inv, full);
    for (int i = i0 + 2; i < i1 - 1; ++i) d[i] += step;
    written += step * (i1 - i0 - 3);
  }
  int32_t tail = Fixed(last, full);
  d[i1 - 1] += full - written - tail;
  d[i1] += tail;
  touchedMax_ = std::max(touchedMax_, i1);
}

bool CoverageScanner::ScanRowExactly(int y) {
  float top = static_cast<float>(y), bottom = top + 1;
  Activate(top);
  if (nextEdge_ < edges_.size() && edges_[nextEdge_].yTop < bottom) return false;
  float left = static_cast<float>(clip_.x0), width = static_cast<float>(clip_.x1 - clip_.x0);
  rowCrossings_.clear();
  for (int index : active_) {
    const Edge& e = edges_[static_cast<size_t>(index)];
    if (e.yBottom < bottom) return false;
    float xTop = e.xTop + (top - e.yTop) * e.dxdy - left, xBottom = xTop + e.dxdy;
    // An edge leaving the clip inside the row would need splitting.
    if ((xTop < 0) != (xBottom < 0) || (xTop > width) != (xBottom > width)) return false;
    RowCrossing c{std::clamp(xTop, 0.0f, width), std::clamp(xBottom, 0.0f, width), e.dir};
    size_t j = rowCrossings_.size();
    rowCrossings_.push_back(c);
    while (j > 0 && (rowCrossings_[j - 1].xTop > c.xTop ||
                     (rowCrossings_[j - 1].xTop == c.xTop && rowCrossings_[j - 1].xBottom > c.xBottom))) {
      rowCrossings_[j] = rowCrossings_[j - 1];
      --j;
    }
    rowCrossings_[j] = c;
  }
  for (size_t i = 1; i < rowCrossings_.size(); ++i)
    if (rowCrossings_[i].xBottom < rowCrossings_[i - 1].xBottom) return false;  // edges cross
  // Without crossings or vertices the covered area is a set of trapezoids,
  // each between the edge that starts a span and the one that ends it.
  int winding = 0;
  for (const RowCrossing& c : rowCrossings_) {
    int before = winding;
    winding += c.dir;
    if (before == 0 && winding != 0) AddEdgeArea(c.xTop, c.xBottom, 1);
    if (before != 0 && winding == 0) AddEdgeArea(c.xTop, c.xBottom, -1);
  }
  return true;
}

void CoverageScanner::ScanSubline(float y) {
  Activate(y);
  crossings_.clear();
  for (int index : active_) {
    const Edge& e = edges_[static_cast<size_t>(index)];
    Crossing c{e.xTop + (y - e.yTop) * e.dxdy, e.dir};
    // Few crossings per line, nearly in order: insertion sort.
    size_t j = crossings_.size();
    crossings_.push_back(c);
    while (j > 0 && crossings_[j - 1].x > c.x) {
      crossings_[j] = crossings_[j - 1];
      --j;
    }
    crossings_[j] = c;
  }
  int winding = 0;
  float spanStart = 0;
  for (const Crossing& c : crossings_) {
    int before = winding;
    winding += c.dir;
    if (before == 0 && winding != 0) spanStart = c.x;
    if (before != 0 && winding == 0) AddSpan(spanStart, c.x);
  }
}

bool CoverageScanner::NextRow(CoverageRow& row) {
  while (row_ < clip_.y1) {
    if (active_.empty()) {
      if (nextEdge_ >= edges_.size()) return false;
      // Jump over rows that no edge crosses.
      float nextTop = edges_[nextEdge_].yTop;
      if (nextTop >= static_cast<float>(clip_.y1)) return false;
      row_ = std::max(row_, static_cast<int>(std::floor(nextTop)));
    }
    int y = row_++;
    touchedMin_ = clip_.x1 - clip_.x0;
    touchedMax_ = -1;
    if (!ScanRowExactly(y))
      for (int s = 0; s < kSublines; ++s) ScanSubline(static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * kSublineStep);
    if (touchedMax_ < 0) continue;
    int width = clip_.x1 - clip_.x0;
    int last = std::min(touchedMax_, width);  // delta_ cells touched: touchedMin_..last
    int32_t sum = 0;
    for (int i = touchedMin_; i <= last; ++i) {
      sum += delta_[static_cast<size_t>(i)];
      delta_[static_cast<size_t>(i)] = 0;
      if (i < width) cov_[static_cast<size_t>(i)] = static_cast<float>(std::clamp(sum, 0, kFull)) * kToCoverage;
    }
    delta_[static_cast<size_t>(last) + 1] = 0;
    int end = std::min(last, width);
    if (end <= touchedMin_) continue;
    row.y = y;
    row.x0 = clip_.x0 + touchedMin_;
    row.x1 = clip_.x0 + end;
    row.cov = cov_.data() + touchedMin_;
    return true;
  }
  return false;
}

}  // namespace velmora::raster
