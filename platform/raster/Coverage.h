#pragma once
// Scan conversion: outlines to anti-aliased pixel coverage, one row at a time.

#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "platform/Picture.h"

namespace velmora::raster {

// Pixel rectangle [x0, x1) x [y0, y1).
struct PixelBox {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelBox Intersect(PixelBox a, PixelBox b);

// Coverage of the pixels x0..x1-1 of a row, each a fraction in 0..1:
// cov[i] for pixel x0 + i, or `level` for all of them when cov is null (the
// inside of a shape, away from its edges).
struct CoverageRun {
  int x0 = 0;
  int x1 = 0;
  const float* cov = nullptr;
  float level = 0;
};

// One pixel row's runs, left to right; pixels in no run are uncovered.
struct CoverageRow {
  int y = 0;
  std::span<const CoverageRun> runs;
};

// Computes the exact area of each pixel covered under the non-zero winding
// rule. Each pixel row is cut into horizontal bands at every vertex and every
// edge crossing inside it; within a band the covered area is a set of
// trapezoids, each between the edge that starts a span of non-zero winding
// and the edge that ends it, and their areas are summed per pixel exactly.
// Only the edges crossing a row are visited (active-edge list), and a row
// costs time for the pixels its edges pass through, not for its width.
// Reuse one scanner to keep its buffers.
class CoverageScanner {
 public:
  // Takes the outlines, mapped to pixels by (x * sx, y * sy). Only edges
  // crossing the rows [rowTop, rowBottom) are kept: a scan of those rows
  // needs no others, and Bounds() is still that of all.
  void SetOutlines(const std::vector<Contour>& contours, float sx, float sy, int rowTop = kAllRows.first,
                   int rowBottom = kAllRows.second);
  static constexpr std::pair<int, int> kAllRows{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  // Smallest pixel box holding every covered pixel; empty for no area.
  PixelBox Bounds() const { return bounds_; }
  // Starts a scan limited to clip; rows come top to bottom from NextRow.
  void Begin(PixelBox clip);
  // Produces the next row with any coverage; false when the scan is done.
  // The row's data stays valid until the next call.
  bool NextRow(CoverageRow& row);
  // Frees the buffers if together they hold more than maxBytes, so that a
  // scanner kept between pictures stays small after one large scan.
  void TrimScratch(size_t maxBytes);
  // What its buffers hold, in bytes.
  size_t ScratchBytes() const;

 private:
  struct Edge {
    float yTop;
    float yBottom;
    float xTop;
    float dxdy;
    int dir;
  };
  struct BandEdge {
    float xTop;  // clip-relative x at the band's top and bottom
    float xBottom;
    int dir;
  };
  struct CellRange {
    int first;
    int last;
  };

  void AddEdge(Vec2 a, Vec2 b, float rowTop, float rowBottom);
  void Activate(float y);
  void ScanRow(int y);
  void ScanBand(int row, float top, float bottom, bool splitAtCrossings);
  // Orders band_ by each edge's middle in the band.
  void SortBand();
  // Adds to crossingCuts_ the height of each crossing of two band_ edges.
  void AddCrossingCuts(float top, float bottom);
  void AddClippedEdge(float xTop, float xBottom, int32_t height);
  void AddEdgeArea(float xTop, float xBottom, int32_t height);
  void Touch(int first, int last);
  void EmitRuns();

  std::vector<Edge> edges_;  // sorted by yTop
  PixelBox bounds_;
  PixelBox clip_;
  int row_ = 0;
  size_t nextEdge_ = 0;
  std::vector<int> active_;  // indices of the edges crossing the current band
  std::vector<float> cuts_;
  std::vector<float> crossingCuts_;
  std::vector<BandEdge> band_;
  std::vector<uint64_t> order_;  // scratch of SortBand and AddCrossingCuts: sort keys
  std::vector<BandEdge> sorted_;
  std::vector<int32_t> delta_;  // fixed-point coverage differences along the row, clip-relative
  std::vector<float> cov_;
  std::vector<CellRange> touched_;  // delta_ cells written in this row: sorted, disjoint
  size_t touchCursor_ = 0;          // where the last Touch landed
  std::vector<CoverageRun> runs_;
};

}  // namespace velmora::raster
