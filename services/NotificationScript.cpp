/*
 * Schedules a local reminder when the application pauses, if the stored setting is 1, and cancels
 * it on resume and whenever the component is enabled. SetNotif turns the local time into a delay
 * through SecondsUntil and does nothing when the notifications or the clock are absent.
 */
#include "services/NotificationScript.h"

#include "platform/Engine.h"
#include "platform/Notifications.h"
#include "platform/Services.h"
#include "platform/WallClock.h"
#include "prefs/Prefs.h"

namespace velmora {

namespace {
constexpr int kReminderHour = 17;
constexpr int kDay = 86400;
}  // namespace

NotificationScript::NotificationScript()
    : title("Velmora"), content("Relax and play some Pyramid Solitaire.") {}

void NotificationScript::OnEnable() { CancelAll(); }

void NotificationScript::OnApplicationPause(bool paused) {
  if (!paused) {
    CancelAll();
    return;
  }
  if (Prefs(GetEngine().Prefs()).Get(Key::Notif) == 1) SetNotif(kReminderHour);
}

int NotificationScript::SecondsUntil(int hr, int h, int m, int s) {
  // For hour 17 at 15:30:10 this is 7200 - 1800 - 10 = 5390 seconds.
  if (h < hr) return (hr - h) * 3600 - m * 60 - s;
  // The hour has begun, so the target is tomorrow's: at 18:15:00 it is 86400 - 3600 - 900 = 81900
  // seconds.
  return kDay - (h - hr) * 3600 - m * 60 - s;
}

void NotificationScript::SetNotif(int hr) {
  Services* services = GetEngine().GetServices();
  if (!services || !services->notifications || !services->clock) return;
  const WallClock& clock = *services->clock;
  const LocalTime now = clock.Now();
  const double target = clock.Seconds() + SecondsUntil(hr, now.hour, now.minute, now.second);
  LocalNotification n;
  n.title = title;
  n.text = content;
  n.largeIcon = "app";
  n.smallIcon = SmallIcon::Bell;
  n.tint = Color{0, 0, 1, 1};
  // Schedule is given a delay, so the time spent since the first clock reading is taken off.
  services->notifications->Schedule(n, target - clock.Seconds());
}

void NotificationScript::CancelAll() {
  Services* services = GetEngine().GetServices();
  if (services && services->notifications) services->notifications->CancelAll();
}

}  // namespace velmora
