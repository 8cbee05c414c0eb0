#pragma once
// The exit panel's back-key handler; active only while the exit panel shows.

#include "platform/Component.h"

namespace velmora {

class SceneScript;

class AndroidBackExit : public Component {
 public:
  // Set by the scene builder: the panel switchboard.
  SceneScript* scenes = nullptr;
  // With the back key held: MoveBack.
  void Update() override;
  // Closes the exit panel through the home screen's handler (its "stay").
  void MoveBack();
};

}  // namespace velmora
