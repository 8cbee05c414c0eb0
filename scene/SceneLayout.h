#pragma once
// The scene's own layout for the two orientations, for the objects the
// table's layout components leave alone: the status bar's rows, the row
// flash, and the home screen. Runs when the stored orientation or the
// canvas's width changes.

#include <vector>

#include "platform/Component.h"
#include "scene/SceneBuilder.h"

namespace velmora {

class Node;

class SceneLayout : public Component {
 public:
  Node* statusBar = nullptr;
  Node* rowImage = nullptr;
  Node* home = nullptr;
  std::vector<OrientedPlacement> placements;

  void Update() override;
  void Apply(int orient);

 private:
  int applied_ = -1;
  float appliedWidth_ = 0;
};

}  // namespace velmora
