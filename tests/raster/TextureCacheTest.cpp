#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/Picture.h"
#include "platform/raster/Raster.h"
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

// Tasks held until the test runs them; ForEach runs here.
class HeldTasks : public TaskPool {
 public:
  void Run(Task task) override { held.push_back(std::move(task)); }
  void ForEach(int count, const std::function<void(int)>& each) override {
    for (int i = 0; i < count; ++i) each(i);
  }
  void Wait() override { RunAll(); }
  int Threads() const override { return 2; }
  void RunAll() {
    std::vector<Task> due;
    due.swap(held);
    for (Task& t : due) t();
  }
  std::vector<Task> held;
};

// A host whose pixel order swaps red and blue, and which hands out writable
// textures: it records what was written into them and when they are freed.
class WritableUploader : public KeepingUploader {
 public:
  WritableUploader() : KeepingUploader(false) {}
  bool ConvertPixels(uint8_t* rgba, size_t count) const override {
    for (size_t i = 0; i < count; ++i) std::swap(rgba[i * 4], rgba[i * 4 + 2]);
    if (count > 0 && onRow) onRow();
    return true;
  }
  void* OpenWritable(int w, int h, uint8_t** pixels, int* pitch) override {
    Target& t = *targets.emplace_back(std::make_unique<Target>());
    t.width = w;
    t.pitch = w * 4 + 8;  // rows further apart than the pixels need
    t.bytes.assign(size_t(t.pitch) * size_t(h), 0);
    *pixels = t.bytes.data();
    *pitch = t.pitch;
    return &t;
  }
  void CloseWritable(void* texture) override { static_cast<Target*>(texture)->closed = true; }
  void Destroy(void* texture) override {
    for (const auto& t : targets)
      if (t.get() == texture) t->destroyed = true;
    KeepingUploader::Destroy(texture);
  }
  struct Target {
    int width = 0, pitch = 0;
    std::vector<uint8_t> bytes;
    bool closed = false, destroyed = false;
    // The pixels without the rows' padding.
    std::vector<uint8_t> Pixels() const {
      std::vector<uint8_t> out;
      for (size_t row = 0; row * size_t(pitch) < bytes.size(); ++row)
        out.insert(out.end(), bytes.begin() + long(row * size_t(pitch)),
                   bytes.begin() + long(row * size_t(pitch)) + width * 4);
      return out;
    }
  };
  std::vector<std::unique_ptr<Target>> targets;
  mutable std::function<void()> onRow;
};

TextureCache::Limits Pooled(TaskPool& pool) {
  TextureCache::Limits limits;
  limits.rasterSecondsPerFrame = 0;  // a new size always goes to the pool
  limits.pool = &pool;
  return limits;
}

// A soft picture at a new size: its small raster starts at once, whether it
// finishes before the frame is shown or after; its enlargement, in the
// host's order, goes straight into a texture made once the frame is shown.
TEST(TextureCachePool, ASoftPictureIsEnlargedStraightIntoAWritableTexture) {
  for (const bool rasterBeforeShown : {true, false}) {
    SCOPED_TRACE(rasterBeforeShown ? "raster done before the frame is shown" : "raster done after");
    WritableUploader up;
    HeldTasks pool;
    TextureCache cache(up, nullptr, Pooled(pool));
    const PictureRef soft = Gradient("soft", 0.25f);
    cache.BeginFrame();
    EXPECT_TRUE(Draw(cache, soft, 100, 100).exact) << "nothing to stand in: made on the frame";
    cache.EndFrame();

    cache.BeginFrame();
    EXPECT_FALSE(Draw(cache, soft, 160, 120).exact);
    cache.EndFrame();
    EXPECT_EQ(pool.held.size(), 1u) << "the small raster starts before the frame is shown";
    EXPECT_TRUE(up.targets.empty()) << "no texture made during the frame";
    if (rasterBeforeShown) pool.RunAll();
    EXPECT_FALSE(cache.MadeOffFrame());
    cache.StartQueued();
    ASSERT_EQ(up.targets.size(), 1u);
    pool.RunAll();
    const size_t uploads = up.images.size();
    cache.UploadMade();
    EXPECT_EQ(up.images.size(), uploads) << "nothing uploaded: the pixels are in the target";
    EXPECT_TRUE(up.targets[0]->closed);

    cache.BeginFrame();
    bool exact = true;  // set false only for a stand-in
    const CachedTexture* t = cache.Picture(soft, 160, 120, &exact);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(exact);
    EXPECT_EQ(t->texture, up.targets[0].get());
    cache.EndFrame();
    RasterImage expected = Enlarge(Rasterize(*soft, 40, 30, nullptr), 160, 120);
    up.ConvertPixels(expected.rgba.data(), expected.rgba.size() / 4);
    EXPECT_TRUE(up.targets[0]->Pixels() == expected.rgba) << "the same pixels an upload would have had";
  }
}

// A making cancelled while its task writes into the target keeps the target
// until the task is done; cancelled before, the target goes at once and is
// never written.
TEST(TextureCachePool, ATargetOutlivesTheTaskWritingIntoIt) {
  for (const bool whileWriting : {true, false}) {
    SCOPED_TRACE(whileWriting ? "cancelled while writing" : "cancelled before");
    WritableUploader up;
    HeldTasks pool;
    TextureCache cache(up, nullptr, Pooled(pool));
    const PictureRef soft = Gradient("soft", 0.25f);
    cache.BeginFrame();
    Draw(cache, soft, 100, 100);
    cache.EndFrame();
    cache.BeginFrame();
    Draw(cache, soft, 160, 120);
    cache.EndFrame();
    cache.StartQueued();
    ASSERT_EQ(up.targets.size(), 1u);
    const WritableUploader::Target& target = *up.targets[0];
    int rowsWritten = 0;
    bool destroyedWhileWriting = false;
    up.onRow = [&] {
      if (++rowsWritten == 1 && whileWriting) cache.DropAll();
      destroyedWhileWriting = destroyedWhileWriting || target.destroyed;
    };
    if (!whileWriting) {
      cache.DropAll();
      EXPECT_TRUE(target.destroyed) << "no task holds it yet";
    }
    pool.RunAll();
    EXPECT_FALSE(destroyedWhileWriting);
    EXPECT_EQ(rowsWritten, whileWriting ? 120 : 0);
    cache.BeginFrame();
    cache.EndFrame();
    EXPECT_TRUE(target.destroyed) << "freed once the task is done";
    EXPECT_FALSE(target.closed);
  }
}

}  // namespace
}  // namespace velmora
