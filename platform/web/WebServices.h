#pragma once
// The page's outside services: reminders through the Notification API (shown
// only when the player permitted them; nothing otherwise) and the browser's
// clock. Work off the frame goes to the engine's own worker, which runs it
// at the next frame, there being no threads here.

#include "platform/Notifications.h"
#include "platform/WallClock.h"

namespace velmora {

class WebNotifications : public LocalNotifications {
 public:
  void Schedule(const LocalNotification& n, double delaySeconds) override;
  void CancelAll() override;
};

class WebClock : public WallClock {
 public:
  LocalTime Now() const override;
  double Seconds() const override;
};

}  // namespace velmora
