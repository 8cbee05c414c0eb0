/*
 * Reads the system's wall clock afresh on each call, as local hours, minutes and seconds or as
 * fractional seconds since the epoch.
 */
#include "platform/desktop/DesktopClock.h"

#include <ctime>

namespace velmora {

LocalTime DesktopClock::Now() const {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

double DesktopClock::Seconds() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

}  // namespace velmora
