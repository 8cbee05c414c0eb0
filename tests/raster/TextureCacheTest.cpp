#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Picture.h"
#include "platform/raster/TextureCache.h"

namespace velmora {
namespace {

// Keeps every upload's pixels; the soft pictures' enlarging is left to the
// cache's default unless the host takes it.
class KeepingUploader : public TextureUploader {
 public:
  explicit KeepingUploader(bool enlargesItself) : enlargesItself_(enlargesItself) {}
  void* UploadImage(const RasterImage& image) override { return Keep(image); }
  void* UploadEnlarged(const RasterImage& small, int w, int h) override {
    if (!enlargesItself_) return TextureUploader::UploadEnlarged(small, w, h);
    smallSizes.push_back({small.width, small.height});
    return Keep(Enlarge(small, w, h));
  }
  void* UploadCoverage(const GlyphRun&) override { return nullptr; }
  void Destroy(void* texture) override {
    std::erase_if(images, [texture](const std::unique_ptr<RasterImage>& i) { return i.get() == texture; });
  }

  void* Keep(const RasterImage& image) { return images.emplace_back(std::make_unique<RasterImage>(image)).get(); }
  std::vector<std::unique_ptr<RasterImage>> images;
  std::vector<std::pair<int, int>> smallSizes;

 private:
  bool enlargesItself_;
};

PictureRef Gradient(const std::string& name, float rasterScale = 1.0f) {
  return PictureBuilder(name, 100, 100)
      .Fill(PathBuilder().AddRect(0, 0, 100, 100).Build(), Paint::Linear({1, 0, 0, 1}, {0, 0}, {0, 0, 1, 1}, {100, 0}))
      .RasterScale(rasterScale)
      .Build();
}

TextureCache::Limits Coarse(double budgetSeconds) {
  TextureCache::Limits limits;
  limits.rasterSecondsPerFrame = budgetSeconds;
  limits.coarseScale = 0.5f;
  limits.coarsePixels = 150.0 * 150.0;
  return limits;
}

struct Drawn {
  int width, height;
  bool exact;
};

Drawn Draw(TextureCache& cache, const PictureRef& p, int w, int h) {
  bool exact = true;
  const CachedTexture* t = cache.Picture(p, w, h, &exact);
  return t ? Drawn{t->width, t->height, exact} : Drawn{0, 0, false};
}

TEST(TextureCacheCoarse, ABigNewPictureIsFirstMadeAtHalfItsSidesThenExactTheFrameAfter) {
  KeepingUploader up(false);
  TextureCache cache(up, nullptr, Coarse(1e9));
  const PictureRef big = Gradient("big"), small = Gradient("small");
  cache.BeginFrame();
  const Drawn first = Draw(cache, big, 300, 201);
  EXPECT_EQ(first.width, 150);
  EXPECT_EQ(first.height, 101);  // rounded up
  EXPECT_FALSE(first.exact);
  const Drawn little = Draw(cache, small, 100, 100);
  EXPECT_TRUE(little.exact) << "below the size worth a stand-in";
  EXPECT_EQ(little.width, 100);
  EXPECT_TRUE(cache.StandInThisFrame());
  cache.EndFrame();

  cache.BeginFrame();
  const Drawn second = Draw(cache, big, 300, 201);
  EXPECT_TRUE(second.exact);
  EXPECT_EQ(second.width, 300);
  EXPECT_FALSE(cache.StandInThisFrame());
  cache.EndFrame();

  // Known now: a new size of it takes the budget's ordinary way, no coarse copy.
  cache.BeginFrame();
  const Drawn resized = Draw(cache, big, 320, 240);
  EXPECT_TRUE(resized.exact);
  EXPECT_EQ(resized.width, 320);
  cache.EndFrame();
}

TEST(TextureCacheCoarse, EachRefiningFrameMakesOneExactPictureWithinAZeroBudget) {
  KeepingUploader up(false);
  TextureCache cache(up, nullptr, Coarse(0));
  const PictureRef a = Gradient("a"), b = Gradient("b");
  std::vector<bool> exactA, exactB;
  for (int frame = 0; frame < 4; ++frame) {
    cache.BeginFrame();
    exactA.push_back(Draw(cache, a, 200, 200).exact);
    exactB.push_back(Draw(cache, b, 200, 200).exact);
    cache.EndFrame();
  }
  EXPECT_EQ(exactA, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(exactB, (std::vector<bool>{false, false, true, true}));
  EXPECT_FALSE(cache.StandInThisFrame());
}

TEST(TextureCacheCoarse, OffByDefault) {
  KeepingUploader up(false);
  TextureCache cache(up, nullptr, TextureCache::Limits{});
  cache.BeginFrame();
  const Drawn d = Draw(cache, Gradient("big"), 400, 400);
  EXPECT_TRUE(d.exact);
  EXPECT_EQ(d.width, 400);
  EXPECT_FALSE(cache.StandInThisFrame());
}

// A soft picture's small raster goes to the host to enlarge when it takes
// that on; otherwise the cache enlarges it: the same pixels either way.
TEST(TextureCacheSoft, TheSmallRasterIsEnlargedByTheHostOrByTheCacheAlike) {
  const PictureRef soft = Gradient("soft", 0.25f);
  KeepingUploader host(true), plain(false);
  TextureCache byHost(host, nullptr, TextureCache::Limits{}), byCache(plain, nullptr, TextureCache::Limits{});
  for (TextureCache* c : {&byHost, &byCache}) {
    c->BeginFrame();
    EXPECT_TRUE(Draw(*c, soft, 120, 80).exact);
    c->EndFrame();
  }
  EXPECT_EQ(host.smallSizes, (std::vector<std::pair<int, int>>{{30, 20}}));
  ASSERT_EQ(host.images.size(), 1u);
  ASSERT_EQ(plain.images.size(), 1u);
  const RasterImage& a = *host.images.front();
  const RasterImage& b = *plain.images.front();
  EXPECT_EQ(a.width, 120);
  EXPECT_EQ(a.height, 80);
  EXPECT_EQ(a.rgba, b.rgba);
}

}  // namespace
}  // namespace velmora
