#pragma once
// The bottom bar's frame: full width in portrait, 720 units centred in landscape.

#include "platform/Component.h"

namespace velmora {

class BottomBarWidthScript : public Component {
 public:
  void OnEnable() override;
  void FixScaler();
  void FixPortraitBar();
  void FixLandscapeBar();
};

}  // namespace velmora
