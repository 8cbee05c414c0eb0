#include "platform/raster/Coverage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace velmora::raster {

namespace {

// Coverage is summed in fixed point, 1 << 16 for a whole pixel: integer
// running sums are fast and come back exactly to zero after each span.
constexpr int32_t kFull = 1 << 16;
constexpr float kToCoverage = 1.0f / kFull;

// v * full rounded to the nearest integer, halves away from zero (so that
// Fixed(-v) == -Fixed(v)).
int32_t Fixed(float v, int32_t full) {
  float scaled = v * static_cast<float>(full);
  return static_cast<int32_t>(scaled >= 0 ? scaled + 0.5f : scaled - 0.5f);
}

// Position of y below the top of `row`, in fixed point. Band heights are
// differences of these, so the bands of a row add up to exactly one pixel.
int32_t RowOffset(float y, int row) { return Fixed(y - static_cast<float>(row), kFull); }

bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Bands with more edges than this are sorted in n log n; fewer, by insertion.
constexpr size_t kInsertionSortMax = 16;

// A key whose integer order is v's order (no NaN; -0 and 0 alike), then i's.
uint64_t SortKey(float v, size_t i) {
  uint32_t bits = std::bit_cast<uint32_t>(v + 0.0f);  // + 0 makes -0 into 0
  bits ^= (bits >> 31) != 0 ? 0xffffffffu : 0x80000000u;
  return (uint64_t{bits} << 32) | i;
}

}  // namespace

PixelBox Intersect(PixelBox a, PixelBox b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

void CoverageScanner::AddEdge(Vec2 a, Vec2 b, float rowTop, float rowBottom) {
  if (a.y == b.y) return;  // a horizontal edge bounds no band
  int dir = 1;
  if (a.y > b.y) {
    std::swap(a, b);
    dir = -1;
  }
  if (!(b.y > rowTop && a.y < rowBottom)) return;
  edges_.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y), dir});
}

