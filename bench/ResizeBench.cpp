// The costs of a window grown to 1080x1920: the background picture made at
// that size (its small rasterization and its enlargement), and the frames at
// the new size painted off-screen after the old size was drawn. The
// off-screen canvas is not the window's pixel format, so its copies are
// slower than the window's; compare the variants with each other.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/Draw.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/raster/Raster.h"
#include "platform/raster/TextureCache.h"
#include "platform/sdl/OffscreenShot.h"
#include "platform/sdl/SdlGlyphSource.h"
#include "platform/sdl/ThreadPool.h"
#include "prefs/MemoryPrefStore.h"
#include "prefs/Prefs.h"
#include "scene/SceneBuilder.h"

namespace velmora {
namespace {

constexpr int kWide = 1080, kTall = 1920;

const SceneAssets& Assets() {
  static const SceneAssets assets = SceneAssets::Make();
  return assets;
}

const Picture& Background() { return *Assets().art.Background(0); }

void BM_RasterizeBackgroundSmall(benchmark::State& state) {
  const Picture& bg = Background();
  const int w = int(std::ceil(kWide * bg.rasterScale)), h = int(std::ceil(kTall * bg.rasterScale));
  for (auto _ : state) benchmark::DoNotOptimize(Rasterize(bg, w, h, nullptr).rgba.data());
}
BENCHMARK(BM_RasterizeBackgroundSmall)->Unit(benchmark::kMillisecond);

// On this thread (range 0: 0) or in bands over the window's pool (1).
void BM_EnlargeBackground(benchmark::State& state) {
  const Picture& bg = Background();
  const RasterImage small =
      Rasterize(bg, int(std::ceil(kWide * bg.rasterScale)), int(std::ceil(kTall * bg.rasterScale)), nullptr);
  ThreadPool pool;
  TaskPool* spread = state.range(0) == 1 ? &pool : nullptr;
  for (auto _ : state) benchmark::DoNotOptimize(Enlarge(small, kWide, kTall, spread).rgba.data());
}
BENCHMARK(BM_EnlargeBackground)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The dealt table's draw lists before and after the screen grew.
struct ResizedTable {
  DrawList before, after;
  ResizedTable() {
    BasicDevice device;
    MemoryPrefStore prefs;
    SilentAudio audio;
    device.SetScreen({507, 901});
    Prefs(prefs).Set(Key::FirstTime, 0);
    Engine engine(device, prefs, audio, 7);
    SceneOptions options;
    options.startOnTable = true;
    BuildScene(engine, Assets(), options);
    engine.Boot();
    HeadlessHost host(engine);
    host.RunSeconds(3);
    CollectDrawList(engine.Root(), before);
    device.SetScreen({float(kWide), float(kTall)});
    host.RunSeconds(0.5);
    CollectDrawList(engine.Root(), after);
  }
};

// Paints as a window does until no stand-in is left: again only when the
// pool has made something.
int PaintUntilExact(OffscreenCanvas& canvas, const DrawList& list) {
  int frames = 1;
  canvas.Paint(list, {0, 0, 0, 1});
  while (canvas.NeedsRefresh()) {
    if (!canvas.RefreshDue()) continue;
    canvas.Paint(list, {0, 0, 0, 1});
    ++frames;
  }
  return frames;
}

// The canvas has drawn the table at the window's default size; then the
// first frame at the new size (range 0: 1) or every frame until no stand-in
// is left (0), with the pictures made on frames (range 1: 0) or on a pool
// of threads (1), as the window does.
void BM_ResizePaint(benchmark::State& state) {
  static const ResizedTable table;
  const DrawList &before = table.before, &after = table.after;
  std::string error;
  auto glyphs = SdlGlyphSource::Create(&error);
  if (!glyphs) {
    state.SkipWithError(error.c_str());
    return;
  }
  const bool firstOnly = state.range(0) == 1;
  ThreadPool pool;
  SdlRenderer::Limits limits;
  if (state.range(1) == 1) limits.pool = &pool;
  for (auto _ : state) {
    state.PauseTiming();
    auto canvas = OffscreenCanvas::Create(kWide, kTall, glyphs.get(), limits, &error);
    if (!canvas) {
      state.SkipWithError(error.c_str());
      return;
    }
    PaintUntilExact(*canvas, before);
    state.ResumeTiming();
    if (firstOnly)
      canvas->Paint(after, {0, 0, 0, 1});
    else
      state.counters["frames"] = PaintUntilExact(*canvas, after);
    state.PauseTiming();
    canvas.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ResizePaint)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
