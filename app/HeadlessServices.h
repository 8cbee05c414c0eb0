#pragma once
// The services of a headless run, all scripted: the house interstitial with
// scripted loading, game services, notifications and the wall clock. The
// driver steers them and the dump shows them.

#include <string>
#include <utility>
#include <vector>

#include "platform/Services.h"
#include "platform/headless/ScriptedClock.h"
#include "platform/headless/ScriptedGameServices.h"
#include "platform/headless/ScriptedNotifications.h"
#include "platform/headless/ScriptedWork.h"
#include "services/HouseAds.h"

namespace velmora {

class Engine;
struct Scene;

class HeadlessServices {
 public:
  // Hands itself to the engine; build the scene afterwards.
  explicit HeadlessServices(Engine& engine);
  ~HeadlessServices();
  HeadlessServices(const HeadlessServices&) = delete;
  HeadlessServices& operator=(const HeadlessServices&) = delete;

  // The run's virtual time, also while the game stands still in the
  // background: the wall clock and reminders go on then.
  double Time() const;

  ScriptedWork work;
  ScriptedClock clock;
  ScriptedNotifications notifications;
  ScriptedGameServices games;
  HouseAds ads;

  // The dump's "ads", "leaderboard" and "reminder" entries, encoded.
  std::vector<std::pair<std::string, std::string>> Dump(const Scene& scene) const;

 private:
  Engine& engine_;
  double away_ = 0;  // seconds spent in the background
  int awayTask_ = 0;
  Services services_;
};

}  // namespace velmora
