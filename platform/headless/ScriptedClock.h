#pragma once
// A wall clock for headless runs: set by the script, then moving with the
// run's virtual time. It reads 12:00:00 until it is set.

#include <functional>

#include "platform/WallClock.h"

namespace velmora {

class ScriptedClock : public WallClock {
 public:
  explicit ScriptedClock(std::function<double()> virtualTime);
  LocalTime Now() const override;
  double Seconds() const override;
  // The clock reads h:m:s now.
  void Set(int h, int m, int s);

 private:
  std::function<double()> time_;
  double offset_;
};

}  // namespace velmora
