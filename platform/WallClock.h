#pragma once
// The local wall clock, behind a seam so a test can set the time.

namespace velmora {

struct LocalTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual LocalTime Now() const = 0;
  // Seconds on a steady count that moves with the local time.
  virtual double Seconds() const = 0;
};

}  // namespace velmora
