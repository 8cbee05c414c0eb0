/*
 * Other scripts reach the service through the static Instance and hear of sign-in results through
 * the two static lists, which exist apart from any component. The queue and its busy flag are
 * static too and are reset when the current Instance is destroyed.
 */
#pragma once
// A small facade over the game-services SDK: sign-in, the leaderboard screen,
// score reports, and a queue that loads scores one request at a time.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameServices.h"
#include "services/CallbackList.h"

namespace velmora {

using Scores = std::optional<std::vector<LeaderboardScore>>;
using LoadScoresCallback = std::function<void(const std::string& leaderboardName, Scores scores)>;
using LocalScoreCallback = std::function<void(const std::string& leaderboardName, std::optional<LeaderboardScore>)>;

struct LoadScoreRequest {
  // When set, only the id goes to the SDK; the range, both scopes and loadLocalUserScore are
  // ignored.
  bool useLeaderboardDefault = false;
  bool loadLocalUserScore = false;
  std::string leaderboardName;
  std::string leaderboardId;
  // Counts only when both this and scoreCount are above zero.
  int32_t fromRank = -1;
  int32_t scoreCount = -1;
  TimeScope timeScope = TimeScope::AllTime;
  UserScope userScope = UserScope::Global;
  // May be empty. It is given leaderboardName, not the id.
  LoadScoresCallback callback;
};

class PlayServicesScript : public Component {
 public:
  // Not owned, and null while no component has claimed it, so callers test it first.
  static PlayServicesScript* Instance;
  static CallbackList UserLoginSucceeded;
  static CallbackList UserLoginFailed;
  static bool isLoadingScore;
  // The front is the next to load; the one being loaded has already been removed.
  static std::deque<LoadScoreRequest> loadScoreRequests;

  void Awake() override;
  void OnDestroy() override;

  bool IsInitialized() const;
  // The type is qualified because the method's own name hides it inside the class.
  std::optional<velmora::LocalUser> LocalUser() const;
  void Init();
  void ProcessAuthentication(bool success);
  void ShowLeaderboardUI();
  void LoadLocalUserScore(const std::string& leaderboardName, LocalScoreCallback callback);
  void ReportScore(int64_t score, const std::string& leaderboardName, std::function<void(bool)> callback = {});
  void DoNextLoadScoreRequest();
  void DoReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback);

 private:
  // Null when the engine has no services or they hold no games SDK.
  GameServicesSdk* Sdk() const;
  void FinishLoad(const LoadScoreRequest& request, Scores scores);
};

}  // namespace velmora
