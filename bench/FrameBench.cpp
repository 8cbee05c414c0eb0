// One frame of a dealt table (components, sequences and tweens, no drawing),
// and one off-screen paint of it with warm texture caches.

#include <benchmark/benchmark.h>

#include <memory>

#include "game/Card.h"
#include "game/DeckManager.h"
#include "platform/Draw.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdl/OffscreenShot.h"
#include "platform/sdl/SdlGlyphSource.h"
#include "prefs/MemoryPrefStore.h"
#include "scene/SceneBuilder.h"

namespace velmora {
namespace {

const SceneAssets& Assets() {
  static const SceneAssets assets = SceneAssets::Make();
  return assets;
}

// A phone-sized headless game with the first fixed deal on the table.
struct DealtTable {
  BasicDevice device;
  MemoryPrefStore prefs;
  SilentAudio audio;
  std::unique_ptr<Engine> engine;
  Scene scene;

  explicit DealtTable(int w = 1080, int h = 2400) {
    device.SetScreen({float(w), float(h)});
    prefs.SetInt("FirstTime", 0);
    engine = std::make_unique<Engine>(device, prefs, audio, 7);
    SceneOptions options;
    options.startOnTable = true;
    scene = BuildScene(*engine, Assets(), options);
    engine->Boot();
    HeadlessHost(*engine).RunSeconds(3);
  }
  // Sets every card moving, so each frame also advances 52 tweens.
  void MoveAllCards(float dx) {
    for (Card* c : scene.deck->cardsList) {
      const Vec3 p = c->GetNode().LocalPosition();
      engine->Tween().MoveLocal(c->GetNode(), {p.x + dx, p.y, 0}, 1.0);
    }
  }
};

void BM_FrameStillTable(benchmark::State& state) {
  DealtTable t;
  for (auto _ : state) t.engine->Step(HeadlessHost::kFrameSeconds);
}
BENCHMARK(BM_FrameStillTable);

void BM_FrameAllCardsMoving(benchmark::State& state) {
  DealtTable t;
  float dx = 1;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 30 == 0) {
      state.PauseTiming();
      t.MoveAllCards(dx = -dx);
      state.ResumeTiming();
    }
    t.engine->Step(HeadlessHost::kFrameSeconds);
  }
}
BENCHMARK(BM_FrameAllCardsMoving);

void BM_CollectDrawList(benchmark::State& state) {
  DealtTable t;
  DrawList list;
  for (auto _ : state) {
    CollectDrawList(t.engine->Root(), list);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_CollectDrawList);

// The software renderer paints the whole phone screen: the same code the
// window runs, here on a surface in memory.
void BM_OffscreenPaint(benchmark::State& state) {
  DealtTable t(int(state.range(0)), int(state.range(1)));
  std::string error;
  auto glyphs = SdlGlyphSource::Create(&error);
  auto canvas = OffscreenCanvas::Create(int(state.range(0)), int(state.range(1)), glyphs.get(), &error);
  if (!glyphs || !canvas) {
    state.SkipWithError(error.c_str());
    return;
  }
  DrawList list;
  CollectDrawList(t.engine->Root(), list);
  canvas->Paint(list, {0, 0, 0, 1});  // warm the texture cache
  for (auto _ : state) canvas->Paint(list, {0, 0, 0, 1});
}
BENCHMARK(BM_OffscreenPaint)->Args({720, 1280})->Args({1080, 2400})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
