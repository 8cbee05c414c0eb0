/*
 * Keeps the tree of nodes and works out their rectangles and transforms. A parent owns its
 * children, and changes to order, membership or activity call TreeChanged so the engine collects
 * components again. Size, position and world transform are computed through the parents at each
 * call, so a change to a parent shows in its descendants at the next query. Destroy hides a node
 * at once and leaves its deletion to the engine; the destructor does the teardown.
 */
#include "platform/Node.h"

#include <algorithm>

#include "platform/Engine.h"

namespace velmora {

Node::Node(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

// Children go first, while this node's components still exist. Every component then gets OnDestroy
// and has its sequences stopped before the engine is told and the components are freed.
Node::~Node() {
  children_.clear();
  for (auto& c : components_) {
    c->OnDestroy();
    engine_.Sequences().StopAll(c.get());
  }
  engine_.NodeDestroyed(*this);
  components_.clear();
}

Node& Node::AddChild(std::string name) {
  auto child = std::make_unique<Node>(engine_, std::move(name));
  child->parent_ = this;
  Node& ref = *child;
  children_.push_back(std::move(child));
  engine_.TreeChanged();
  return ref;
}

Node* Node::Child(int i) const {
  if (i < 0 || i >= int(children_.size())) return nullptr;
  return children_[size_t(i)].get();
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return int(i);
  return -1;
}

void Node::SetAsLastSibling() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& p) { return p.get() == this; });
  if (it == sib.end() || it + 1 == sib.end()) return;
  // Moves this node to the end and keeps the others in order: [A, B, C] with A moved becomes [B,
  // C, A].
  std::rotate(it, it + 1, sib.end());
  engine_.TreeChanged();
}

void Node::SetParent(Node& newParent) {
  if (!parent_ || parent_ == &newParent) return;
  // Read under the old parent and applied again under the new one, so the local position is kept,
  // not the world position. A local x of 50 with a new anchor reference of 20 gives an anchored x
  // of 30.
  const Vec3 local = LocalPosition();
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  sib.erase(it);
  parent_ = &newParent;
  newParent.children_.push_back(std::move(self));
  engine_.TreeChanged();
  SetLocalPosition(local);
}

Node* Node::Find(std::string_view name) {
  if (name_ == name) return this;
  for (auto& c : children_)
    if (Node* n = c->Find(name)) return n;
  return nullptr;
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_) return false;
  return true;
}

// Hooks run only after boot and only when the effective state flips: under a hidden ancestor just
// the flag changes. A destroyed node can't be activated again.
void Node::SetActive(bool active) {
  if (active == activeSelf_) return;
  if (active && destroyed_) return;
  const bool was = ActiveInHierarchy();
  activeSelf_ = active;
  engine_.TreeChanged();
  const bool now = ActiveInHierarchy();
  if (!engine_.Booted() || was == now) return;
  if (now)
    engine_.NodeActivated(*this);
  else
    engine_.NodeDeactivated(*this);
}

void Node::Destroy() {
  if (destroyed_) return;
  SetActive(false);
  destroyed_ = true;
  engine_.ScheduleDestroy(*this);
}

// The owner is set before the engine hears of the component, so its hooks can already reach the
// node.
void Node::AttachComponent(std::unique_ptr<Component> c) {
  c->node_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  engine_.TreeChanged();
  engine_.ComponentAttached(ref);
}

Vec2 Node::Size() const { return parent_ ? SizeIn(parent_->Size()) : sizeDelta; }

Vec2 Node::SizeIn(Vec2 ps) const {
  if (!parent_) return sizeDelta;
  // With anchors 0 to 1 in a parent 720 wide, a sizeDelta of -40 gives 680. With equal anchors the
  // size is sizeDelta itself.
  return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vec2 Node::AnchorReference() const { return parent_ ? AnchorReferenceIn(parent_->Size()) : Vec2{}; }

Vec2 Node::AnchorReferenceIn(Vec2 ps) const {
  if (!parent_) return {};
  const Vec2 pmin{-parent_->pivot.x * ps.x, -parent_->pivot.y * ps.y};
  const float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
  const float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
  return {pmin.x + ps.x * ax, pmin.y + ps.y * ay};
}

Vec3 Node::LocalPosition() const {
  const Vec2 ref = AnchorReference();
  return {ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, positionZ};
}

void Node::SetLocalPosition(Vec3 p) {
  const Vec2 ref = AnchorReference();
  anchoredPosition = {p.x - ref.x, p.y - ref.y};
  positionZ = p.z;
}

void Node::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin = min;
  anchorMax = max;
}

