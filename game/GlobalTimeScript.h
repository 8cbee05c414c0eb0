#pragma once
// Counts the application's total play time in "GlobalTime".

#include "platform/Component.h"

namespace velmora {

class GlobalTimeScript : public Component {
 public:
  void Start() override;
  Sequence UpdateTime();
};

}  // namespace velmora
