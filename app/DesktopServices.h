#pragma once
// The services of the game in a window: the house interstitial made on the
// engine's worker thread, the score book beside the preferences, reminders over
// the session bus, and the computer's clock.

#include <string>

#include "platform/Services.h"
#include "platform/desktop/DbusNotifications.h"
#include "platform/desktop/DesktopClock.h"
#include "platform/desktop/LocalScoreBook.h"
#include "services/HouseAds.h"

namespace velmora {

class Device;
class Engine;

class DesktopServices {
 public:
  // Hands itself to the engine; build the scene afterwards.
  DesktopServices(Engine& engine, Device& device, const std::string& prefsPath);
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

 private:
  Engine& engine_;
  Services services_;
  DesktopClock clock_;
  DbusNotifications notifications_;
  LocalScoreBook games_;
  HouseAds ads_;
  int pollTask_ = 0;
};

}  // namespace velmora
