/*
 * Checks Enlarge against an independent bilinear blend, and checks that spreading its rows over a
 * TaskPool changes no byte. Direct works out one channel of one output pixel at a time with 8-bit
 * fixed-point weights, so results can be compared exactly. BackwardsPool runs its indices in
 * reverse and counts how often it is asked to spread work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/raster/TextureCache.h"

namespace velmora {
namespace {

// Bilinear enlargement written out pixel by pixel, in the same fixed point.
uint8_t Direct(const RasterImage& src, int w, int h, int x, int y, int k) {
  auto tap = [](int from, int to, int i, int& i0, int& i1) {
    // Output pixel centres map to source centres, clamped to the outermost ones. Enlarging 7 to
    // 16, pixel 0 gives -0.28, clamped to 0, and pixel 15 gives 6.28, clamped to 6, where both
    // taps are column 6.
    const float f = std::clamp((float(i) + 0.5f) * (float(from) / float(to)) - 0.5f, 0.0f, float(from - 1));
    i0 = int(f);
    i1 = std::min(i0 + 1, from - 1);
    return uint32_t(std::lround((f - float(i0)) * 256));
  };
  int x0, x1, y0, y1;
  const uint32_t tx = tap(src.width, w, x, x0, x1), ty = tap(src.height, h, y, y0, y1);
  auto at = [&](int xx, int yy) { return uint32_t(src.rgba[(size_t(yy) * src.width + xx) * 4 + k]); };
  const uint32_t top = at(x0, y0) * (256 - tx) + at(x1, y0) * tx;
  const uint32_t bottom = at(x0, y1) * (256 - tx) + at(x1, y1) * tx;
  // Each of the two weights carries 8 fraction bits, hence the shift by 16; 32768 is one half, for
  // rounding.
  return uint8_t((top * (256 - ty) + bottom * ty + 32768) >> 16);
}

TEST(Enlarge, RowByRowEqualsThePixelByPixelBlend) {
  RasterImage src;
  src.width = 7;
  src.height = 5;
  for (int i = 0; i < 7 * 5 * 4; ++i) src.rgba.push_back(uint8_t((i * 73 + 19) % 256));
  for (auto [w, h] : {std::pair{7, 5}, {16, 9}, {29, 31}, {8, 40}}) {
    const RasterImage out = Enlarge(src, w, h);
    ASSERT_EQ(out.rgba.size(), size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < 4; ++k)
          ASSERT_EQ(out.rgba[(size_t(y) * w + x) * 4 + k], Direct(src, w, h, x, y, k))
              << w << "x" << h << " at " << x << "," << y << " channel " << k;
  }
  EXPECT_TRUE(Enlarge(RasterImage{}, 4, 4).rgba.empty());
}

// Runs ForEach's indices in reverse on this thread: bands done out of order.
class BackwardsPool : public TaskPool {
 public:
  void Run(Task task) override { task(); }
  void ForEach(int count, const std::function<void(int)>& each) override {
    ++spreads;
    for (int i = count - 1; i >= 0; --i) each(i);
  }
  void Wait() override {}
  int Threads() const override { return 4; }
  int spreads = 0;
};

TEST(Enlarge, InBandsGivesTheSameImage) {
  RasterImage src;
  src.width = 13;
  src.height = 11;
  for (int i = 0; i < 13 * 11 * 4; ++i) src.rgba.push_back(uint8_t((i * 151 + 7) % 256));
  BackwardsPool pool;
  for (auto [w, h] : {std::pair{40, 30}, {50, 129}, {64, 600}}) {
    const RasterImage whole = Enlarge(src, w, h), banded = Enlarge(src, w, h, &pool);
    EXPECT_EQ(banded.rgba, whole.rgba) << w << "x" << h;
  }
  // The 30-row size must not reach ForEach; 129 and 600 rows reach it once each.
  EXPECT_EQ(pool.spreads, 2) << "fewer than 64 rows make one band";
}

}  // namespace
}  // namespace velmora
