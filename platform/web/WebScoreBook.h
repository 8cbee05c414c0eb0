#pragma once
// Game services kept in the page: every reported score with its time in the
// page's localStorage, so today, this week and all time are real queries, as
// the desktop's score book beside its preferences. The page has one player,
// "player". Lines that cannot be read are dropped with one line to the log,
// the original text set aside first; scores older than a week are dropped
// too, save each board's best, which all time still needs.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/GameServices.h"

namespace velmora {

struct ServiceScreens;

class WebScoreBook : public GameServicesSdk {
 public:
  using Log = std::function<void(const std::string&)>;
  static constexpr const char* kKey = "velmora.scores";

  WebScoreBook(const ServiceScreens& screens, Log log);

  void Authenticate(std::function<void(bool)> done) override;
  bool IsAuthenticated() const override { return open_; }
  LocalUser GetLocalUser() const override { return {kPlayer, kPlayer}; }
  void ShowLeaderboardUI() override;
  void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void LoadScores(const std::string& leaderboardId, ScoresCallback done) override;
  void LoadScores(const ScoreQuery& query, QueryCallback done) override;

  // The first second of the scope's window that holds `now` (seconds since
  // the epoch) in the local time `offset` seconds east of UTC; a week starts
  // on Monday.
  static int64_t ScopeStart(TimeScope scope, int64_t now, int64_t offset);

 private:
  struct Entry {
    std::string board;
    int64_t value = 0;
    int64_t at = 0;  // seconds since the epoch
  };
  static constexpr const char* kPlayer = "player";

  void Load();
  bool Store();
  std::string Text() const;
  void Prune(int64_t now);
  ScoreQueryResult Query(const ScoreQuery& q) const;

  const ServiceScreens& screens_;
  Log log_;
  std::vector<Entry> entries_;
  bool open_ = false;
  bool memoryOnly_ = false;  // the stored text could not be copied aside: never overwrite it
  bool writeFailed_ = false;
};

}  // namespace velmora
