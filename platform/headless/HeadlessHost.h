#pragma once
// The headless host: virtual time in frames of 1/60 s and scripted pointer
// input, running the same engine frame as the window.

#include <cmath>

#include "platform/Damage.h"
#include "platform/Engine.h"

namespace velmora {

class HeadlessHost {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // With a damage tracker, the last frame of every run of frames is
  // tracked as a window would have painted it, after the one before it.
  explicit HeadlessHost(Engine& engine, DamageTracker* damage = nullptr) : engine_(engine), damage_(damage) {}

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
      if (i > 0 && i == n - 1) TrackDamage();
      engine_.Step(kFrameSeconds);
    }
    if (n > 0) TrackDamage();
  }
  // Frames for s seconds of virtual time, rounded to the nearest frame.
  static int FramesFor(double seconds) { return int(std::lround(seconds / kFrameSeconds)); }
  void RunSeconds(double seconds) { RunFrames(FramesFor(seconds)); }

  // Pointer events at world points (pixels, y up); each is delivered by the
  // next frame, which these calls run.
  void Press(Vec2 p) {
    engine_.Pointer().QueuePress(p);
    RunFrames(1);
  }
  void Move(Vec2 p) {
    engine_.Pointer().QueueMove(p);
    RunFrames(1);
  }
  void Release(Vec2 p) {
    engine_.Pointer().QueueRelease(p);
    RunFrames(1);
  }
  void Tap(Vec2 p) {
    Press(p);
    Release(p);
  }

  Engine& GetEngine() { return engine_; }

 private:
  void TrackDamage() {
    if (!damage_) return;
    const Vec2 s = engine_.GetDevice().ScreenSize();
    damage_->Update(engine_.Root(), static_cast<int>(s.x), static_cast<int>(s.y));
  }

  Engine& engine_;
  DamageTracker* damage_;
};

}  // namespace velmora
