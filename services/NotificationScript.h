#pragma once
// The daily reminder: scheduled for the next 17:00 whenever the application
// goes to the background, cancelled when the player comes back.

#include <string>

#include "platform/Component.h"

namespace velmora {

class NotificationScript : public Component {
 public:
  NotificationScript();

  std::string title;
  std::string content;

  void OnEnable() override;
  void OnApplicationPause(bool paused) override;
  // Schedules the reminder for the next time the local clock reaches hr:00:00.
  void SetNotif(int hr);

  // Seconds from h:m:s to the next hr:00:00 (a full day when it is that now).
  static int SecondsUntil(int hr, int h, int m, int s);

 private:
  void CancelAll();
};

}  // namespace velmora
