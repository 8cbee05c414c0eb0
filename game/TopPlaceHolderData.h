#pragma once
// The slot record of one pyramid placeholder.

#include "platform/Component.h"

namespace velmora {

class TopPlaceHolderData : public Component {
 public:
  int CardHolded = 0;   // cardsList index of the card dealt or shuffled here
  bool IsEmpty = false; // the slot's card has been removed
  void Start() override {
    CardHolded = 0;
    IsEmpty = false;
  }
};

}  // namespace velmora
