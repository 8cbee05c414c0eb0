#pragma once
// Shrinks one overlay panel's content on tall portrait screens.

#include "platform/Component.h"

namespace velmora {

class Node;

class HelpOrientationHandle : public Component {
 public:
  Node* scalable = nullptr;
  void AlignObjects();
  void AlignInPortrait();
  void AlignInLandscape();
};

}  // namespace velmora
