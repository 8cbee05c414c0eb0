#include "platform/web/WebServices.h"

#include "platform/web/JsImports.h"

namespace velmora {

void WebNotifications::Schedule(const LocalNotification& n, double delaySeconds) {
  velmora_js_notify(n.title.data(), int(n.title.size()), n.text.data(), int(n.text.size()), delaySeconds);
}

void WebNotifications::CancelAll() { velmora_js_notify_cancel(); }

LocalTime WebClock::Now() const {
  // The page's local time of day, in seconds since midnight.
  const int s = int(velmora_js_local_seconds());
  return {s / 3600 % 24, s / 60 % 60, s % 60};
}

double WebClock::Seconds() const { return velmora_js_local_seconds_steady(); }

}  // namespace velmora
