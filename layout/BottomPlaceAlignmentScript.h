#pragma once
// Places the stock and waste placeholders and the draw, shuffle and gift buttons.

#include "platform/Component.h"

namespace velmora {

class Node;

class BottomPlaceAlignmentScript : public Component {
 public:
  Node* DrawBtn = nullptr;
  Node* ShuffleBtn = nullptr;
  Node* GiftBtn = nullptr;
  Node* HintBtn = nullptr;  // beside the shuffle button, on the side toward the pyramid

  void OnEnable() override;
  // k = 1 also moves every stock and waste card onto its placeholder.
  void AlignPlaces(int k);
  float GetX() const;
  float GetY() const;
};

}  // namespace velmora
