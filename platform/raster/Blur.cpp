#include "platform/raster/Blur.h"

#include <algorithm>
#include <cmath>

#include "platform/raster/ThreadScratch.h"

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
  padded.assign(static_cast<size_t>(n) + 2 * static_cast<size_t>(pad), 0.0f);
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

// Four floats, one a lane (a GCC and Clang extension).
typedef float Float4 __attribute__((vector_size(16)));

// BlurLine on four lines at once: element i of lane k at start[i * step +
// k * laneStep]. Each lane does BlurLine's sums in BlurLine's order, so it
// gets the same values, and a line of zeros is left as it is, as BlurLine
// leaves it.
void BlurLines4(float* start, int n, size_t step, size_t laneStep, const BoxKernel& b, std::vector<Float4>& line,
                std::vector<Float4>& padded) {
  const int pad = b.k + 1, span = 2 * b.k + 1;
  bool lit[4] = {false, false, false, false};
  line.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float* at = start + static_cast<size_t>(i) * step;
    line[static_cast<size_t>(i)] = Float4{at[0], at[laneStep], at[2 * laneStep], at[3 * laneStep]};
    for (int k = 0; k < 4; ++k) lit[k] |= at[k * laneStep] != 0;
  }
  if (!(lit[0] || lit[1] || lit[2] || lit[3])) return;
  padded.assign(static_cast<size_t>(n) + 2 * static_cast<size_t>(pad), Float4{0, 0, 0, 0});
  Float4* p = padded.data();
  const Float4 alpha{b.alpha, b.alpha, b.alpha, b.alpha}, norm{b.norm, b.norm, b.norm, b.norm};
  for (int pass = 0; pass < kPasses; ++pass) {
    std::copy(line.begin(), line.end(), p + pad);
    Float4 inner{0, 0, 0, 0};
    for (int j = 1; j <= span; ++j) inner += p[j];
    for (int i = 0; i < n; ++i) {
      line[static_cast<size_t>(i)] = (inner + alpha * (p[i] + p[i + span + 1])) * norm;
      inner += p[i + span + 1] - p[i + 1];
    }
  }
  for (int i = 0; i < n; ++i) {
    float* at = start + static_cast<size_t>(i) * step;
    for (int k = 0; k < 4; ++k)
      if (lit[k]) at[k * laneStep] = line[static_cast<size_t>(i)][k];
  }
}

struct LineScratch {
  std::vector<float> padded, line;
  std::vector<Float4> lines, paddedLines;
};

}  // namespace

int BlurReach(float sigma) {
  if (!(sigma >= kNoBlur)) return 0;
  return kPasses * (KernelFor(sigma).k + 1);
}

void BlurMask(CoverageMask& mask, float sigmaX, float sigmaY) {
  int w = mask.box.x1 - mask.box.x0, h = mask.box.y1 - mask.box.y0;
  if (w <= 0 || h <= 0) return;
  float* values = mask.values.data();
  const auto width = static_cast<size_t>(w);
  // Kept per thread between masks, so that pool threads do not queue on
  // malloc for them; each is as long as one line of a mask at most.
  LineScratch& scratch = ThreadScratch<LineScratch>();
  std::vector<float>&padded = scratch.padded, &line = scratch.line;
  std::vector<Float4>&lines = scratch.lines, &paddedLines = scratch.paddedLines;
  if (sigmaX >= kNoBlur) {
    BoxKernel b = KernelFor(sigmaX);
    for (int y = 0; y < h; ++y) BlurLine(values + static_cast<size_t>(y) * width, w, b, padded);
  }
  if (sigmaY >= kNoBlur) {
    BoxKernel b = KernelFor(sigmaY);
    // Columns four at a time: a column is gathered across rows either way.
    int x = 0;
    for (; x + 4 <= w; x += 4) BlurLines4(values + x, h, width, 1, b, lines, paddedLines);
    line.resize(static_cast<size_t>(h));
    for (; x < w; ++x) {
      for (int y = 0; y < h; ++y) line[static_cast<size_t>(y)] = values[static_cast<size_t>(y) * width + x];
      BlurLine(line.data(), h, b, padded);
      for (int y = 0; y < h; ++y) values[static_cast<size_t>(y) * width + x] = line[static_cast<size_t>(y)];
    }
  }
}

void ReleaseBlurScratch() { ThreadScratch<LineScratch>() = LineScratch(); }

}  // namespace velmora::raster
