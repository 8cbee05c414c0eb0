// Card pictures rasterized at the size a dealt table shows them in a
// 1080x1920 window, as the pool makes them after a resize: the 52 faces of a
// set and the back, one after another on this thread, or all at once on a
// pool of threads, longest first. Each round starts, as a new size does,
// with no coverage kept from before and the glyphs not yet rendered.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/DealtTable.h"
#include "platform/Draw.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/raster/CoverageCache.h"
#include "platform/raster/Raster.h"
#include "platform/sdl/SdlGlyphSource.h"
#include "platform/sdl/ThreadPool.h"
#include "prefs/MemoryPrefStore.h"
#include "prefs/Prefs.h"
#include "scene/CardArt.h"
#include "scene/SceneBuilder.h"

namespace velmora {
namespace {

struct PixelSize {
  int w = 0, h = 0;
};

// The pixel size of a face on a dealt table in a wide x tall window, as a
// renderer rounds it.
PixelSize CardPixels(int wide, int tall) {
  DealtTable table(wide, tall);
  DrawList list;
  CollectDrawList(table.engine->Root(), list);
  for (const DrawItem& it : list)
    if (it.picture && it.picture->name.rfind("face", 0) == 0)
      return {int(std::ceil(it.size.x - 0.01f)), int(std::ceil(it.size.y - 0.01f))};
  return {};
}

const PixelSize& Card1080x1920() {
  static const PixelSize size = CardPixels(1080, 1920);
  return size;
}

std::unique_ptr<SdlGlyphSource> Glyphs(benchmark::State& state) {
  std::string error;
  auto glyphs = SdlGlyphSource::Create(&error);
  if (!glyphs) state.SkipWithError(error.c_str());
  return glyphs;
}

// As a new size finds them: no coverage kept, no glyph rendered.
void StartAfresh(std::unique_ptr<SdlGlyphSource>& glyphs) {
  raster::CoverageCache& cache = raster::CoverageCache::Shared();
  const size_t budget = cache.Budget();
  cache.SetBudget(0);
  cache.SetBudget(budget);
  glyphs = SdlGlyphSource::Create();
}

// The back of the same index as the set (the first back past the backs),
// then the set's 52 faces.
std::vector<PictureRef> CardSet(int set) {
  std::vector<PictureRef> pictures{Assets().art.Cards().backs[size_t(std::min(set, kCardBackCount - 1))]};
  for (const PictureRef& face : Assets().art.Cards().FaceSet(set)) pictures.push_back(face);
  return pictures;
}

void BM_RasterizeCardSet(benchmark::State& state) {
  auto glyphs = Glyphs(state);
  if (!glyphs) return;
  const std::vector<PictureRef> pictures = CardSet(int(state.range(0)));
  const PixelSize px = Card1080x1920();
  for (auto _ : state) {
    state.PauseTiming();
    StartAfresh(glyphs);
    state.ResumeTiming();
    for (const PictureRef& p : pictures) benchmark::DoNotOptimize(Rasterize(*p, px.w, px.h, glyphs.get()).rgba.data());
  }
  state.counters["px"] = px.w * px.h;
}
BENCHMARK(BM_RasterizeCardSet)->DenseRange(0, kFaceSetCount - 1)->Unit(benchmark::kMillisecond);

// The first set and back on the window's pool, the back (the longest) first.
void BM_RasterizeCardSetOnPool(benchmark::State& state) {
  auto glyphs = Glyphs(state);
  if (!glyphs) return;
  const std::vector<PictureRef> pictures = CardSet(0);
  const PixelSize px = Card1080x1920();
  ThreadPool pool;
  for (auto _ : state) {
    state.PauseTiming();
    StartAfresh(glyphs);
    state.ResumeTiming();
    for (const PictureRef& p : pictures)
      pool.Run([&, p] { benchmark::DoNotOptimize(Rasterize(*p, px.w, px.h, glyphs.get()).rgba.data()); });
    pool.Wait();
  }
  state.counters["threads"] = pool.Threads();
}
BENCHMARK(BM_RasterizeCardSetOnPool)->UseRealTime()->Unit(benchmark::kMillisecond);

// A card's lift: its shadow and glow at the halo size of a 1080x1920 card.
void BM_RasterizeCardHalo(benchmark::State& state) {
  const PixelSize px = Card1080x1920();
  const int w = int(std::ceil(px.w * kCardHaloScale)), h = int(std::ceil(px.h * kCardHaloScale));
  const CardArt& art = Assets().art.Cards();
  for (auto _ : state) {
    const Picture& shadow = *art.shadow;
    benchmark::DoNotOptimize(
        Rasterize(shadow, int(std::ceil(w * shadow.rasterScale)), int(std::ceil(h * shadow.rasterScale)), nullptr)
            .rgba.data());
    benchmark::DoNotOptimize(Rasterize(*art.glow, w, h, nullptr).rgba.data());
  }
}
BENCHMARK(BM_RasterizeCardHalo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
