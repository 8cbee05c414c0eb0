#pragma once
// Game services for headless runs, answering as the script says: whether
// sign-in succeeds, what the board holds for the local player, and how long a
// score load takes. Reports are kept in order.

#include <optional>
#include <vector>

#include "platform/GameServices.h"

namespace velmora {

class Scheduler;
struct ServiceScreens;

class ScriptedGameServices : public GameServicesSdk {
 public:
  ScriptedGameServices(Scheduler& scheduler, const ServiceScreens& screens);
  ~ScriptedGameServices() override;

  void Authenticate(std::function<void(bool)> done) override;
  bool IsAuthenticated() const override { return authenticated_; }
  LocalUser GetLocalUser() const override { return {"player", "player"}; }
  void ShowLeaderboardUI() override;
  void ReportScore(int64_t score, const std::string& id, std::function<void(bool)> done) override;
  void LoadScores(const std::string& id, ScoresCallback done) override;
  void LoadScores(const ScoreQuery& query, QueryCallback done) override;

  bool signInSucceeds = true;
  std::optional<int64_t> board;
  double latency = 0;
  std::vector<int64_t> reported;

 private:
  ScoreQueryResult Answer() const;
  // Runs the answer after the scripted latency (at once when there is none).
  void Later(std::function<void()> answer);

  Scheduler& scheduler_;
  const ServiceScreens& screens_;
  bool authenticated_ = false;
};

}  // namespace velmora
