#pragma once
// Local notifications for headless runs: the one pending notification and when
// it is due on the run's virtual clock.

#include <functional>
#include <optional>

#include "platform/Notifications.h"

namespace velmora {

class ScriptedNotifications : public LocalNotifications {
 public:
  explicit ScriptedNotifications(std::function<double()> virtualTime) : time_(std::move(virtualTime)) {}
  void Schedule(const LocalNotification& n, double delaySeconds) override;
  void CancelAll() override;

  // The notification not yet due, if any, and the seconds until it is.
  std::optional<LocalNotification> Pending() const;
  std::optional<double> DueIn() const;

 private:
  std::function<double()> time_;
  std::optional<LocalNotification> scheduled_;
  double dueAt_ = 0;
};

}  // namespace velmora
