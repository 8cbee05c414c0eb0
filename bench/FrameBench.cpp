// One frame of a dealt table (components, sequences and tweens, no drawing),
// one off-screen paint of it with warm texture caches, a drag frame up to
// its damage, and the damage of a drag frame and of a deal frame: tracked,
// and painted.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "bench/DealtTable.h"
#include "game/Card.h"
#include "game/DeckManager.h"
#include "platform/Damage.h"
#include "platform/Draw.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdl/OffscreenShot.h"
#include "platform/sdl/SdlGlyphSource.h"
#include "prefs/MemoryPrefStore.h"
#include "prefs/Prefs.h"
#include "scene/SceneBuilder.h"

namespace velmora {
namespace {

// Sets every card moving, so each frame also advances 52 tweens.
void MoveAllCards(DealtTable& t, float dx) {
  for (Card* c : t.scene.deck->cardsList) {
    const Vec3 p = c->GetNode().LocalPosition();
    t.engine->Tween().MoveLocal(c->GetNode(), {p.x + dx, p.y, 0}, 1.0);
  }
}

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
      MoveAllCards(t, dx = -dx);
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

// One frame of a card dragged across the table, as the window runs it before
// painting: the pointer moves, the engine steps, the draw list is collected
// and its damage tracked.
void BM_DragFrame(benchmark::State& state) {
  DealtTable t(720, 1280);
  Input& pointer = t.engine->Pointer();
  const Vec2 card{160, 1280 - 580};  // the left card of the bottom row (y up)
  pointer.QueuePress(card);
  t.engine->Step(HeadlessHost::kFrameSeconds);
  DrawList list;
  DamageTracker damage;
  int64_t pixels = 0, frames = 0;
  for (auto _ : state) {
    const float step = float(frames % 60);
    pointer.QueueMove({card.x + 2 * step, card.y - step});
    t.engine->Step(HeadlessHost::kFrameSeconds);
    CollectDrawList(t.engine->Root(), list);
    pixels += damage.Update(list, 720, 1280).Area();
    ++frames;
  }
  state.counters["pixels"] = benchmark::Counter(double(pixels) / double(std::max<int64_t>(frames, 1)));
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond);

// Two frames of a drag: a card (its base and face) lifted to the top of the
// drawing order, a few pixels apart.
std::pair<DrawList, DrawList> DragFrames(const DrawList& table) {
  DrawList before = table;
  size_t card = 0;
  for (size_t i = 0; i + 1 < before.size(); ++i)
    if (before[i].picture && before[i].picture->name == "card/base") card = i;  // the last one dealt
  for (int k = 0; k < 2; ++k) {
    before.push_back(before[card]);
    before.erase(before.begin() + std::ptrdiff_t(card));
  }
  DrawList after = before;
  for (size_t i = after.size() - 2; i < after.size(); ++i) after[i].center = after[i].center + Vec2{6, -4};
  return {before, after};
}

// Every card a few pixels on, as in a deal or a shuffle.
DrawList AllCardsMoved(const DrawList& table) {
  DrawList out = table;
  for (DrawItem& it : out)
    if (it.picture && (it.picture->name.rfind("card/", 0) == 0 || it.picture->name.rfind("face", 0) == 0 ||
                       it.picture->name.rfind("back/", 0) == 0))
      it.center = it.center + Vec2{3, -5};
  return out;
}

// Tracks the damage of frames alternating between a and b.
void TrackAlternating(benchmark::State& state, const DrawList& a, const DrawList& b, int w, int h) {
  DamageTracker damage;
  damage.Update(a, w, h);
  bool flip = false;
  int64_t pixels = 0, frames = 0;
  for (auto _ : state) {
    pixels += damage.Update((flip = !flip) ? b : a, w, h).Area();
    ++frames;
  }
  state.counters["pixels"] = benchmark::Counter(double(pixels) / double(std::max<int64_t>(frames, 1)));
}

void BM_DamageDragFrame(benchmark::State& state) {
  DealtTable t(720, 1280);
  DrawList table;
  CollectDrawList(t.engine->Root(), table);
  const auto [before, after] = DragFrames(table);
  TrackAlternating(state, before, after, 720, 1280);
}
BENCHMARK(BM_DamageDragFrame)->Unit(benchmark::kMicrosecond);

void BM_DamageDealFrame(benchmark::State& state) {
  DealtTable t(720, 1280);
  DrawList table;
  CollectDrawList(t.engine->Root(), table);
  TrackAlternating(state, table, AllCardsMoved(table), 720, 1280);
}
BENCHMARK(BM_DamageDealFrame)->Unit(benchmark::kMicrosecond);

// A drag frame tracked and painted by its damage, against the whole paint above.
void BM_DamagePaintDragFrame(benchmark::State& state) {
  DealtTable t(720, 1280);
  std::string error;
  auto glyphs = SdlGlyphSource::Create(&error);
  auto canvas = OffscreenCanvas::Create(720, 1280, glyphs.get(), &error);
  if (!glyphs || !canvas) {
    state.SkipWithError(error.c_str());
    return;
  }
  DrawList table;
  CollectDrawList(t.engine->Root(), table);
  const auto [before, after] = DragFrames(table);
  DamageTracker damage;
  canvas->Paint(before, {0, 0, 0, 1}, damage.Update(before, 720, 1280));
  bool flip = false;
  for (auto _ : state) {
    const DrawList& next = (flip = !flip) ? after : before;
    canvas->Paint(next, {0, 0, 0, 1}, damage.Update(next, 720, 1280));
  }
}
BENCHMARK(BM_DamagePaintDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