// Lower-left and upper-right anchor points in the parent's frame.
static void AnchorPoints(const Node& n, Vec2& amin, Vec2& amax) {
  const Node* parent = n.Parent();
  const Vec2 ps = parent->Size();
  const Vec2 pmin{-parent->pivot.x * ps.x, -parent->pivot.y * ps.y};
  amin = {pmin.x + ps.x * n.anchorMin.x, pmin.y + ps.y * n.anchorMin.y};
  amax = {pmin.x + ps.x * n.anchorMax.x, pmin.y + ps.y * n.anchorMax.y};
}

// Distance from the lower-left anchor point to the node's lower-left corner, leaving rotation and
// scale out.
Vec2 Node::OffsetMin() const {
  if (!parent_) return {};
  Vec2 amin, amax;
  AnchorPoints(*this, amin, amax);
  const Vec2 s = Size();
  const Vec3 lp = LocalPosition();
  return {lp.x - pivot.x * s.x - amin.x, lp.y - pivot.y * s.y - amin.y};
}

Vec2 Node::OffsetMax() const {
  if (!parent_) return {};
  Vec2 amin, amax;
  AnchorPoints(*this, amin, amax);
  const Vec2 s = Size();
  const Vec3 lp = LocalPosition();
  return {lp.x + (1 - pivot.x) * s.x - amax.x, lp.y + (1 - pivot.y) * s.y - amax.y};
}

// Inverse of OffsetMin and OffsetMax. With anchors 0 to 1 in a parent 720 wide, offsets 10 and -10
// give a sizeDelta of -20, so a width of 700.
void Node::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
  sizeDelta = {offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y};
  if (!parent_) return;
  Vec2 amin, amax;
  AnchorPoints(*this, amin, amax);
  const Vec2 lower{amin.x + offsetMin.x, amin.y + offsetMin.y};
  const Vec2 upper{amax.x + offsetMax.x, amax.y + offsetMax.y};
  const Vec2 pivotPos{lower.x + pivot.x * (upper.x - lower.x), lower.y + pivot.y * (upper.y - lower.y)};
  const Vec2 ref = AnchorReference();
  anchoredPosition = {pivotPos.x - ref.x, pivotPos.y - ref.y};
}

Rect Node::LocalRect() const {
  const Vec2 s = Size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Affine Node::LocalTransform() const { return LocalTransformIn(parent_ ? parent_->Size() : Vec2{}); }

Affine Node::LocalTransformIn(Vec2 parentSize) const {
  const Vec2 ref = AnchorReferenceIn(parentSize);
  // Scale applies first, then rotation, then the move, so both turn and stretch happen about the
  // pivot.
  return Affine::Translate(ref.x + anchoredPosition.x, ref.y + anchoredPosition.y) * Affine::Rotate(rotation) *
         Affine::Scale(scale.x, scale.y);
}

Affine Node::LocalToWorld() const {
  if (!parent_) return rootTransform_;
  return parent_->LocalToWorld() * LocalTransform();
}

Vec3 Node::WorldPosition() const {
  if (!parent_) {
    const Vec2 w = rootTransform_.Apply({0, 0});
    return {w.x, w.y, 0};
  }
  const Vec3 lp = LocalPosition();
  const Vec2 w = parent_->LocalToWorld().Apply({lp.x, lp.y});
  return {w.x, w.y, lp.z};
}

void Node::SetWorldPosition(Vec3 p) {
  if (!parent_) return;
  const Vec2 l = parent_->LocalToWorld().Inverse().Apply({p.x, p.y});
  // Only x and y are taken from p; the node keeps its own z.
  SetLocalPosition({l.x, l.y, positionZ});
}

}  // namespace velmora
