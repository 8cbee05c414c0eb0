#pragma once
// Local notifications: one shown after a delay, and cancelling all of this
// application's.

#include <string>

#include "platform/Geometry.h"

namespace velmora {

enum class SmallIcon { Bell, Clock, Event, Heart, Message, Star };

struct LocalNotification {
  std::string title;
  std::string text;
  std::string largeIcon;  // "app": the application's own icon
  SmallIcon smallIcon = SmallIcon::Bell;
  Color tint{0, 0, 1, 1};
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void Schedule(const LocalNotification& n, double delaySeconds) = 0;
  virtual void CancelAll() = 0;
};

}  // namespace velmora
