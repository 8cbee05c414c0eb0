// A screenshot is the exact picture however slow the machine: the window's
// time limit on rasterizing new sizes never applies to it.

#include <gtest/gtest.h>

#include <string>

#include "platform/Draw.h"
#include "platform/Picture.h"
#include "platform/sdl/OffscreenShot.h"

namespace velmora {
namespace {

constexpr Color kBlack{0, 0, 0, 1};

DrawItem At(PictureRef p, Vec2 center, Vec2 size) {
  DrawItem it;
  it.kind = DrawItem::Kind::Picture;
  it.picture = std::move(p);
  it.center = center;
  it.size = size;
  it.color = {1, 1, 1, 1};
  return it;
}

// The RGBA bytes of the square [x0, x1) x [y0, y1) of an image (rows from the top).
std::string Region(const RasterImage& img, int x0, int y0, int x1, int y1) {
  std::string bytes;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      bytes.append(reinterpret_cast<const char*>(&img.rgba[(size_t(y) * img.width + x) * 4]), 4);
  return bytes;
}

TEST(Screenshot, APictureDrawnAfterASlowOneIsStillExact) {
  // Soft-edged, so any other size stretched to stand in for it differs.
  const PictureRef disc = PictureBuilder("disc", 100, 100)
                              .Fill(PathBuilder().AddEllipse(50, 50, 45, 45).Build(), Paint::Solid({1, 0.8f, 0.2f, 1}))
                              .Build();
  // First the disc at a size that takes well over a window frame's
  // rasterizing time, mostly beyond the left edge; then small, on its own.
  const DrawItem slow = At(disc, {-1400, 100}, {3000, 3000});
  const DrawItem small = At(disc, {150, 100}, {61, 61});
  RasterImage both, alone;
  std::string error;
  ASSERT_TRUE(RenderOffscreen({slow, small}, 200, 200, kBlack, nullptr, both, &error)) << error;
  ASSERT_TRUE(RenderOffscreen({small}, 200, 200, kBlack, nullptr, alone, &error)) << error;
  EXPECT_TRUE(Region(both, 110, 60, 190, 140) == Region(alone, 110, 60, 190, 140))
      << "the small disc was drawn from another size";
}

}  // namespace
}  // namespace velmora
