#pragma once
// The headless host: virtual time in frames of 1/60 s and scripted pointer
// input, running the same engine frame as the window.

#include <cmath>

#include "platform/Engine.h"

namespace velmora {

class HeadlessHost {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  explicit HeadlessHost(Engine& engine) : engine_(engine) {}

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(kFrameSeconds);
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
  Engine& engine_;
};

}  // namespace velmora
