#pragma once
// The page's outside services: reminders through the Notification API (shown
// only when the player permitted them; nothing otherwise), the browser's
// clock, and off-frame work run in place, there being no threads here.

#include "platform/Notifications.h"
#include "platform/OffFrameWork.h"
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

class InPlaceWork : public OffFrameWork {
 public:
  void Run(std::function<void()> work, std::function<void(bool ran)> done) override {
    work();
    done(true);
  }
};

}  // namespace velmora
