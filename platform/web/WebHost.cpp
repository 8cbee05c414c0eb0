#include "platform/web/WebHost.h"

#include <algorithm>

#include "platform/headless/HeadlessHost.h"

namespace velmora {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Longest game time one frame may advance after a slow frame.
constexpr double kMaxFrameStep = 0.1;
// Longest idle time made up for at once; more is a stall (a hidden tab).
constexpr double kMaxCatchUp = 1.1;
constexpr Color kClear{0, 0, 0, 1};
// Of a frame's 16.7 ms, what the worker's jobs may take.
constexpr double kJobMillisecondsPerFrame = 4;

}  // namespace

WebHost::WebHost(Engine& engine, WebDevice& device, GlyphSource* glyphs)
    : engine_(engine), device_(device), painter_(glyphs) {
  SetDriven(false);
}

void WebHost::SetDriven(bool driven) {
  driven_ = driven;
  engine_.OwnWorker().SetFrameBudget(driven ? 0 : kJobMillisecondsPerFrame);
}

void WebHost::Resize(int width, int height, bool landscape) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  device_.SetScreen({float(width_), float(height_)});
  device_.SetOrientation(landscape ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait);
  engine_.LayoutCanvas();
  dirty_ = true;
  fullRepaint_ = true;  // a resized canvas is cleared
}

void WebHost::Pointer(char kind, float x, float y) {
  // At the pixel's centre, y up.
  queued_.push_back({kind, {x + 0.5f, float(height_) - (y + 0.5f)}});
  if (driven_) RunFrames(1);
}

void WebHost::Back() {
  backPending_ = true;
  if (driven_) RunFrames(1);
}

void WebHost::Key(const std::string& name) {
  engine_.Pointer().QueueKey(name);
  if (driven_) RunFrames(1);
}

void WebHost::Pause(bool paused) {
  engine_.ApplicationPause(paused);
  dirty_ = true;
}

void WebHost::Deliver() {
  Input& in = engine_.Pointer();
  for (const Queued& q : queued_) {
    if (q.kind == 'p') in.QueuePress(q.at);
    if (q.kind == 'm') in.QueueMove(q.at);
    if (q.kind == 'r') in.QueueRelease(q.at);
  }
  queued_.clear();
}

void WebHost::Step(double dt) {
  Deliver();
  if (backPending_) device_.SetBackHeld(true);
  engine_.Step(dt);
  if (backPending_) device_.SetBackHeld(false);
  backPending_ = false;
}

// After an idle wait the game time catches up with the real time that
// passed, before any input, stopping a frame short of the next due sequence.
void WebHost::CatchUp(double gap) {
  if (engine_.Paused()) {
    engine_.Step(gap);  // only the background tasks see this time
    return;
  }
  const double due = engine_.NextWakeTime() - engine_.Time();
  const double catchUp = std::min({gap, due, kMaxCatchUp}) - kFrameSeconds;
  if (catchUp > 0) engine_.Step(catchUp);
}

double WebHost::Frame(double dt) {
  if (!driven_) {
    if (dt > kMaxFrameStep) CatchUp(dt);
    Step(std::min(dt, kMaxFrameStep));
  }
  PaintIfChanged();
  return NextFrameIn();
}

void WebHost::RunFrames(int n) {
  for (int i = 0; i < n; ++i) Step(HeadlessHost::kFrameSeconds);
  PaintIfChanged();
}

bool WebHost::PaintIfChanged() {
  CollectDrawList(engine_.Root(), collected_);
  changed_ = collected_ != latest_;
  if (changed_) {
    latest_.swap(collected_);
    dirty_ = true;
  }
  if (!(dirty_ || painter_.NeedsRefresh())) return false;
  // A stand-in's place needs its exact picture: all is repainted then.
  if (fullRepaint_ || painter_.NeedsRefresh()) damage_.Invalidate();
  const Damage& damage = damage_.Update(latest_, width_, height_);
  dirty_ = false;
  if (damage.None()) return false;
  painter_.Render(latest_, width_, height_, kClear, damage);
  fullRepaint_ = false;
  ++painted_;
  return true;
}

double WebHost::NextFrameIn() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (driven_) return painter_.NeedsRefresh() ? 0 : kNever;
  if (!queued_.empty() || backPending_) return 0;
  if (engine_.Paused()) return kNever;
  if (engine_.Busy() || engine_.Pointer().HasQueued() || changed_ || painter_.NeedsRefresh()) return 0;
  const double due = engine_.NextWakeTime() - engine_.Time();
  return due <= kFrameSeconds ? 0 : due - kFrameSeconds;
}

}  // namespace velmora
