#pragma once
// Follows the device's orientation: keeps "Orient", and after a change
// covers the screen, switches the canvas and lays everything out again.

#include "platform/Component.h"
#include "platform/Device.h"

namespace velmora {

// Whether this reading turns a layout laid out in orient (0 portrait, 1
// landscape): only landscape left or right leave portrait, only portrait
// leaves landscape.
bool TurnsLayout(DeviceOrientation reading, int orient);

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
