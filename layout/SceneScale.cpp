/*
 * Holds a single scale, the first one Keep sees, so each instance serves one node.
 */
#include "layout/SceneScale.h"

#include "platform/Node.h"

namespace velmora {

Node* SceneScale::Keep(Node* node) {
  if (node && !scale_) scale_ = node->scale;
  return node;
}

void SceneScale::Restore(Node* node) const {
  if (node && scale_) node->scale = *scale_;
}

}  // namespace velmora
