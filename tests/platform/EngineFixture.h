#pragma once
// A bare engine on a fake device, for tests of the engine seam itself.

#include <memory>

#include "platform/Engine.h"
#include "prefs/MemoryPrefStore.h"

namespace velmora::testing {

class NullAudio : public AudioDevice {
 public:
  class Player : public AudioPlayer {
   public:
    void Play(AudioClipRef) override {}
    void Stop() override {}
    bool IsPlaying() const override { return false; }
    void SetLoop(bool) override {}
    void SetVolume(float) override {}
  };
  std::unique_ptr<AudioPlayer> CreatePlayer() override { return std::make_unique<Player>(); }
};

struct EngineFixture {
  BasicDevice device;
  MemoryPrefStore prefs;
  NullAudio audio;
  Engine engine{device, prefs, audio, 1};

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
  }
};

}  // namespace velmora::testing
