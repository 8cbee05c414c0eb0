#pragma once
// Narrows the game panel's scalable objects on tall portrait screens.

#include <vector>

#include "platform/Component.h"

namespace velmora {

class Node;

class GameOrientationHandle : public Component {
 public:
  std::vector<Node*> scalable;
  void AlignObjects();
  void AlignInPortrait();
  void AlignInLandscape();
};

}  // namespace velmora
