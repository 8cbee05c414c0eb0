#pragma once
// The splash screen: shows for 3.5 s, then gives way to GamePanel.

#include "platform/Component.h"

namespace velmora {

class Node;

class SplashScript : public Component {
 public:
  // The screen object shown when the splash ends.
  Node* GamePanel = nullptr;

  void OnEnable() override;
  Sequence GoToGame();
  // Nothing to lay out; kept for the orientation handlers' shape.
  void AlignObjects() {}
};

}  // namespace velmora
