#include "platform/headless/ScriptedClock.h"

#include <cmath>

namespace velmora {

namespace {
constexpr double kDay = 86400;
constexpr double kNoon = 12 * 3600;
}  // namespace

ScriptedClock::ScriptedClock(std::function<double()> virtualTime) : time_(std::move(virtualTime)), offset_(kNoon) {}

double ScriptedClock::Seconds() const { return time_() + offset_; }

LocalTime ScriptedClock::Now() const {
  const auto of = static_cast<long long>(std::floor(std::fmod(Seconds(), kDay)));
  return {int(of / 3600), int(of / 60 % 60), int(of % 60)};
}

void ScriptedClock::Set(int h, int m, int s) {
  // Whole days already counted are kept, so the count never runs backwards.
  const double day = std::floor(Seconds() / kDay) * kDay;
  offset_ = day + h * 3600.0 + m * 60.0 + s - time_();
}

}  // namespace velmora
