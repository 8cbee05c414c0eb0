#pragma once
// Motion of screen objects over time. Every tween takes its start value at
// its first update, so a duration of 0 lands at the next update. A new tween
// of a property (position, turn, scale, anchors) replaces one already running
// on it, so the last one asked for is where the object ends; those asked for
// since the last update all apply, in call order.

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

namespace velmora {

class Node;

enum class Ease { Linear, OutQuad, InOutQuad, OutCubic, InQuad };

// Eased progress for t in [0, 1].
constexpr float ApplyEase(Ease e, float t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
  }
  return t;
}

class Tweens {
 public:
  // Moves the node's local position to `to`.
  void MoveLocal(Node& node, Vec3 to, double duration, Ease ease = Ease::OutQuad);
  // Turns the node to `degrees` the short way round.
  void RotateTo(Node& node, float degrees, double duration, Ease ease = Ease::OutQuad);
  void ScaleTo(Node& node, Vec3 to, double duration, Ease ease = Ease::OutQuad);
  // Re-anchors the node (its offset from the anchor is kept).
  void AnchorsTo(Node& node, Vec2 min, Vec2 max, double duration, Ease ease = Ease::OutQuad);
  // Ends every tween on the node where it stands.
  void Kill(const Node& node);
  int CountFor(const Node& node) const;
  bool Active() const { return !tweens_.empty(); }
  // Advances every tween by dt seconds.
  void Update(double dt);

 private:
  enum class Kind { Move, Rotate, Scale, Anchors };
  struct Tween {
    Node* node = nullptr;
    Kind kind = Kind::Move;
    Ease ease = Ease::OutQuad;
    double duration = 0;
    double elapsed = 0;
    bool begun = false;
    Vec3 from, to;   // move, scale, rotate (x = degrees)
    Vec2 fromMin, fromMax, toMin, toMax;
    bool dead = false;
  };
  void Add(Tween t);
  static Tween Make(Node& node, Kind kind, Ease ease, double duration);
  static void Begin(Tween& t);
  static void Apply(Tween& t, float p);

  std::vector<Tween> tweens_;
  bool updating_ = false;
};

}  // namespace velmora
