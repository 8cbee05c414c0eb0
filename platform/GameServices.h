#pragma once
// The game-services SDK as the game sees it: sign-in of the local user, the
// leaderboard screen, score reports and leaderboard queries.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

enum class TimeScope { Today = 0, Week = 1, AllTime = 2 };
enum class UserScope { Global = 0, FriendsOnly = 1 };
enum class PopupPosition { Top, Bottom };

struct LeaderboardScore {
  std::string userId;
  std::string userName;
  int64_t value = 0;
  int rank = 0;        // 1 for the best
  int64_t date = 0;    // seconds since the epoch of the report
};

struct LocalUser {
  std::string id;
  std::string userName;
};

struct ScoreQuery {
  std::string id;
  TimeScope timeScope = TimeScope::AllTime;
  UserScope userScope = UserScope::Global;
  int fromRank = 0;    // with scoreCount: ranks fromRank .. fromRank + scoreCount - 1
  int scoreCount = 0;  // 0: the SDK's default range
};

struct ScoreQueryResult {
  bool success = false;
  std::optional<std::vector<LeaderboardScore>> scores;
  std::optional<LeaderboardScore> localUserScore;
};

using ScoresCallback = std::function<void(std::optional<std::vector<LeaderboardScore>>)>;
using QueryCallback = std::function<void(const ScoreQueryResult&)>;

class GameServicesSdk {
 public:
  virtual ~GameServicesSdk() = default;
  // Client configuration with all defaults, and making the services the
  // active social platform.
  virtual void Activate() {}
  virtual bool IsActive() const { return true; }
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual LocalUser GetLocalUser() const = 0;
  virtual void ShowLeaderboardUI() = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
  // The SDK's default query for the leaderboard.
  virtual void LoadScores(const std::string& leaderboardId, ScoresCallback done) = 0;
  virtual void LoadScores(const ScoreQuery& query, QueryCallback done) = 0;
  virtual void SetPopupPosition(PopupPosition) {}
};

}  // namespace velmora
