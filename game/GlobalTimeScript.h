#pragma once
// Counts the application's total play time in "GlobalTime". The count ticks
// in memory; it is stored with every other write, when the application is
// paused or ends, and on its own once a minute, so a kill loses at most that
// minute.

#include "platform/Component.h"

namespace velmora {

class GlobalTimeScript : public Component {
 public:
  // Ticks between the count's own writes.
  static constexpr int kTicksPerWrite = 60;

  void Start() override;
  // Ticks once for every whole second of game time since the last tick. It
  // counts in the frames the game has anyway: a still window wakes for
  // nothing but its own clock.
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Tick();

  double countedUntil_ = 0;  // game time up to which seconds were counted
  int unwrittenTicks_ = 0;
};

}  // namespace velmora
