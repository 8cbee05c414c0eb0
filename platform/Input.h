#pragma once
// Pointer input. A press goes to the topmost shown graphic under the pointer
// that takes pointer input, and from there to the nearest node (itself or an
// ancestor) with a component that is a PointerTarget. That target then gets
// the drag notifications and the release; a click is the release over the
// same target that was pressed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace velmora {

class Node;
class Component;

struct PointerEvent {
  Vec2 position;       // world point (screen pixels, y up)
  Vec2 pressPosition;  // where the press began
  int pointerId = 0;
};

class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  // The pointer came over the target, or left it, with no button held.
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  // Whether a press here does something, for the hand cursor.
  virtual bool Pressable() const { return true; }
};

class Input {
 public:
  // Pixels the pointer must travel from the press before a drag begins.
  static constexpr float kDragThreshold = 10.0f;

  // Queue pointer events from the host, in world pixels (y up).
  void QueuePress(Vec2 p) { queue_.push_back({Ev::Press, p}); }
  void QueueMove(Vec2 p) { queue_.push_back({Ev::Move, p}); }
  void QueueRelease(Vec2 p) { queue_.push_back({Ev::Release, p}); }
  bool HasQueued() const { return !queue_.empty() || !keys_.empty(); }

  // Keys pressed, by their names ("Left", "Return", "Space", "D", "Ctrl+Z",
  // "Shift+Tab", "F11"...), for the game's keyboard component to take.
  void QueueKey(std::string name) {
    keys_.push_back(std::move(name));
    keyboardActive_ = true;
  }
  std::vector<std::string> TakeKeys() {
    std::vector<std::string> k;
    k.swap(keys_);
    return k;
  }
  // True from a key press until the next pointer press: whether the player
  // is on the keyboard now (a focus ring shows only then).
  bool KeyboardActive() const { return keyboardActive_; }

  // The primary pointer's current position (world pixels).
  Vec2 PointerPosition() const { return position_; }
  bool IsPressed() const { return pressed_; }

  // Delivers the queued events against the tree under root.
  void Deliver(Node& root);

  // The topmost node under p that takes pointer input, or null.
  static Node* Raycast(Node& root, Vec2 p);
  // The node (hit or an ancestor) whose component handles pointer events.
  static PointerTarget* TargetFor(Node* hit, Node** owner);

  // Forgets a target that is being destroyed.
  void Forget(const Node& node);

  // The target under the unpressed pointer, or null (also while pressed).
  PointerTarget* Hovered() const { return hovered_; }
  // Whether the pointer hovers over something a press would act on.
  bool HoverShowsHand() const { return hovered_ && hovered_->Pressable(); }

 private:
  enum class Ev { Press, Move, Release };
  struct Queued {
    Ev kind;
    Vec2 p;
  };
  void Press(Node& root, Vec2 p);
  void Move(Node& root, Vec2 p);
  void SetHovered(PointerTarget* target, Node* node);
  void Release(Node& root, Vec2 p);

  std::vector<Queued> queue_;
  std::vector<std::string> keys_;
  bool keyboardActive_ = false;
  Vec2 position_;
  bool pressed_ = false;
  bool dragging_ = false;
  Vec2 pressPosition_;
  PointerTarget* target_ = nullptr;
  Node* targetNode_ = nullptr;
  PointerTarget* hovered_ = nullptr;
  Node* hoveredNode_ = nullptr;
};

}  // namespace velmora
