#pragma once
// Places the 28 pyramid placeholders for the orientation and hand.

#include "platform/Component.h"

namespace velmora {

class GameScript;

class TopPlaceAlignmentScript : public Component {
 public:
  void OnEnable() override;
  // k = 1 also brings the pyramid cards that still lie in their slots.
  void AlignPlaces(int k);

  // Set by the scene builder: whether a game is on decides if cards come along.
  const GameScript* game = nullptr;
};

}  // namespace velmora