void CoverageScanner::SetOutlines(const std::vector<Contour>& contours, float sx, float sy, int rowTop, int rowBottom) {
  edges_.clear();
  const bool all = rowTop == kAllRows.first && rowBottom == kAllRows.second;
  const float top = all ? -std::numeric_limits<float>::infinity() : static_cast<float>(rowTop);
  const float bottom = all ? std::numeric_limits<float>::infinity() : static_cast<float>(rowBottom);
  float minX = std::numeric_limits<float>::infinity(), minY = minX;
  float maxX = -minX, maxY = -minX;
  for (const Contour& c : contours) {
    if (c.size() < 3 || !std::all_of(c.begin(), c.end(), Finite)) continue;
    Vec2 prev{c.back().x * sx, c.back().y * sy};
    for (Vec2 p : c) {
      Vec2 q{p.x * sx, p.y * sy};
      AddEdge(prev, q, top, bottom);
      minX = std::min(minX, q.x);
      maxX = std::max(maxX, q.x);
      minY = std::min(minY, q.y);
      maxY = std::max(maxY, q.y);
      prev = q;
    }
  }
  std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
  if (!(minY < maxY)) {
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

void CoverageScanner::Touch(int first, int last) {
  // Touches mostly come left to right and hit cells touched in the band
  // before, so searching on from the last one is short.
  size_t k = touchCursor_ < touched_.size() && touched_[touchCursor_].first <= first ? touchCursor_ : 0;
  while (k < touched_.size() && touched_[k].last + 1 < first) ++k;
  if (k == touched_.size() || touched_[k].first > last + 1) {
    touched_.insert(touched_.begin() + static_cast<std::ptrdiff_t>(k), {first, last});
  } else {
    CellRange& r = touched_[k];
    r.first = std::min(r.first, first);
    r.last = std::max(r.last, last);
    size_t merged = k + 1;
    while (merged < touched_.size() && touched_[merged].first <= r.last + 1)
      r.last = std::max(r.last, touched_[merged++].last);
    touched_.erase(touched_.begin() + static_cast<std::ptrdiff_t>(k + 1),
                   touched_.begin() + static_cast<std::ptrdiff_t>(merged));
  }
  touchCursor_ = k;
}

void CoverageScanner::AddEdgeArea(float xTop, float xBottom, int32_t height) {
  // Deltas whose running sum over a cell is the part of the cell, within the
  // band, lying to the right of the edge. They add up to exactly `height`.
  int32_t* d = delta_.data();
  float xa = std::min(xTop, xBottom), xc = std::max(xTop, xBottom);
  // Both are within the clip, so not negative: truncation is floor.
  int i0 = static_cast<int>(xa), i1 = static_cast<int>(xc);
  if (static_cast<float>(i1) < xc) ++i1;
  float floorA = static_cast<float>(i0), ceilC = static_cast<float>(i1);
  if (i1 <= i0 + 1) {
    int32_t here = Fixed(1 - (0.5f * (xa + xc) - floorA), height);
    d[i0] += here;
    d[i0 + 1] += height - here;
    Touch(i0, i0 + 1);
    return;
  }
  float inv = 1 / (xc - xa);
  float f0 = xa - floorA, f1 = xc - ceilC + 1;
  float first = 0.5f * inv * (1 - f0) * (1 - f0);  // triangle cut from the first cell
  float last = 0.5f * inv * f1 * f1;                // triangle left in the last cell
  int32_t written = Fixed(first, height);
  d[i0] += written;
  if (i1 > i0 + 2) {
    int32_t second = Fixed(inv * (1.5f - f0) - first, height);
    d[i0 + 1] += second;
    written += second;
    int32_t step = Fixed(inv, height);
    for (int i = i0 + 2; i < i1 - 1; ++i) d[i] += step;
    written += step * (i1 - i0 - 3);
  }
  int32_t tail = Fixed(last, height);
  d[i1 - 1] += height - written - tail;
  d[i1] += tail;
  Touch(i0, i1);
}

void CoverageScanner::AddClippedEdge(float xTop, float xBottom, int32_t height) {
  float width = static_cast<float>(clip_.x1 - clip_.x0);
  if (xTop >= 0 && xBottom >= 0 && xTop <= width && xBottom <= width) {
    AddEdgeArea(xTop, xBottom, height);
    return;
  }
  // Split where the edge leaves the clip; a piece outside is pressed flat
  // against the clip's side, which leaves the coverage inside unchanged.
  float cuts[4] = {0, 0, 0, 1};
  int n = 1;
  for (float side : {0.0f, width})
    if ((xTop - side) * (xBottom - side) < 0) cuts[n++] = (side - xTop) / (xBottom - xTop);
  if (n == 3 && cuts[2] < cuts[1]) std::swap(cuts[1], cuts[2]);
  cuts[n++] = 1;
  int32_t done = 0;
  for (int k = 0; k + 1 < n; ++k) {
    int32_t upTo = k + 2 == n ? height : Fixed(cuts[k + 1], height);
    float xa = std::clamp(xTop + (xBottom - xTop) * cuts[k], 0.0f, width);
    float xb = std::clamp(xTop + (xBottom - xTop) * cuts[k + 1], 0.0f, width);
    if (upTo != done) AddEdgeArea(xa, xb, upTo - done);
    done = upTo;
  }
}

void CoverageScanner::SortBand() {
  // Edges with the same middle keep the order of active_, so that the band
  // comes out the same however it is sorted. With few edges an insertion
  // sort is quickest; with many (a lattice of strokes) it costs n squared.
  auto middle = [](const BandEdge& b) { return b.xTop + b.xBottom; };
  const size_t n = band_.size();
  bool keyed = n > kInsertionSortMax;
  for (size_t i = 0; i < n && keyed; ++i) keyed = !std::isnan(middle(band_[i]));
  if (!keyed) {
    for (size_t i = 1; i < n; ++i) {
      const BandEdge b = band_[i];
      size_t j = i;
      while (j > 0 && middle(band_[j - 1]) > middle(b)) {
        band_[j] = band_[j - 1];
        --j;
      }
      band_[j] = b;
    }
    return;
  }
  order_.clear();
  for (size_t i = 0; i < n; ++i) order_.push_back(SortKey(middle(band_[i]), i));
  std::sort(order_.begin(), order_.end());
  sorted_.clear();
  for (uint64_t k : order_) sorted_.push_back(band_[k & 0xffffffffu]);
  band_.swap(sorted_);
}

void CoverageScanner::AddCrossingCuts(float top, float bottom) {
  // The height where two edges cross; the same whichever of them comes first.
  auto cut = [&](const BandEdge& a, const BandEdge& b) {
    float dTop = a.xTop - b.xTop, dBottom = a.xBottom - b.xBottom;
    if ((dTop < 0 && dBottom > 0) || (dTop > 0 && dBottom < 0))
      crossingCuts_.push_back(top + (bottom - top) * (dTop / (dTop - dBottom)));
  };
  const size_t n = band_.size();
  bool keyed = n > kInsertionSortMax;
  for (size_t i = 0; i < n && keyed; ++i) keyed = !std::isnan(band_[i].xTop) && !std::isnan(band_[i].xBottom);
  if (!keyed) {
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) cut(band_[i], band_[j]);
    return;
  }
  // Edges that cross are those whose order at the band's top and bottom
  // differ: in top order, an insertion sort by the bottom passes each such
  // pair once (and pairs level at the top, which cut() skips).
  order_.clear();
  for (size_t i = 0; i < n; ++i) order_.push_back(SortKey(band_[i].xTop, i));
  std::sort(order_.begin(), order_.end());
  auto at = [&](size_t k) -> const BandEdge& { return band_[order_[k] & 0xffffffffu]; };
  for (size_t i = 1; i < n; ++i) {
    const uint64_t moving = order_[i];
    const BandEdge& m = band_[moving & 0xffffffffu];
    size_t j = i;
    while (j > 0 && at(j - 1).xBottom > m.xBottom) {
      cut(at(j - 1), m);
      order_[j] = order_[j - 1];
      --j;
    }
    order_[j] = moving;
  }
}

void CoverageScanner::ScanBand(int row, float top, float bottom, bool splitAtCrossings) {
  int32_t height = RowOffset(bottom, row) - RowOffset(top, row);
  if (height <= 0) return;
  float left = static_cast<float>(clip_.x0);
  band_.clear();
  for (int index : active_) {
    const Edge& e = edges_[static_cast<size_t>(index)];
    band_.push_back({e.xTop + (top - e.yTop) * e.dxdy - left, e.xTop + (bottom - e.yTop) * e.dxdy - left, e.dir});
  }
  SortBand();
  bool crossed = false;
  for (size_t i = 1; i < band_.size() && !crossed; ++i)
    crossed = band_[i].xTop < band_[i - 1].xTop || band_[i].xBottom < band_[i - 1].xBottom;
  if (crossed && splitAtCrossings) {
    // Cut the band where edges cross; each piece then keeps one order.
    crossingCuts_.assign({top, bottom});
    AddCrossingCuts(top, bottom);
    std::sort(crossingCuts_.begin(), crossingCuts_.end());
    for (size_t k = 0; k + 1 < crossingCuts_.size(); ++k) ScanBand(row, crossingCuts_[k], crossingCuts_[k + 1], false);
    return;
  }
  int winding = 0;
  for (const BandEdge& b : band_) {
    int before = winding;
    winding += b.dir;
    if (before == 0 && winding != 0) AddClippedEdge(b.xTop, b.xBottom, height);
    if (before != 0 && winding == 0) AddClippedEdge(b.xTop, b.xBottom, -height);
  }
}

void CoverageScanner::ScanRow(int y) {
  float top = static_cast<float>(y), bottom = top + 1;
  Activate(top);
  // Every vertex inside the row starts a new band.
  cuts_.assign({top});
  for (int index : active_) {
    float end = edges_[static_cast<size_t>(index)].yBottom;
    if (end < bottom) cuts_.push_back(end);
  }
  for (size_t k = nextEdge_; k < edges_.size() && edges_[k].yTop < bottom; ++k) {
    cuts_.push_back(edges_[k].yTop);
    if (edges_[k].yBottom < bottom) cuts_.push_back(edges_[k].yBottom);
  }
  cuts_.push_back(bottom);
  if (cuts_.size() > 2) std::sort(cuts_.begin(), cuts_.end());
  for (size_t k = 0; k + 1 < cuts_.size(); ++k) {
    if (!(cuts_[k + 1] > cuts_[k])) continue;
    Activate(cuts_[k]);
    ScanBand(y, cuts_[k], cuts_[k + 1], true);
  }
}

void CoverageScanner::EmitRuns() {
  // Between touched cells the running sum is constant: those pixels become
  // one run at a single level, and only touched cells are summed one by one.
  runs_.clear();
  int width = clip_.x1 - clip_.x0;
  int32_t* d = delta_.data();
  float* cov = cov_.data();
  int32_t sum = 0;
  int next = 0;  // first cell not yet summed
  for (const CellRange& range : touched_) {
    int first = range.first, last = range.last;
    int gapEnd = std::min(first, width);
    if (sum > 0 && next < gapEnd)
      runs_.push_back({clip_.x0 + next, clip_.x0 + gapEnd, nullptr, static_cast<float>(std::min(sum, kFull)) * kToCoverage});
    int end = std::min(last + 1, width);
    for (int i = first; i <= last; ++i) {
      sum += d[i];
      d[i] = 0;
      if (i < end) cov[i] = static_cast<float>(std::clamp(sum, 0, kFull)) * kToCoverage;
    }
    if (first < end) runs_.push_back({clip_.x0 + first, clip_.x0 + end, cov + first, 0});
    next = last + 1;
  }
}

size_t CoverageScanner::ScratchBytes() const {
  auto bytes = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
  return bytes(edges_) + bytes(active_) + bytes(cuts_) + bytes(crossingCuts_) + bytes(band_) + bytes(order_) +
         bytes(sorted_) + bytes(delta_) + bytes(cov_) + bytes(touched_) + bytes(runs_);
}

void CoverageScanner::TrimScratch(size_t maxBytes) {
  if (ScratchBytes() > maxBytes) *this = CoverageScanner();
}

bool CoverageScanner::NextRow(CoverageRow& row) {
  if (clip_.Empty()) return false;
  while (row_ < clip_.y1) {
    if (active_.empty()) {
      if (nextEdge_ >= edges_.size()) return false;
      // Jump over rows that no edge crosses.
      float nextTop = edges_[nextEdge_].yTop;
      if (nextTop >= static_cast<float>(clip_.y1)) return false;
      row_ = std::max(row_, static_cast<int>(std::floor(nextTop)));
    }
    int y = row_++;
    touched_.clear();
    touchCursor_ = 0;
    ScanRow(y);
    if (touched_.empty()) continue;
    EmitRuns();
    if (runs_.empty()) continue;
    row.y = y;
    row.runs = runs_;
    return true;
  }
  return false;
}

}  // namespace velmora::raster
