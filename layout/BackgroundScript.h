#pragma once
// Shows the chosen table background, also on the hider panel and the splash,
// from the first frame on: a launch shows one table colour throughout.

#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace velmora {

class Node;

class BackgroundScript : public Component {
 public:
  std::vector<PictureRef> themes;
  Node* HiderImg = nullptr;
  Node* SplashImg = nullptr;

  void OnEnable() override;
  void SetTheme();
};

}  // namespace velmora
