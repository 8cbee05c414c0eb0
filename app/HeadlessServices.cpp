/*
 * Gives the engine scripted services and encodes their state for the dump. The clock and the
 * reminders read the same Time through callbacks, so they agree on the moment. Dump combines the
 * services' own state with what the scene's scripts and panels show, and returns pairs in the form
 * that DumpExtras::more takes.
 */
#include "app/HeadlessServices.h"

#include <nlohmann/json.hpp>

#include "game/MasterScript.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "scene/SceneBuilder.h"
#include "screens/SceneScript.h"
#include "services/AdManagerScript.h"
#include "services/PlayServicesScript.h"

namespace velmora {

namespace {
bool Shown(const Node* n) { return n && n->ActiveInHierarchy(); }
}  // namespace

HeadlessServices::HeadlessServices(Engine& engine)
    : clock([this] { return Time(); }),
      notifications([this] { return Time(); }),
      games(engine.Sequences(), services_.screens),
      ads(engine.MainThread(), work, services_.screens),
      engine_(engine) {
  services_.ads = &ads;
  services_.games = &games;
  services_.notifications = &notifications;
  services_.clock = &clock;
  engine.SetServices(&services_);
  // Adds up the seconds that the engine's own time leaves out: after 100 seconds of play and 30 in
  // the background, Time gives 130.
  awayTask_ = engine.AddBackgroundTask([this](double seconds) { away_ += seconds; });
}

HeadlessServices::~HeadlessServices() {
  engine_.RemoveBackgroundTask(awayTask_);
  if (engine_.GetServices() == &services_) engine_.SetServices(nullptr);
}

double HeadlessServices::Time() const { return engine_.Time() + away_; }

std::vector<std::pair<std::string, std::string>> HeadlessServices::Dump(const Scene& scene) const {
  using Json = nlohmann::ordered_json;
  // Without a master or an ad script the counts read 0 and "loaded" reads false.
  const AdManagerScript* ad = scene.master ? scene.master->_adHandle : nullptr;
  const SceneScript* panels = scene.scenes;
  Json ads;
  ads["showCount"] = ad ? ad->showCount : 0;
  ads["loaded"] = ad && ad->interstitialAd && ad->interstitialAd->IsLoaded();
  ads["shown"] = panels && Shown(panels->AdPanel);
  ads["loadsStarted"] = ad ? ad->loadsStarted : 0;

  Json board;
  board["signedIn"] = games.IsAuthenticated();
  board["reported"] = games.reported;
  // The loading flag and the queue are statics of the class, so making a new HeadlessServices does
  // not reset them.
  board["loading"] = PlayServicesScript::isLoadingScore;
  board["queued"] = PlayServicesScript::loadScoreRequests.size();
  board["screenShown"] = panels && Shown(panels->LeaderboardPanel);

  const auto pending = notifications.Pending();
  const auto dueIn = notifications.DueIn();
  Json reminder;
  reminder["pending"] = pending.has_value();
  // Null keeps "no reminder" apart from a reminder due in 0 seconds.
  reminder["dueIn"] = dueIn ? Json(*dueIn) : Json(nullptr);
  reminder["title"] = pending ? Json(pending->title) : Json(nullptr);
  reminder["text"] = pending ? Json(pending->text) : Json(nullptr);
  return {{"ads", ads.dump()}, {"leaderboard", board.dump()}, {"reminder", reminder.dump()}};
}

}  // namespace velmora
