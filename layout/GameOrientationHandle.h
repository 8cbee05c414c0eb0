#pragma once
// Narrows the game panel's scalable objects on tall portrait screens.

#include <vector>

#include "platform/Component.h"
#include "platform/Geometry.h"

namespace velmora {

class Node;

class GameOrientationHandle : public Component {
 public:
  std::vector<Node*> scalable;
  // Fits the objects again when the canvas changed size (a window resized).
  void Update() override;
  void AlignObjects();
  void AlignInPortrait();
  void AlignInLandscape();

 private:
  Vec2 fitted_;
};

}  // namespace velmora
