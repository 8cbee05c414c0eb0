#pragma once
// The game's side of the leaderboard: opens it from the menu, reports the win
// count after sign-in and after each win, and on the first sign-in ever
// restores the win count from it.

#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/GameServices.h"

namespace velmora {

class GPGSScript : public Component {
 public:
  ~GPGSScript() override;
  void OnEnable() override;
  void OnDisable() override;

  void ShowLeaderboard();
  void SendScoreToLeaderBoard();
  void OnUserLoginSucceeded();
  void OnUserLoginFailed() {}
  void OnLocalUserScoreLoaded(const std::string& leaderboardName, std::optional<LeaderboardScore> score);
};

}  // namespace velmora
