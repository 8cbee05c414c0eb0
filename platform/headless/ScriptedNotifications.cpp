/*
 * Holds one slot, so scheduling again replaces the earlier notification; whether it is due is
 * worked out on each query.
 */
#include "platform/headless/ScriptedNotifications.h"

namespace velmora {

void ScriptedNotifications::Schedule(const LocalNotification& n, double delaySeconds) {
  scheduled_ = n;
  dueAt_ = time_() + delaySeconds;
}

void ScriptedNotifications::CancelAll() { scheduled_.reset(); }

std::optional<LocalNotification> ScriptedNotifications::Pending() const {
  // At exactly dueAt_ it is no longer pending.
  if (!scheduled_ || time_() >= dueAt_) return std::nullopt;
  return scheduled_;
}

std::optional<double> ScriptedNotifications::DueIn() const {
  if (!Pending()) return std::nullopt;
  return dueAt_ - time_();
}

}  // namespace velmora
