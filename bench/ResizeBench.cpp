// The costs of a window grown to 1080x1920: the background picture made at
// that size (its small rasterization and its enlargement), and the frames at
// the new size painted off-screen after the old size was drawn. The
// off-screen canvas is not the window's pixel format, so its copies are
// slower than the window's; compare the variants with each other.

#include <SDL.h>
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
#include "platform/raster/Compose.h"
#include "platform/raster/CoverageCache.h"
#include "platform/raster/Raster.h"
#include "platform/raster/TextureCache.h"
#include "platform/sdl/OffscreenShot.h"
#include "platform/sdl/SdlGlyphSource.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/ThreadPool.h"
#include "prefs/MemoryPrefStore.h"
#include "prefs/Prefs.h"
#include "scene/SceneBuilder.h"

namespace velmora {
namespace {

constexpr int kWide = 1080, kTall = 1920;

const Picture& Background() { return *Assets().art.Background(0); }

void BM_RasterizeBackgroundSmall(benchmark::State& state) {
  const Picture& bg = Background();
  const int w = int(std::ceil(kWide * bg.rasterScale)), h = int(std::ceil(kTall * bg.rasterScale));
  for (auto _ : state) benchmark::DoNotOptimize(Rasterize(bg, w, h, nullptr).rgba.data());
}
BENCHMARK(BM_RasterizeBackgroundSmall)->Unit(benchmark::kMillisecond);

// The same as at a new size, none of its coverage kept from before, in
// bands of rows (range 0 of them): one after another on this thread (range
// 1: 0), what banding adds to the work, or on the window's pool (1).
void BM_RasterizeBackgroundSmallInBands(benchmark::State& state) {
  const Picture& bg = Background();
  const int w = int(std::ceil(kWide * bg.rasterScale)), h = int(std::ceil(kTall * bg.rasterScale));
  const int bands = int(state.range(0));
  ThreadPool pool;
  TaskPool* spread = state.range(1) == 1 ? &pool : nullptr;
  std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
  raster::CoverageCache& kept = raster::CoverageCache::Shared();
  const size_t budget = kept.Budget();
  kept.SetBudget(0);
  for (auto _ : state) {
    ForEachIndex(spread, bands, [&](int b) {
      const int top = h * b / bands;
      RasterizeRows(bg, w, h, top, h * (b + 1) / bands, nullptr, out.data() + size_t(top) * size_t(w) * 4);
    });
    benchmark::DoNotOptimize(out.data());
  }
  kept.SetBudget(budget);
}
BENCHMARK(BM_RasterizeBackgroundSmallInBands)
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({8, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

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

// What a renderer of the benchmarks below is made with: the system's font
// and, when pooled, a pool of threads. No font skips the benchmark.
struct RendererParts {
  std::unique_ptr<SdlGlyphSource> glyphs;
  ThreadPool pool;
  SdlRenderer::Limits limits;
  RendererParts(benchmark::State& state, bool pooled) {
    std::string error;
    glyphs = SdlGlyphSource::Create(&error);
    if (!glyphs) state.SkipWithError(error.c_str());
    if (pooled) limits.pool = &pool;
  }
};

// Memory of the window surface's format (XRGB) at the grown size, with the
// software renderer over it.
struct WindowFormatSurface {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWide, kTall, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  WindowFormatSurface() = default;
  WindowFormatSurface(const WindowFormatSurface&) = delete;
  WindowFormatSurface& operator=(const WindowFormatSurface&) = delete;
  ~WindowFormatSurface() {
    if (sdl) SDL_DestroyRenderer(sdl);
    if (surface) SDL_FreeSurface(surface);
  }
};

// Renders list until no stand-in is left, uploading the pool's pictures
// between frames as the window does.
void RenderUntilExact(SdlRenderer& renderer, const DrawList& list, Color clear) {
  renderer.Render(list, kWide, kTall, clear);
  while (renderer.NeedsRefresh()) {
    renderer.StartPoolWork();
    if (renderer.UploadPoolWork()) renderer.Render(list, kWide, kTall, clear);
  }
}

// The dealt table's draw lists before and after the screen grew.
struct ResizedTable {
  DrawList before, after;
  ResizedTable() {
    DealtTable table(507, 901);
    CollectDrawList(table.engine->Root(), before);
    table.device.SetScreen({float(kWide), float(kTall)});
    HeadlessHost(*table.engine).RunSeconds(0.5);
    CollectDrawList(table.engine->Root(), after);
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
  RendererParts parts(state, state.range(1) == 1);
  if (!parts.glyphs) return;
  std::string error;
  auto& glyphs = parts.glyphs;
  const SdlRenderer::Limits& limits = parts.limits;
  const bool firstOnly = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto canvas = OffscreenCanvas::Create(kWide, kTall, glyphs.get(), limits, &error);
    if (!canvas) {
      state.SkipWithError(error.c_str());
      return;
    }
    PaintUntilExact(*canvas, before);
    // As at a size never drawn before: no coverage kept from the last round.
    const size_t kept = raster::CoverageCache::Shared().Budget();
    raster::CoverageCache::Shared().SetBudget(0);
    raster::CoverageCache::Shared().SetBudget(kept);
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

// A frame of stand-ins composed into XRGB memory: the old size's background
// stretched over the window, unblended, and 52 cards stretched over it,
// blended, every other one tinted; on this thread (range 0: 0) or in bands
// over the pool (1).
void BM_ComposeStandIns(benchmark::State& state) {
  std::vector<uint32_t> bg(size_t(507) * 901, 0xff204060u), card(size_t(64) * 89, 0xfff0f0f0u);
  for (int y = 0; y < 89; ++y)  // a soft edge two pixels wide
    for (int x = 0; x < 64; ++x)
      if (std::min({x, y, 63 - x, 88 - y}) < 2) card[size_t(y) * 64 + size_t(x)] = 0x80102030u;
  const PixelPlane bgPlane{reinterpret_cast<uint8_t*>(bg.data()), 507 * 4, 507, 901};
  const PixelPlane cardPlane{reinterpret_cast<uint8_t*>(card.data()), 64 * 4, 64, 89};
  std::vector<uint32_t> out(size_t(kWide) * kTall);
  const PixelPlane target{reinterpret_cast<uint8_t*>(out.data()), kWide * 4, kWide, kTall};
  std::vector<ComposeStep> steps(1);
  steps[0].from = &bgPlane;
  steps[0].to = {0, 0, kWide, kTall};
  steps[0].blend = false;
  for (int i = 0; i < 52; ++i) {
    ComposeStep c;
    c.from = &cardPlane;
    c.to = {40 + (i % 7) * 140, 300 + (i / 7) * 150, 135, 189};
    if (i % 2) c.r = c.g = c.b = 200;
    steps.push_back(c);
  }
  ThreadPool pool;
  TaskPool* spread = state.range(0) == 1 ? &pool : nullptr;
  for (auto _ : state) {
    ComposeInBands(steps, target, false, spread);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ComposeStandIns)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The first frame at the new size as the window's software renderer paints
// it, into memory of the window surface's format (XRGB), the old size's
// pictures cached: its copies one by one on this thread (range 0: 0) or
// composed in bands over the pool (1). Paint and the renderer's flush.
void BM_ResizeFirstFrameWindowFormat(benchmark::State& state) {
  static const ResizedTable table;
  RendererParts parts(state, true);
  if (!parts.glyphs) return;
  auto& glyphs = parts.glyphs;
  ThreadPool& pool = parts.pool;
  const SdlRenderer::Limits& limits = parts.limits;
  for (auto _ : state) {
    state.PauseTiming();
    {
      const WindowFormatSurface window;
      if (!window.sdl) {
        state.SkipWithError(SDL_GetError());
        return;
      }
      SdlRenderer renderer(window.sdl, glyphs.get(), limits);
      if (state.range(0) == 1) renderer.SetSoftwareTarget(window.surface);
      const Color clear{0, 0, 0, 1};
      RenderUntilExact(renderer, table.before, clear);
      SDL_RenderFlush(window.sdl);
      state.ResumeTiming();
      renderer.Render(table.after, kWide, kTall, clear);
      SDL_RenderFlush(window.sdl);
      state.PauseTiming();
      pool.Wait();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ResizeFirstFrameWindowFormat)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The exact frame that follows, a whole repaint once the pool has made the
// new size's pictures, as the window paints it: copy by copy on this thread
// (range 0: 0) or composed in bands over the pool (1).
void BM_ResizeExactFrameWindowFormat(benchmark::State& state) {
  static const ResizedTable table;
  RendererParts parts(state, true);
  if (!parts.glyphs) return;
  auto& glyphs = parts.glyphs;
  const SdlRenderer::Limits& limits = parts.limits;
  const Color clear{0, 0, 0, 1};
  const WindowFormatSurface window;
  if (!window.sdl) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  {
    SdlRenderer renderer(window.sdl, glyphs.get(), limits);
    if (state.range(0) == 1) renderer.SetSoftwareTarget(window.surface);
    RenderUntilExact(renderer, table.after, clear);
    for (auto _ : state) {
      renderer.Render(table.after, kWide, kTall, clear);
      SDL_RenderFlush(window.sdl);
    }
    if (renderer.Composed() != (state.range(0) == 1)) state.SkipWithError("composed or not as asked");
  }
}
BENCHMARK(BM_ResizeExactFrameWindowFormat)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
