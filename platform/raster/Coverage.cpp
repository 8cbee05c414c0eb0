#include "platform/raster/Coverage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::raster {

namespace {

constexpr int kSublines = 16;
constexpr float kSublineWeight = 1.0f / kSublines;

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
  delta_.assign(static_cast<size_t>(clip_.x1 - clip_.x0) + 2, 0.0f);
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
  float* d = delta_.data();
  if (ia == ib) {
    float w = (xb - xa) * kSublineWeight;
    d[ia] += w;
    d[ia + 1] -= w;
  } else {
    float fa = xa - static_cast<float>(ia), fb = xb - static_cast<float>(ib);
    d[ia] += (1 - fa) * kSublineWeight;
    d[ia + 1] += fa * kSublineWeight;
    d[ib] += (fb - 1) * kSublineWeight;
    d[ib + 1] -= fb * kSublineWeight;
  }
  touchedMin_ = std::min(touchedMin_, ia);
  touchedMax_ = std::max(touchedMax_, ib + 1);
}

void CoverageScanner::ScanSubline(float y) {
  while (nextEdge_ < edges_.size() && edges_[nextEdge_].yTop <= y) {
    if (edges_[nextEdge_].yBottom > y) active_.push_back(static_cast<int>(nextEdge_));
    ++nextEdge_;
  }
  crossings_.clear();
  for (size_t i = 0; i < active_.size();) {
    const Edge& e = edges_[static_cast<size_t>(active_[i])];
    if (e.yBottom <= y) {
      active_[i] = active_.back();
      active_.pop_back();
      continue;
    }
    crossings_.push_back({e.xTop + (y - e.yTop) * e.dxdy, e.dir});
    ++i;
  }
  // Few crossings per line: insertion sort beats a general sort here.
  for (size_t i = 1; i < crossings_.size(); ++i) {
    Crossing c = crossings_[i];
    size_t j = i;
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
    for (int s = 0; s < kSublines; ++s) ScanSubline(static_cast<float>(y) + (s + 0.5f) * kSublineWeight);
    if (touchedMax_ < 0) continue;
    int width = clip_.x1 - clip_.x0;
    int last = std::min(touchedMax_, width);  // delta_ cells touched: touchedMin_..last
    float sum = 0;
    for (int i = touchedMin_; i <= last; ++i) {
      sum += delta_[static_cast<size_t>(i)];
      delta_[static_cast<size_t>(i)] = 0;
      if (i < width) cov_[static_cast<size_t>(i)] = std::clamp(sum, 0.0f, 1.0f);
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
