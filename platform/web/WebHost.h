#pragma once
// The page's frames: the loader calls Frame from requestAnimationFrame (or a
// timer when something is due later), with the real time since the last
// call; the host steps the engine and paints only when the draw list
// changed. Pointer, back, pause and resize arrive between frames. Driven, as
// by window.velmora.run, game time moves only by whole 1/60 s frames run
// for each pointer event and each wait, as in the headless driver.
// Undriven, the engine's worker does at most a few milliseconds of a long
// job (a solve) a frame, and frames go on until it is done; driven, each job
// is done whole in its frame, so the answers come at the same frame on every
// run, as headless.

#include <limits>
#include <vector>

#include "platform/Draw.h"
#include "platform/Engine.h"
#include "platform/web/CanvasPainter.h"
#include "platform/web/WebDevice.h"

namespace velmora {

class WebHost {
 public:
  WebHost(Engine& engine, WebDevice& device, GlyphSource* glyphs);

  // The canvas' size in device pixels, and whether the screen lies on its side.
  void Resize(int width, int height, bool landscape);
  // 'p'ress, 'm'ove or 'r'elease at a canvas point in device pixels (y down).
  void Pointer(char kind, float x, float y);
  // The back key (the browser's back, Escape) pressed once.
  void Back();
  void Key(const std::string& name);
  void Pause(bool paused);
  void SetDriven(bool driven);
  bool Driven() const { return driven_; }

  // Runs one frame after dt seconds of real time (ignored while driven);
  // gives the seconds until the next frame is needed: 0 for the next
  // animation frame, infinity when nothing will change by itself.
  double Frame(double dt);
  // Driven: n frames of 1/60 s, then the picture.
  void RunFrames(int n);

  // Frames painted so far.
  long long Painted() const { return painted_; }
  int LastDraws() const { return painter_.LastDraws(); }

 private:
  struct Queued {
    char kind;
    Vec2 at;
  };
  void CatchUp(double gap);
  void Deliver();
  void Step(double dt);
  bool PaintIfChanged();
  double NextFrameIn() const;

  Engine& engine_;
  WebDevice& device_;
  CanvasPainter painter_;
  DrawList collected_, latest_;
  DamageTracker damage_;
  std::vector<Queued> queued_;
  bool backPending_ = false;
  bool dirty_ = true;
  bool fullRepaint_ = true;
  bool changed_ = true;
  bool driven_ = false;
  int width_ = 1, height_ = 1;
  long long painted_ = 0;
};

}  // namespace velmora
