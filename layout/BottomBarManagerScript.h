#pragma once
// Scales the bottom bar's content for the orientation and screen shape.

#include <array>

#include "layout/SceneScale.h"
#include "platform/Component.h"

namespace velmora {

class Node;

class BottomBarManagerScript : public Component {
 public:
  bool CanScrollBottom = true;
  bool BottomBarPosition = true;
  Node* topBar = nullptr;
  std::array<float, 5> X_Offset_Port{-218, -85, 0, 85, 252};
  std::array<float, 5> X_Offset_Land{-218, -85, 0, 85, 252};

  void AlignBottomBar();
  void AlignForPort(double AR);
  void AlignForLand(double AR);
  // For a window resized without a turn: the content as a fresh start at
  // this size scales it, where the portrait table leaves it unchanged the
  // scale the scene gave it.
  void FitToShape();
  void ArrowFn(int) {}

 private:
  // The content, its scene scale kept before the first scaling.
  Node* Content();

  SceneScale sceneScale_;
};

}  // namespace velmora
