#pragma once
// Places the 28 pyramid placeholders for the orientation and hand.

#include "platform/Component.h"

namespace velmora {

class TopPlaceAlignmentScript : public Component {
 public:
  void OnEnable() override;
  // k = 1 also brings the pyramid cards that still lie in their slots.
  void AlignPlaces(int k);
};

}  // namespace velmora
