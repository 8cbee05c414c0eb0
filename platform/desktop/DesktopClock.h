#pragma once
// The computer's local time.

#include "platform/WallClock.h"

namespace velmora {

class DesktopClock : public WallClock {
 public:
  LocalTime Now() const override;
  double Seconds() const override;
};

}  // namespace velmora
