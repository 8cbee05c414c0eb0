#include "platform/raster/Blur.h"

#include <algorithm>
#include <cmath>

namespace velmora::raster {

namespace {

constexpr int kPasses = 3;
constexpr float kNoBlur = 0.05f;  // standard deviations below this (pixels) change nothing visible

// A box of 2k+1 full taps plus a tap of weight alpha at each end.
struct BoxKernel {
  int k = 0;
  float alpha = 0;
  float norm = 1;
};

// The box whose variance is a third of sigma squared, so three passes give sigma.
BoxKernel KernelFor(float sigma) {
  double v = static_cast<double>(sigma) * sigma / kPasses;
  // A plain box of radius k has variance k(k+1)/3; take the largest k not above v.
  int k = static_cast<int>(std::floor((std::sqrt(1 + 12 * v) - 1) / 2));
  double plain = k * (k + 1) / 3.0;
  double alpha = (2 * k + 1) * (v - plain) / (2 * ((k + 1.0) * (k + 1.0) - v));
  alpha = std::clamp(alpha, 0.0, 1.0);
  BoxKernel kernel;
  kernel.k = k;
  kernel.alpha = static_cast<float>(alpha);
  kernel.norm = static_cast<float>(1 / (2 * k + 1 + 2 * alpha));
  return kernel;
}

// Blurs a line in place with kPasses box passes; values outside the line
// count as zero. `padded` is scratch.
void BlurLine(float* line, int n, const BoxKernel& b, std::vector<float>& padded) {
  if (std::all_of(line, line + n, [](float v) { return v == 0; })) return;
  // With k + 1 zeros on each side, pixel i's window is padded[i + 1 .. i + 2k + 1]
  // and its two fractional end taps are padded[i] and padded[i + 2k + 2].
  const int pad = b.k + 1, span = 2 * b.k + 1;
  padded.assign(static_cast<size_t>(n + 2 * pad), 0.0f);
  float* p = padded.data();
  for (int pass = 0; pass < kPasses; ++pass) {
    std::copy(line, line + n, p + pad);
    float inner = 0;
    for (int j = 1; j <= span; ++j) inner += p[j];
    for (int i = 0; i < n; ++i) {
      line[i] = (inner + b.alpha * (p[i] + p[i + span + 1])) * b.norm;
      inner += p[i + span + 1] - p[i + 1];
    }
  }
}

}  // namespace

int BlurReach(float sigma) {
  if (!(sigma >= kNoBlur)) return 0;
  return kPasses * (KernelFor(sigma).k + 1);
}

void BlurMask(CoverageMask& mask, float sigmaX, float sigmaY) {
  int w = mask.box.x1 - mask.box.x0, h = mask.box.y1 - mask.box.y0;
  if (w <= 0 || h <= 0) return;
  std::vector<float> padded, line;
  if (sigmaX >= kNoBlur) {
    BoxKernel b = KernelFor(sigmaX);
    for (int y = 0; y < h; ++y) BlurLine(mask.values.data() + static_cast<size_t>(y) * w, w, b, padded);
  }
  if (sigmaY >= kNoBlur) {
    BoxKernel b = KernelFor(sigmaY);
    line.resize(static_cast<size_t>(h));
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) line[static_cast<size_t>(y)] = mask.values[static_cast<size_t>(y) * w + x];
      BlurLine(line.data(), h, b, padded);
      for (int y = 0; y < h; ++y) mask.values[static_cast<size_t>(y) * w + x] = line[static_cast<size_t>(y)];
    }
  }
}

}  // namespace velmora::raster
