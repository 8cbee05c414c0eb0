#pragma once
// The benchmarks' headless game: the first fixed deal on the table in a
// window of a given size, three seconds in.

#include <memory>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "prefs/MemoryPrefStore.h"
#include "prefs/Prefs.h"
#include "scene/SceneBuilder.h"

namespace velmora {

inline const SceneAssets& Assets() {
  static const SceneAssets assets = SceneAssets::Make();
  return assets;
}

struct DealtTable {
  BasicDevice device;
  MemoryPrefStore prefs;
  SilentAudio audio;
  std::unique_ptr<Engine> engine;
  Scene scene;

  explicit DealtTable(int w = 1080, int h = 2400) {
    device.SetScreen({float(w), float(h)});
    Prefs(prefs).Set(Key::FirstTime, 0);
    engine = std::make_unique<Engine>(device, prefs, audio, 7);
    SceneOptions options;
    options.startOnTable = true;
    scene = BuildScene(*engine, Assets(), options);
    engine->Boot();
    HeadlessHost(*engine).RunSeconds(3);
  }
};

}  // namespace velmora
