#pragma once
// Game services kept on this computer: every reported score with its time in
// an SQLite file beside the preferences, so today, this week and all time are
// real queries. Signing in is the desktop account: the login name is the
// player's name. A book that cannot be opened or is damaged makes sign-in
// fail, said once in the log; the file is left as it is.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/GameServices.h"

struct sqlite3;

namespace velmora {

struct ServiceScreens;

class LocalScoreBook : public GameServicesSdk {
 public:
  using Log = std::function<void(const std::string&)>;
  using Clock = std::function<int64_t()>;  // seconds since the epoch

  LocalScoreBook(std::string path, const ServiceScreens& screens, Log log, Clock now = {});
  ~LocalScoreBook() override;
  LocalScoreBook(const LocalScoreBook&) = delete;
  LocalScoreBook& operator=(const LocalScoreBook&) = delete;

  void Authenticate(std::function<void(bool)> done) override;
  bool IsAuthenticated() const override { return db_ != nullptr; }
  LocalUser GetLocalUser() const override { return user_; }
  void ShowLeaderboardUI() override;
  void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void LoadScores(const std::string& leaderboardId, ScoresCallback done) override;
  void LoadScores(const ScoreQuery& query, QueryCallback done) override;

  // The book beside a preference file: scores.sqlite in its folder.
  static std::string PathBeside(const std::string& prefsPath);
  // The desktop account's login name ("player" when there is none).
  static std::string LoginName();
  // The first second of the scope's window that holds `now`, in local time.
  static int64_t ScopeStart(TimeScope scope, int64_t now);

 private:
  bool Open(std::string& error);
  void Fail(const std::string& what);
  ScoreQueryResult Query(const ScoreQuery& q);

  std::string path_;
  const ServiceScreens& screens_;
  Log log_;
  Clock now_;
  sqlite3* db_ = nullptr;
  LocalUser user_;
  bool failureLogged_ = false;
};

}  // namespace velmora
