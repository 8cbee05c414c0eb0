#pragma once
// Screen objects: a tree of named nodes, each with a rectangle laid out in its
// parent's rectangle and a list of owned components. Children are drawn in
// order, so the last child is on top.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Affine.h"
#include "platform/Geometry.h"

namespace velmora {

class Component;
class Engine;

class Node {
 public:
  Node(Engine& engine, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Engine& GetEngine() const { return engine_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // --- tree ---
  Node* Parent() const { return parent_; }
  Node& AddChild(std::string name);
  int ChildCount() const { return int(children_.size()); }
  Node* Child(int i) const;
  int SiblingIndex() const;
  // Moves this node last among its siblings: it is drawn above them.
  void SetAsLastSibling();
  // Re-parents this node; its local position (not its world position) is kept.
  void SetParent(Node& newParent);
  // Depth-first search below this node (this node included).
  Node* Find(std::string_view name);
  template <class F>
  void ForEachChild(F&& f) const {
    for (const auto& c : children_) f(*c);
  }

  // --- activity ---
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  // Shows or hides the node; components below it get their shown/hidden hooks.
  void SetActive(bool active);
  // Destroys the node at the end of the frame; hidden at once.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  // --- components ---
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // --- rectangle (units of the parent's rectangle) ---
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  float positionZ = 0;
  float rotation = 0;  // degrees about the axis facing the viewer, counter-clockwise
  Vec3 scale{1, 1, 1};

  // Size of this node's rectangle.
  Vec2 Size() const;
  // The point of the parent's frame that the anchors and pivot refer to.
  Vec2 AnchorReference() const;
  // Position of the pivot in the parent's frame (parent's pivot at the origin).
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 p);
  // Sets the anchors, keeping the offset from the anchor (the anchored position).
  void SetAnchors(Vec2 min, Vec2 max);
  // Anchors and offsets for a rectangle stretched between two anchors.
  void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  // Rectangle in this node's own frame (pivot at the origin).
  Rect LocalRect() const;

  Affine LocalTransform() const;
  // The same, given the parent's size, for walks that pass it down.
  Vec2 SizeIn(Vec2 parentSize) const;
  Affine LocalTransformIn(Vec2 parentSize) const;
  Affine LocalToWorld() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);

  // The root's layout is set by the engine (the canvas).
  void SetRootTransform(Affine world) { rootTransform_ = world; }

 private:
  friend class Engine;
  void AttachComponent(std::unique_ptr<Component> c);
  void Activate(bool becameActive);
  Vec2 AnchorReferenceIn(Vec2 parentSize) const;

  Engine& engine_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  Affine rootTransform_;
};

}  // namespace velmora

#include "platform/Component.h"

namespace velmora {

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *owned;
  AttachComponent(std::move(owned));
  return ref;
}

}  // namespace velmora
