#pragma once
// Shrinks one overlay panel's content on tall portrait screens.

#include "layout/SceneScale.h"
#include "platform/Component.h"

namespace velmora {

class Node;

class HelpOrientationHandle : public Component {
 public:
  Node* scalable = nullptr;
  void AlignObjects();
  void AlignInPortrait();
  void AlignInLandscape();
  // For a window resized without a turn: the content as a fresh start at
  // this size scales it, where the portrait table leaves it unchanged the
  // scale the scene gave it.
  void FitToShape();

 private:
  // The content, its scene scale kept before the first scaling.
  Node* Scalable();

  SceneScale sceneScale_;
};

}  // namespace velmora
