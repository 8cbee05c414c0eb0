#pragma once
// A bare engine on a fake device, for tests of the engine seam itself.

#include <memory>

#include "platform/Engine.h"
#include "platform/headless/HeadlessAudio.h"
#include "prefs/MemoryPrefStore.h"

namespace velmora::testing {

struct EngineFixture {
  BasicDevice device;
  MemoryPrefStore prefs;
  SilentAudio audio;
  Engine engine{device, prefs, audio, 1};

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
  }
};

}  // namespace velmora::testing
