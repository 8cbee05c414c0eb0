#pragma once
// Shows the chosen table background, also on the hider panel.

#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace velmora {

class Node;

class BackgroundScript : public Component {
 public:
  std::vector<PictureRef> themes;
  Node* HiderImg = nullptr;

  void Start() override;
  void SetTheme();
};

}  // namespace velmora
