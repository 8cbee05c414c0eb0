/*
 * Turns the host's queued events into calls on pointer targets. Deliver drains the queue in order,
 * and the handler for each event finds a node by raycast in world pixels, then climbs to the
 * nearest component that takes pointer events. A press fixes the target that later moves and the
 * release go to. Handlers may cause Forget to clear that target, so it is read again between
 * calls.
 */
#include "platform/Input.h"

#include <cmath>

#include "platform/Node.h"
#include "platform/Ui.h"

namespace velmora {

namespace {

bool TakesPointer(const Node& n) {
  for (const auto& c : n.Components()) {
    const auto* g = dynamic_cast<const Graphic*>(c.get());
    if (g && g->raycastTarget) return true;
  }
  return false;
}

// A node is tested before its children and a later hit overwrites an earlier one, so the last
// match in tree order wins. An inactive or destroyed node hides its whole subtree, but a child
// outside its parent's rectangle can still be hit.
void RaycastInto(Node& n, const Affine& parentWorld, Vec2 p, Node*& hit) {
  if (!n.ActiveSelf() || n.IsDestroyed()) return;
  const Affine world = n.Parent() ? parentWorld * n.LocalTransform() : n.LocalToWorld();
  if (TakesPointer(n)) {
    const Vec2 local = world.Inverse().Apply(p);
    if (n.LocalRect().Contains(local)) hit = &n;
  }
  for (int i = 0; i < n.ChildCount(); ++i) RaycastInto(*n.Child(i), world, p, hit);
}

float Dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

Node* Input::Raycast(Node& root, Vec2 p) {
  Node* hit = nullptr;
  RaycastInto(root, Affine{}, p, hit);
  return hit;
}

PointerTarget* Input::TargetFor(Node* hit, Node** owner) {
  for (Node* n = hit; n; n = n->Parent()) {
    for (const auto& c : n->Components()) {
      if (auto* t = dynamic_cast<PointerTarget*>(c.get())) {
        if (owner) *owner = n;
        return t;
      }
    }
  }
  if (owner) *owner = nullptr;
  return nullptr;
}

void Input::Deliver(Node& root) {
  // Events queued by handlers while delivering wait for the next frame.
  std::vector<Queued> events;
  events.swap(queue_);
  for (const Queued& e : events) {
    switch (e.kind) {
      case Ev::Press: Press(root, e.p); break;
      case Ev::Move: Move(root, e.p); break;
      case Ev::Release: Release(root, e.p); break;
    }
  }
}

// Both fields change before the callbacks run, so a handler asking for the hovered target sees the
// new one.
void Input::SetHovered(PointerTarget* target, Node* node) {
  if (target == hovered_) return;
  PointerTarget* old = hovered_;
  hovered_ = target;
  hoveredNode_ = node;
  if (old) old->OnPointerExit();
  if (hovered_) hovered_->OnPointerEnter();
}

void Input::Press(Node& root, Vec2 p) {
  SetHovered(nullptr, nullptr);
  keyboardActive_ = false;
  position_ = p;
  pressed_ = true;
  dragging_ = false;
  pressPosition_ = p;
  target_ = TargetFor(Raycast(root, p), &targetNode_);
  if (target_) target_->OnPointerDown({p, p, 0});
}

void Input::Move(Node& root, Vec2 p) {
  position_ = p;
  if (!pressed_) {
    Node* owner = nullptr;
    PointerTarget* under = TargetFor(Raycast(root, p), &owner);
    SetHovered(under, owner);
    return;
  }
  if (!target_) return;
  // From a press at (0, 0), a move to (6, 8) is exactly 10 pixels and starts the drag; that same
  // move also sends OnDrag.
  if (!dragging_ && Dist(p, pressPosition_) >= kDragThreshold) {
    dragging_ = true;
    target_->OnBeginDrag({p, pressPosition_, 0});
    if (!target_) return;
  }
  if (dragging_) target_->OnDrag({p, pressPosition_, 0});
}

void Input::Release(Node& root, Vec2 p) {
  position_ = p;
  pressed_ = false;
  PointerTarget* target = target_;
  if (target) {
    const PointerEvent ev{p, pressPosition_, 0};
    if (dragging_) target->OnEndDrag(ev);
    // The local copy is what gets called; the member tells whether Forget dropped the target
    // during the previous handler.
    if (target_) target->OnPointerUp(ev);
    if (target_ && TargetFor(Raycast(root, p), nullptr) == target) target->OnPointerClick(ev);
  }
  target_ = nullptr;
  targetNode_ = nullptr;
  dragging_ = false;
}

// pressed_ stays set, so moves until the release reach no target and change no hover.
void Input::Forget(const Node& node) {
  if (hoveredNode_ == &node) {
    hovered_ = nullptr;
    hoveredNode_ = nullptr;
  }
  if (targetNode_ == &node) {
    target_ = nullptr;
    targetNode_ = nullptr;
  }
}

}  // namespace velmora
