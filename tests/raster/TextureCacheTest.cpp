#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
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

// Every line a 10 x 10 mask: 400 bytes as a texture.
class SquareGlyphs : public GlyphSource {
 public:
  GlyphRun Render(const std::string& utf8, float, bool) override {
    GlyphRun run;
    if (utf8.empty()) return run;
    run.width = run.height = 10;
    run.coverage.assign(100, 255);
    return run;
  }
};

// Keeps coverage uploads too, as images of their size.
class LineKeepingUploader : public KeepingUploader {
 public:
  LineKeepingUploader() : KeepingUploader(false) {}
  void* UploadCoverage(const GlyphRun& run) override {
    RasterImage image;
    image.width = run.width;
    image.height = run.height;
    image.rgba.assign(size_t(run.width * run.height) * 4, 255);
    return Keep(image);
  }
};

// A clock's text changes every frame: its old lines go once the lines pass
// their budget, oldest first, while a picture drawn before them all, and the
// lines of this frame, stay; the whole cache is far under its own budget.
TEST(TextureCacheLines, OldLinesGoPastTheirBudgetAndPushNoPictureOut) {
  LineKeepingUploader up;
  SquareGlyphs glyphs;
  TextureCache::Limits limits;
  limits.textBytes = 3 * 400;
  TextureCache cache(up, &glyphs, limits);
  const PictureRef card = Gradient("card");
  cache.BeginFrame();
  Draw(cache, card, 100, 100);
  ASSERT_NE(cache.Line("Time", 12, false), nullptr);
  cache.EndFrame();
  for (int second = 0; second < 20; ++second) {
    cache.BeginFrame();
    ASSERT_NE(cache.Line("00:" + std::to_string(10 + second), 12, false), nullptr);
    if (second == 19) {
      ASSERT_NE(cache.Line("Moves: 1", 12, false), nullptr);  // two lines new this frame
    }
    cache.EndFrame();
    EXPECT_LE(cache.TextBytes(), limits.textBytes) << "second " << second;
  }
  EXPECT_EQ(cache.TextBytes(), 3u * 400);
  EXPECT_EQ(cache.Bytes(), cache.TextBytes() + 100u * 100 * 4) << "the picture is kept";
  // The newest lines are kept, the older ones were made again.
  const int images = int(up.images.size());
  cache.BeginFrame();
  cache.Line("00:29", 12, false);
  cache.Line("Moves: 1", 12, false);
  cache.Line("00:28", 12, false);
  EXPECT_EQ(int(up.images.size()), images);
  cache.Line("Time", 12, false);
  EXPECT_EQ(int(up.images.size()), images + 1);
  // Lines the frame draws stay past the budget until the frame ends.
  for (int i = 0; i < 5; ++i) cache.Line("new " + std::to_string(i), 12, false);
  EXPECT_EQ(cache.TextBytes(), 9u * 400);
  cache.EndFrame();
  EXPECT_EQ(cache.TextBytes(), 9u * 400) << "all drawn by the frame that ended";
  cache.BeginFrame();
  cache.Line("new 4", 12, false);
  cache.EndFrame();
  EXPECT_EQ(cache.TextBytes(), 3u * 400);
  EXPECT_EQ(cache.Bytes(), cache.TextBytes() + 100u * 100 * 4);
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

// A soft picture at a new size is enlarged, in the host's order, straight
// into a texture made once the frame is shown, before its task starts.
TEST(TextureCachePool, ASoftPictureIsEnlargedStraightIntoAWritableTexture) {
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
  EXPECT_TRUE(pool.held.empty()) << "nothing starts before the frame is shown";
  EXPECT_TRUE(up.targets.empty()) << "no texture made during the frame";
  cache.StartQueued();
  ASSERT_EQ(up.targets.size(), 1u);
  EXPECT_EQ(pool.held.size(), 1u) << "a band: too few rows for more";
  EXPECT_FALSE(cache.MadeOffFrame());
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
  EXPECT_EQ(t->core, (TextureArea{0, 0, 160, 120})) << "an opaque soft picture is opaque throughout";
  cache.EndFrame();
  RasterImage expected = Enlarge(Rasterize(*soft, 40, 30, nullptr), 160, 120);
  up.ConvertPixels(expected.rgba.data(), expected.rgba.size() / 4);
  EXPECT_TRUE(up.targets[0]->Pixels() == expected.rgba) << "the same pixels an upload would have had";
}

// Runs each task on a thread of its own, at once.
class ThreadEach : public TaskPool {
 public:
  ~ThreadEach() override { Wait(); }
  void Run(Task task) override { threads_.emplace_back(std::move(task)); }
  void ForEach(int count, const std::function<void(int)>& each) override {
    for (int i = 0; i < count; ++i) each(i);
  }
  void Wait() override {
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }
  int Threads() const override { return 6; }

 private:
  std::vector<std::thread> threads_;
};

// Runs each task at once, on the caller: a soft picture's raster is then
// whole before its target is made.
class RunAtOnce : public TaskPool {
 public:
  void Run(Task task) override { task(); }
  void ForEach(int count, const std::function<void(int)>& each) override {
    for (int i = 0; i < count; ++i) each(i);
  }
  void Wait() override {}
  int Threads() const override { return 4; }
};

// Made by several threads at once, band by band, a soft picture is the same
// as made whole, in its own image when the host has no writable texture;
// and the same when its raster is whole before its target is made.
TEST(TextureCachePool, ASoftPictureMadeInBandsOnManyThreadsIsTheSameAsMadeWhole) {
  for (const bool writable : {true, false})
    for (const bool threads : {true, false}) {
      SCOPED_TRACE(writable ? "into a writable texture" : "into an image");
      SCOPED_TRACE(threads ? "a thread for each task" : "each task at once");
      WritableUploader up;
      KeepingUploader plain(false);
      TextureUploader& host = writable ? static_cast<TextureUploader&>(up) : plain;
      ThreadEach each;
      RunAtOnce atOnce;
      TaskPool& pool = threads ? static_cast<TaskPool&>(each) : atOnce;
      TextureCache cache(host, nullptr, Pooled(pool));
      const PictureRef soft =
          PictureBuilder("bands", 100, 100)
              .Fill(PathBuilder().AddEllipse(50, 50, 40, 30).Build(), Paint::Solid(Rgb(200, 40, 90)), 8)
              .Stroke(PathBuilder().AddRect(10, 10, 80, 80).Build(), Paint::Solid(Rgb(20, 240, 90)), 3)
              .RasterScale(0.5f)
              .Build();
      cache.BeginFrame();
      Draw(cache, soft, 100, 100);
      cache.EndFrame();
      cache.BeginFrame();
      EXPECT_FALSE(Draw(cache, soft, 640, 500).exact);
      cache.EndFrame();
      cache.StartQueued();
      pool.Wait();
      cache.UploadMade();
      EXPECT_TRUE(cache.MadeOffFrame());
      cache.BeginFrame();
      bool exact = true;  // set false only for a stand-in
      const CachedTexture* t = cache.Picture(soft, 640, 500, &exact);
      cache.EndFrame();
      ASSERT_NE(t, nullptr);
      EXPECT_TRUE(exact);
      EXPECT_EQ(t->core, TextureArea{}) << "not opaque throughout";
      RasterImage expected = Enlarge(Rasterize(*soft, 320, 250, nullptr), 640, 500);
      if (writable) {
        ASSERT_EQ(up.targets.size(), 1u);
        up.ConvertPixels(expected.rgba.data(), expected.rgba.size() / 4);
        EXPECT_TRUE(up.targets[0]->Pixels() == expected.rgba);
      } else {
        ASSERT_EQ(plain.images.size(), 2u);
        EXPECT_TRUE(plain.images.back()->rgba == expected.rgba);
      }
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

PictureRef Shape(const std::string& name, std::vector<Contour> outline, Color color, float rasterScale = 1.0f) {
  return PictureBuilder(name, 100, 100).Fill(std::move(outline), Paint::Solid(color)).RasterScale(rasterScale).Build();
}

int64_t OpaquePixels(const RasterImage& img, const TextureArea& a) {
  int64_t n = 0;
  for (int y = a.y; y < a.y + a.h; ++y)
    for (int x = a.x; x < a.x + a.w; ++x) n += img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + 3] == 255;
  return n;
}

// The core is what the renderer draws nothing under: every pixel in it must
// be opaque, and for a card it should be nearly all the opaque ones.
TEST(OpaqueCore, IsOpaqueThroughoutAndNearlyAllOfACardsOpaqueBody) {
  const Color white{1, 1, 1, 1};
  struct Case {
    const char* name;
    PictureRef picture;
    int w, h;
    double leastShare;  // of the image's opaque pixels; 0: the core is empty
  };
  const Case cases[] = {
      {"round card", Shape("card", PathBuilder().AddRoundRect(0.5f, 0.5f, 99, 99, 12).Build(), white), 90, 126, 0.85},
      {"square", Shape("square", PathBuilder().AddRect(0, 0, 100, 100).Build(), white), 40, 30, 1.0},
      {"ring", Shape("ring", PathBuilder().AddRect(0, 0, 100, 100).AddRect(30, 70, 40, -40).Build(), white), 60, 60, 0},
      {"faded", Shape("faded", PathBuilder().AddRect(0, 0, 100, 100).Build(), {1, 1, 1, 0.5f}), 60, 60, 0},
      {"tiny", Shape("tiny", PathBuilder().AddRect(0, 0, 100, 100).Build(), white), 6, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RasterImage img = Rasterize(*c.picture, c.w, c.h, nullptr);
    const TextureArea core = OpaqueCore(img);
    if (c.leastShare == 0) {
      EXPECT_TRUE(core.Empty()) << core.x << "," << core.y << " " << core.w << "x" << core.h;
      continue;
    }
    ASSERT_FALSE(core.Empty());
    ASSERT_TRUE(core.x >= 0 && core.y >= 0 && core.x + core.w <= img.width && core.y + core.h <= img.height);
    EXPECT_EQ(OpaquePixels(img, core), int64_t{core.w} * core.h) << "a pixel of the core is not opaque";
    const int64_t all = OpaquePixels(img, {0, 0, img.width, img.height});
    EXPECT_GE(double(core.w) * core.h, c.leastShare * double(all));
  }
}

TEST(OpaqueCore, ASoftPicturesIsAllOfItWhenOpaqueAndNoneOtherwise) {
  KeepingUploader host(false);
  TextureCache cache(host, nullptr, TextureCache::Limits{});
  const PictureRef opaque = Shape("opaque", PathBuilder().AddRect(0, 0, 100, 100).Build(), {1, 1, 1, 1}, 0.25f);
  const PictureRef round = Shape("round", PathBuilder().AddRoundRect(0, 0, 100, 100, 20).Build(), {1, 1, 1, 1}, 0.25f);
  cache.BeginFrame();
  bool exact = true;
  const CachedTexture* a = cache.Picture(opaque, 120, 80, &exact);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->core, (TextureArea{0, 0, 120, 80}));
  ASSERT_EQ(host.images.size(), 1u);
  EXPECT_EQ(OpaquePixels(*host.images.front(), a->core), 120 * 80) << "the enlarged picture is not opaque throughout";
  const CachedTexture* b = cache.Picture(round, 120, 80, &exact);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->core.Empty()) << "an enlarged picture's pixels are not its small image's";
  cache.EndFrame();
}

}  // namespace
}  // namespace velmora
