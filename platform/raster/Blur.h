#pragma once
// Gaussian-like blur of a coverage mask, for soft shadows and glows.

#include <vector>

#include "platform/raster/Coverage.h"

namespace velmora::raster {

// Coverage of the pixels in box, row-major; values may be fractional.
struct CoverageMask {
  PixelBox box;
  std::vector<float> values;
  float& At(int x, int y) { return values[static_cast<size_t>((y - box.y0) * (box.x1 - box.x0) + (x - box.x0))]; }
};

// How far (pixels) a blur of the given standard deviation spreads coverage.
int BlurReach(float sigma);

// Blurs the mask with three box blurs per axis whose combined variance equals
// sigma squared (fractional box ends keep it exact and continuous in sigma).
// Coverage that would spread beyond the box is lost, so give the mask a
// margin of BlurReach(sigma) around its content to conserve it.
void BlurMask(CoverageMask& mask, float sigmaX, float sigmaY);

// Frees the line buffers BlurMask keeps on this thread.
void ReleaseBlurScratch();

}  // namespace velmora::raster
