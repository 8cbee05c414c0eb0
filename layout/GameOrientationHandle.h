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
  // Fits the objects again when the canvas changes size (a window resized),
  // through the engine's canvas listener, also while the panel is hidden.
  void Awake() override;
  void OnDestroy() override;
  void AlignObjects();
  void AlignInPortrait();
  void AlignInLandscape();

 private:
  void CanvasResized();

  Vec2 fitted_;
  int canvasListener_ = 0;
};

}  // namespace velmora
