#include "platform/raster/CoverageCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/Raster.h"

namespace velmora {
namespace {

using raster::CoverageCache;

// Sets the shared cache's budget for a test and gives back the one before.
class SharedBudget {
 public:
  explicit SharedBudget(size_t bytes) : before_(CoverageCache::Shared().Budget()) {
    CoverageCache::Shared().SetBudget(0);  // starts empty
    CoverageCache::Shared().SetBudget(bytes);
  }
  ~SharedBudget() { CoverageCache::Shared().SetBudget(before_); }
  SharedBudget(const SharedBudget&) = delete;
  SharedBudget& operator=(const SharedBudget&) = delete;

 private:
  size_t before_;
};

std::vector<Contour> Blob(float cx, float cy) {
  return PathBuilder().AddEllipse(cx, cy, 9, 6).AddRoundRect(cx - 4, cy - 11, 8, 22, 3).Build();
}

// Fills, a stroke and a gradient over the same outlines, partly off the
// canvas, in the given colour.
Picture Drawing(const std::string& name, Color c) {
  Picture p{name, 40, 30, {}};
  p.ops.push_back(FillOp{Blob(14, 12), Paint::Solid(c), 0});
  p.ops.push_back(StrokeOp{Blob(14, 12), Paint::Solid({c.b, c.r, c.g, 0.8f}), 1.3f});
  p.ops.push_back(FillOp{Blob(36, 26), Paint::Linear(c, {0, 0}, {1, 1, 1, 0.5f}, {0, 30}), 0});
  p.ops.push_back(StrokeOp{{{{3, 27}, {20, 2}}}, Paint::Solid({0, 0, 0, 1}), 0.7f});
  return p;
}

RasterImage Fresh(const Picture& p, int w, int h) {
  SharedBudget none(0);
  return Rasterize(p, w, h, nullptr);
}

TEST(CoverageCache, KeptCoverageGivesThePixelsOfAFreshScan) {
  const Picture first = Drawing("first", {0.9f, 0.2f, 0.1f, 1});
  const Picture second = Drawing("second", {0.1f, 0.5f, 0.9f, 0.7f});
  // Scales the canvas does not divide evenly, and one that is whole.
  for (auto [w, h] : {std::pair{40, 30}, std::pair{57, 43}, std::pair{121, 90}}) {
    const RasterImage firstFresh = Fresh(first, w, h), secondFresh = Fresh(second, w, h);
    SharedBudget some(size_t{1} << 20);
    EXPECT_EQ(Rasterize(first, w, h, nullptr).rgba, firstFresh.rgba) << w << "x" << h;
    // Outlines drawn once are only remembered; drawn again, they are kept.
    EXPECT_EQ(CoverageCache::Shared().Bytes(), 0u) << w << "x" << h;
    EXPECT_EQ(Rasterize(second, w, h, nullptr).rgba, secondFresh.rgba) << w << "x" << h;
    EXPECT_GT(CoverageCache::Shared().Bytes(), 0u) << w << "x" << h;
    const int64_t hits = CoverageCache::Shared().Hits();
    EXPECT_EQ(Rasterize(first, w, h, nullptr).rgba, firstFresh.rgba) << w << "x" << h;
    EXPECT_EQ(Rasterize(second, w, h, nullptr).rgba, secondFresh.rgba) << w << "x" << h;
    // Each of the four outlines was found, twice.
    EXPECT_EQ(CoverageCache::Shared().Hits() - hits, 8) << w << "x" << h;
  }
}

TEST(CoverageCache, OutlinesDifferingInAnyWayAreScannedAfresh) {
  const std::vector<Contour> blob = Blob(14, 12);
  std::vector<Contour> nudged = blob;
  nudged[0][3].x = std::nextafter(nudged[0][3].x, 100.0f);
  struct Case {
    const char* name;
    std::vector<Contour> contours;
    float strokeWidth;
    int w, h;
  } cases[] = {{"the outline", blob, 0, 40, 30},      {"a point moved by the least step", nudged, 0, 40, 30},
               {"stroked", blob, 1.3f, 40, 30},       {"stroked wider", blob, 1.4f, 40, 30},
               {"at another scale", blob, 0, 41, 30}, {"on a taller canvas, at the same scale", blob, 0, 40, 31}};
  std::vector<Picture> pictures;
  std::vector<RasterImage> fresh;
  for (const Case& c : cases) {
    Picture p{c.name, 40, float(c.h), {}};
    if (c.strokeWidth > 0)
      p.ops.push_back(StrokeOp{c.contours, Paint::Solid({1, 1, 1, 1}), c.strokeWidth});
    else
      p.ops.push_back(FillOp{c.contours, Paint::Solid({1, 1, 1, 1}), 0});
    fresh.push_back(Fresh(p, c.w, c.h));
    pictures.push_back(std::move(p));
  }
  SharedBudget some(size_t{1} << 20);
  // The first, drawn twice, is kept; none of the others may be taken for it.
  Rasterize(pictures[0], cases[0].w, cases[0].h, nullptr);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const int64_t hits = CoverageCache::Shared().Hits();
    EXPECT_EQ(Rasterize(pictures[i], cases[i].w, cases[i].h, nullptr).rgba, fresh[i].rgba) << cases[i].name;
    EXPECT_EQ(CoverageCache::Shared().Hits(), hits) << cases[i].name << " was taken for one drawn before";
  }
}

// A window grown and shrunk back: its first size's pictures are made again.
TEST(CoverageCache, ANewSizeKeepsOnlyWhatItsOwnPicturesDrawAgain) {
  SharedBudget some(size_t{1} << 20);
  CoverageCache& cache = CoverageCache::Shared();
  const Picture alone = Drawing("alone", {0.9f, 0.2f, 0.1f, 1});
  Rasterize(alone, 40, 30, nullptr);
  cache.BeginSize();
  // Drawn once before the new size: its outlines are only remembered again.
  Rasterize(alone, 40, 30, nullptr);
  EXPECT_EQ(cache.Bytes(), 0u);
  Rasterize(alone, 40, 30, nullptr);
  EXPECT_GT(cache.Bytes(), 0u);
}

TEST(CoverageCache, OnceANewSizeIsMadeWhatItDidNotUseGoes) {
  SharedBudget some(size_t{1} << 20);
  CoverageCache& cache = CoverageCache::Shared();
  const Picture first = Drawing("first", {0.9f, 0.2f, 0.1f, 1});
  const Picture second = Drawing("second", {0.1f, 0.5f, 0.9f, 0.7f});
  Rasterize(first, 40, 30, nullptr);
  Rasterize(second, 40, 30, nullptr);
  const size_t small = cache.Bytes();
  ASSERT_GT(small, 0u);
  const uint64_t mark = cache.BeginSize();
  Rasterize(first, 121, 90, nullptr);
  Rasterize(second, 121, 90, nullptr);
  const size_t both = cache.Bytes();
  ASSERT_GT(both, small);
  cache.DropUnusedSince(mark);
  EXPECT_EQ(cache.Bytes(), both - small);
  // The new size's four outlines are still found; the old size's are scanned afresh.
  int64_t hits = cache.Hits();
  Rasterize(first, 121, 90, nullptr);
  EXPECT_EQ(cache.Hits() - hits, 4);
  hits = cache.Hits();
  Rasterize(first, 40, 30, nullptr);
  EXPECT_EQ(cache.Hits(), hits);
}

TEST(CoverageCache, KeepsWithinItsBudgetAndNothingAtNone) {
  SharedBudget small(64 << 10);
  for (int i = 0; i < 40; ++i) {
    Picture p{"p", 40, 30, {FillOp{Blob(10 + 0.5f * float(i), 12), Paint::Solid({1, 1, 1, 1}), 0}}};
    Rasterize(p, 120, 90, nullptr);
    Rasterize(p, 120, 90, nullptr);
    EXPECT_LE(CoverageCache::Shared().Bytes(), size_t{64} << 10);
  }
  EXPECT_GT(CoverageCache::Shared().Bytes(), 0u);
  CoverageCache::Shared().SetBudget(0);
  EXPECT_EQ(CoverageCache::Shared().Bytes(), 0u);
  const int64_t hits = CoverageCache::Shared().Hits();
  const Picture p = Drawing("again", {1, 1, 1, 1});
  Rasterize(p, 40, 30, nullptr);
  Rasterize(p, 40, 30, nullptr);
  EXPECT_EQ(CoverageCache::Shared().Hits(), hits);
}

// More outlines than the cache has hash buckets, so that many share one:
// each is found under its own key until the budget pushes it out, oldest
// first, and one dropped from the middle of a chain leaves the rest found.
TEST(CoverageCache, OutlinesSharingABucketAreEachFoundUntilDropped) {
  constexpr int kOutlines = 3000;
  std::vector<std::vector<Contour>> outlines;
  for (int i = 0; i < kOutlines; ++i) outlines.push_back({Contour{{float(i), 0}, {float(i) + 1, 2}, {float(i), 3}}});
  using raster::CoverageKey;
  using raster::ScannedCoverage;
  auto keyOf = [&](int i) { return CoverageKey(outlines[size_t(i)], 0, 1, 1, {0, 0, 8, 8}); };
  auto coverage = std::make_shared<ScannedCoverage>();
  coverage->Seal();
  CoverageCache cache(size_t{64} << 20);
  bool keep = false;
  for (int i = 0; i < kOutlines; ++i) {
    ASSERT_EQ(cache.Find(keyOf(i), &keep), nullptr) << i;
    cache.Store(keyOf(i), coverage);
  }
  const size_t all = cache.Bytes();
  // Found last to first: the last stored, first in their buckets' chains,
  // are now the least recently used.
  for (int i = kOutlines - 1; i >= 0; --i) ASSERT_EQ(cache.Find(keyOf(i), &keep), coverage) << i;
  cache.SetBudget(all / 2);
  int kept = 0;
  for (int i = 0; i < kOutlines; ++i) {
    if (cache.Find(keyOf(i), &keep)) {
      EXPECT_EQ(kept, i) << i << " was kept after an older one was dropped";
      ++kept;
    }
  }
  EXPECT_GT(kept, kOutlines / 3);
  EXPECT_LT(kept, kOutlines);
  cache.SetBudget(0);
  EXPECT_EQ(cache.Bytes(), 0u);
}

}  // namespace
}  // namespace velmora
