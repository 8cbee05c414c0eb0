#pragma once
// Follows the device's orientation: keeps "Orient", and after a change
// covers the screen, switches the canvas and lays everything out again.

#include "platform/Component.h"

namespace velmora {

class OrientationDetector : public Component {
 public:
  bool isChanged = false;
  int Orient = 0;

  void OnEnable() override;
  void Update() override;
  void DetectChange();
  Sequence SetCanvasResolution();

 private:
  SequenceId canvasSequence_ = 0;
};

}  // namespace velmora
