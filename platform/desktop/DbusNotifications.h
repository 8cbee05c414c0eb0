#pragma once
// Reminders as desktop notifications (org.freedesktop.Notifications on the
// session bus). Scheduling only notes the time; the bus library is loaded and
// the bus reached when the first reminder falls due, so a game that never
// goes to the background pays nothing for it. No bus, or no library: said once
// in the log, and reminders are dropped.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Notifications.h"

namespace velmora {

class DbusNotifications : public LocalNotifications {
 public:
  using Log = std::function<void(const std::string&)>;
  using Clock = std::chrono::steady_clock;

  explicit DbusNotifications(Log log, std::string appName = "Velmora", std::string appIcon = "velmora");
  ~DbusNotifications() override;
  DbusNotifications(const DbusNotifications&) = delete;
  DbusNotifications& operator=(const DbusNotifications&) = delete;

  void Schedule(const LocalNotification& n, double delaySeconds) override;
  void CancelAll() override;
  // Posts the reminder once it is due; call it now and then (also while the
  // game stands still in the background).
  void Poll();

  bool HasPending() const { return pending_.has_value(); }
  // The id the notification service gave the reminder on screen; 0 for none.
  uint32_t PostedId() const { return posted_; }

 private:
  struct Bus;
  bool Connect();
  void Post(const LocalNotification& n);
  void Unavailable(const std::string& why);

  Log log_;
  std::string appName_, appIcon_;
  std::optional<LocalNotification> pending_;
  Clock::time_point due_{};
  uint32_t posted_ = 0;
  std::unique_ptr<Bus> bus_;
  bool unavailable_ = false;
  bool notShownLogged_ = false;
};

}  // namespace velmora
