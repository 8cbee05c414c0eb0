#pragma once
// Places the home screen's logo and button group for the orientation.

#include "platform/Component.h"

namespace velmora {

class Node;

class HomeOrientationHandle : public Component {
 public:
  Node* Logo = nullptr;
  Node* BtnGrp = nullptr;
  void AlignObjects();
  void ResetKidsToDefault();
  void AlignInPortrait();
  void AlignInLandscape();
};

}  // namespace velmora
