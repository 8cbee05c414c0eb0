#pragma once
// Scan conversion: outlines to anti-aliased pixel coverage, one row at a time.

#include <cstdint>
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

// Coverage of one pixel row: cov[i] in 0..1 is the covered fraction of pixel
// (x0 + i, y), for x0 <= x0 + i < x1. Pixels outside [x0, x1) are uncovered.
struct CoverageRow {
  int y = 0;
  int x0 = 0;
  int x1 = 0;
  const float* cov = nullptr;
};

// Computes coverage under the non-zero winding rule. A pixel row that no
// vertex falls in and where no two edges cross gets the exact covered area of
// each pixel. Any other row is sampled on 16 sub-scanlines, and along each
// sub-scanline the covered length inside a pixel is exact, so both steep and
// flat edges get smooth gradation. Only the edges crossing a row are visited
// (active-edge list), and a row costs time for its spans, not its width.
// Reuse one scanner to keep its buffers.
class CoverageScanner {
 public:
  // Takes the outlines, mapped to pixels by (x * sx, y * sy).
  void SetOutlines(const std::vector<Contour>& contours, float sx, float sy);
  // Smallest pixel box holding every covered pixel; empty for no area.
  PixelBox Bounds() const { return bounds_; }
  // Starts a scan limited to clip; rows come top to bottom from NextRow.
  void Begin(PixelBox clip);
  // Produces the next row with any coverage; false when the scan is done.
  // The row's data stays valid until the next call.
  bool NextRow(CoverageRow& row);

 private:
  struct Edge {
    float yTop;
    float yBottom;
    float xTop;
    float dxdy;
    int dir;
  };
  struct Crossing {
    float x;
    int dir;
  };

  struct RowCrossing {
    float xTop;
    float xBottom;
    int dir;
  };

  void AddEdge(Vec2 a, Vec2 b);
  void Activate(float y);
  bool ScanRowExactly(int y);
  void ScanSubline(float y);
  void AddSpan(float xa, float xb);
  void AddEdgeArea(float xTop, float xBottom, int sign);

  std::vector<Edge> edges_;  // sorted by yTop
  PixelBox bounds_;
  PixelBox clip_;
  int row_ = 0;
  size_t nextEdge_ = 0;
  std::vector<int> active_;
  std::vector<Crossing> crossings_;
  std::vector<RowCrossing> rowCrossings_;
  std::vector<int32_t> delta_;  // fixed-point coverage differences along the row, clip-relative
  std::vector<float> cov_;
  int touchedMin_ = 0;
  int touchedMax_ = -1;
};

}  // namespace velmora::raster
