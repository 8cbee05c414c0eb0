#pragma once
// Shows the chosen table background, also on the hider panel and the splash,
// from the first frame on: a launch shows one table colour throughout.

#include <functional>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace velmora {

class Node;

class BackgroundScript : public Component {
 public:
  // Background i, or no picture for an index the scene has none for.
  std::function<PictureRef(int i)> themes;
  Node* HiderImg = nullptr;
  Node* SplashImg = nullptr;

  void OnEnable() override;
  void SetTheme();
};

}  // namespace velmora
