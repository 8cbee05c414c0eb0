/*
 * Moves node properties towards targets a little at each Update. A request is stored as a record;
 * its first Update reads the start value from the node, and later ones write blended values back
 * until the time is up. Ending a tween marks its record dead, and records are erased only outside
 * the update loop. Records hold plain node pointers, so Kill must be called for a node before it
 * is destroyed.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"

namespace velmora {

namespace {
// fmod leaves a difference between -360 and 360, so one correction brings it within half a turn:
// from 350 to 10 gives -340, then 20.
float ShortestDelta(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
}  // namespace

// A new tween of a property replaces one already running on it, so the latest
// motion asked for is the one that lands. Tweens asked for since the last
// update all still apply, in call order (a move and a re-anchor compose).
void Tweens::Add(Tween t) {
  // The replaced tween is only marked here; the next Update or Kill outside an update erases it,
  // and until then it still counts for Active.
  for (auto& old : tweens_)
    if (old.begun && old.node == t.node && old.kind == t.kind) old.dead = true;
  tweens_.push_back(t);
}

Tweens::Tween Tweens::Make(Node& node, Kind kind, Ease ease, double duration) {
  Tween t;
  t.node = &node;
  t.kind = kind;
  t.ease = ease;
  t.duration = duration;
  return t;
}

void Tweens::MoveLocal(Node& node, Vec3 to, double duration, Ease ease) {
  Tween t = Make(node, Kind::Move, ease, duration);
  t.to = to;
  Add(t);
}

void Tweens::RotateTo(Node& node, float degrees, double duration, Ease ease) {
  Tween t = Make(node, Kind::Rotate, ease, duration);
  // Holds the angle as asked for; Begin turns it into one reached the short way round.
  t.to = {degrees, 0, 0};
  Add(t);
}

void Tweens::ScaleTo(Node& node, Vec3 to, double duration, Ease ease) {
  Tween t = Make(node, Kind::Scale, ease, duration);
  t.to = to;
  Add(t);
}

void Tweens::AnchorsTo(Node& node, Vec2 min, Vec2 max, double duration, Ease ease) {
  Tween t = Make(node, Kind::Anchors, ease, duration);
  t.toMin = min;
  t.toMax = max;
  Add(t);
}

void Tweens::Kill(const Node& node) {
  for (auto& t : tweens_)
    if (t.node == &node) t.dead = true;
  // Erasing during an update would shift the records under its index loop, so there the mark is
  // enough and Update erases at its end.
  if (!updating_) std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

int Tweens::CountFor(const Node& node) const {
  return int(std::count_if(tweens_.begin(), tweens_.end(),
                           [&](const Tween& t) { return t.node == &node && !t.dead; }));
}

// Reads the node as it is now, not as it was when the tween was asked for, so a tween queued
// behind another starts from what that one has just applied.
void Tweens::Begin(Tween& t) {
  Node& n = *t.node;
  switch (t.kind) {
    case Kind::Move: t.from = n.LocalPosition(); break;
    case Kind::Scale: t.from = n.scale; break;
    case Kind::Rotate: {
      const float start = n.rotation;
      t.from = {start, 0, 0};
      // The target may pass 360 so that the blend runs straight: from 350 to 10 becomes 350 to
      // 370.
      t.to = {start + ShortestDelta(start, t.to.x), 0, 0};
      break;
    }
    case Kind::Anchors:
      t.fromMin = n.anchorMin;
      t.fromMax = n.anchorMax;
      break;
  }
  t.begun = true;
}

void Tweens::Apply(Tween& t, float p) {
  Node& n = *t.node;
  switch (t.kind) {
    case Kind::Move: n.SetLocalPosition(Lerp(t.from, t.to, p)); break;
    case Kind::Scale: n.scale = Lerp(t.from, t.to, p); break;
    case Kind::Rotate: {
      float angle = t.from.x + (t.to.x - t.from.x) * p;
      // Brings the landed angle back within a turn, 370 to 10. Doing it earlier isn't needed, as
      // the blend never reads the node's angle again.
      if (p >= 1.0f) angle = std::fmod(angle, 360.0f);
      n.rotation = angle;
      break;
    }
    case Kind::Anchors: n.SetAnchors(Lerp(t.fromMin, t.toMin, p), Lerp(t.fromMax, t.toMax, p)); break;
  }
}

void Tweens::Update(double dt) {
  updating_ = true;
  // Tweens added while updating start at the next update.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween& t = tweens_[i];
    if (t.dead) continue;
    if (!t.begun) Begin(t);
    // The first update already counts its dt: a tween of 0.5 s after a step of 0.1 has raw 0.2,
    // which OutQuad eases to 0.36.
    t.elapsed += dt;
    // The tolerance absorbs the rounding of summed frame times.
    const double raw = t.duration <= 0 || t.elapsed + 1e-6 >= t.duration ? 1.0 : t.elapsed / t.duration;
    Apply(t, raw >= 1.0 ? 1.0f : ApplyEase(t.ease, float(raw)));
    if (raw >= 1.0) t.dead = true;
  }
  updating_ = false;
  std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

}  // namespace velmora
