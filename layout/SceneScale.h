#pragma once
// A node's scale as the scene gave it, kept before the first rescaling so
// that a window reshaped in place can start from it again.

#include <optional>

#include "platform/Geometry.h"

namespace velmora {

class Node;

class SceneScale {
 public:
  // node, its scale kept the first time it is seen (null stays null).
  Node* Keep(Node* node);
  // Gives node back the scale kept of it (none kept: node stays as it is).
  void Restore(Node* node) const;

 private:
  std::optional<Vec3> scale_;
};

}  // namespace velmora
