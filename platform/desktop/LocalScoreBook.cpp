/*
 * Stores reported scores as rows in an SQLite database and answers leaderboard queries by grouping
 * those rows per player. Authenticate loads the library, opens and checks the file and sets the
 * user; until it succeeds, reports and queries come back unsuccessful. The open handle is the
 * whole signed-in state: an error while writing a score or listing a board goes through Fail,
 * which closes it, and the book stays off until another sign-in opens it again. Requests run to
 * their end on the caller's thread, and the callback is called before they return.
 */
#include "platform/desktop/LocalScoreBook.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/Services.h"

namespace velmora {

namespace {

// The calls of SQLite the book makes, from the library loaded at the first
// sign-in: a game nobody signs in with never maps it.
struct SqliteApi {
  decltype(&sqlite3_bind_int64) bind_int64 = nullptr;
  decltype(&sqlite3_bind_text) bind_text = nullptr;
  decltype(&sqlite3_busy_timeout) busy_timeout = nullptr;
  decltype(&sqlite3_close_v2) close_v2 = nullptr;
  decltype(&sqlite3_column_int64) column_int64 = nullptr;
  decltype(&sqlite3_column_text) column_text = nullptr;
  decltype(&sqlite3_column_type) column_type = nullptr;
  decltype(&sqlite3_errmsg) errmsg = nullptr;
  decltype(&sqlite3_errstr) errstr = nullptr;
  decltype(&sqlite3_exec) exec = nullptr;
  decltype(&sqlite3_finalize) finalize = nullptr;
  decltype(&sqlite3_free) free = nullptr;
  decltype(&sqlite3_open_v2) open_v2 = nullptr;
  decltype(&sqlite3_prepare_v2) prepare_v2 = nullptr;
  decltype(&sqlite3_step) step = nullptr;
};

// Stays all null until LoadSqlite has found every function, so a partly filled table is never
// used.
SqliteApi loaded;

template <class F>
bool Find(void* library, F& f, const char* name) {
  f = reinterpret_cast<F>(dlsym(library, name));
  return f != nullptr;
}

// Loads the library once for the process; false when it cannot be had.
bool LoadSqlite() {
  // The static runs this once, so a failed load is remembered too. On success the library stays
  // open, because the pointers lead into it.
  static const bool ok = [] {
    void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    SqliteApi a;
    const bool all =
        Find(library, a.bind_int64, "sqlite3_bind_int64") && Find(library, a.bind_text, "sqlite3_bind_text") &&
        Find(library, a.busy_timeout, "sqlite3_busy_timeout") && Find(library, a.close_v2, "sqlite3_close_v2") &&
        Find(library, a.column_int64, "sqlite3_column_int64") && Find(library, a.column_text, "sqlite3_column_text") &&
        Find(library, a.column_type, "sqlite3_column_type") && Find(library, a.errmsg, "sqlite3_errmsg") &&
        Find(library, a.errstr, "sqlite3_errstr") && Find(library, a.exec, "sqlite3_exec") &&
        Find(library, a.finalize, "sqlite3_finalize") && Find(library, a.free, "sqlite3_free") &&
        Find(library, a.open_v2, "sqlite3_open_v2") && Find(library, a.prepare_v2, "sqlite3_prepare_v2") &&
        Find(library, a.step, "sqlite3_step");
    if (all) loaded = a;
    return all;
  }();
  return ok;
}

// Only for use after LoadSqlite gave true; a non-null db_ implies that.
const SqliteApi& Api() { return loaded; }

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY,"
    " board TEXT NOT NULL,"
    " user_id TEXT NOT NULL,"
    " user_name TEXT NOT NULL,"
    " value INTEGER NOT NULL,"
    " reported_at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_board ON scores (board, reported_at);";

// Each player's best in the window, best first; ties keep who got there first.
constexpr const char* kBestSql =
    "SELECT user_id, MAX(user_name), MAX(value) AS best, MIN(reported_at) FROM scores"
    " WHERE board = ?1 AND reported_at >= ?2 GROUP BY user_id"
    " ORDER BY best DESC, MIN(reported_at) ASC LIMIT ?3 OFFSET ?4";

// An aggregate without GROUP BY gives one row even when nothing matches, with NULL in it; Query
// tells by that NULL that the player has no score in the window.
constexpr const char* kOwnSql =
    "SELECT MAX(value), MIN(reported_at) FROM scores WHERE board = ?1 AND reported_at >= ?2 AND user_id = ?3";

// Players ahead of a best score in the window.
constexpr const char* kAheadSql =
    "SELECT COUNT(*) FROM (SELECT MAX(value) AS best FROM scores WHERE board = ?1 AND reported_at >= ?2"
    " GROUP BY user_id) WHERE best > ?3";

constexpr int kDefaultRange = 25;

// A prepared statement that finalizes itself.
class Statement {
 public:
  // A failed prepare leaves stmt_ null. Bind then does nothing and Step returns the prepare error,
  // so a caller need only look at what Step gives.
  Statement(sqlite3* db, const char* sql) { rc_ = Api().prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { Api().finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return rc_ == SQLITE_OK && stmt_; }
  Statement& Bind(int i, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so s may be gone before Step. Parameters
    // count from 1, columns from 0.
    if (Ok()) Api().bind_text(stmt_, i, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, int64_t v) {
    if (Ok()) Api().bind_int64(stmt_, i, v);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return Ok() ? Api().step(stmt_) : rc_; }
  int64_t Int(int col) const { return Api().column_int64(stmt_, col); }
  bool IsNull(int col) const { return Api().column_type(stmt_, col) == SQLITE_NULL; }
  std::string Str(int col) const {
    const auto* t = Api().column_text(stmt_, col);
    return t ? reinterpret_cast<const char*>(t) : "";
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

int64_t SystemNow() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

LocalScoreBook::LocalScoreBook(std::string path, const ServiceScreens& screens, Log log, Clock now)
    : path_(std::move(path)), screens_(screens), log_(std::move(log)), now_(now ? std::move(now) : SystemNow) {}

LocalScoreBook::~LocalScoreBook() {
  // Without a handle the library may not have been loaded, and close_v2 would be a null pointer.
  if (db_) Api().close_v2(db_);
}

std::string LocalScoreBook::PathBeside(const std::string& prefsPath) {
  const std::filesystem::path dir = std::filesystem::path(prefsPath).parent_path();
  return (dir / "scores.sqlite").string();
}

std::string LocalScoreBook::LoginName() {
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && pw->pw_name[0]) return pw->pw_name;
  if (const char* user = std::getenv("USER"); user && user[0]) return user;
  return "player";
}

int64_t LocalScoreBook::ScopeStart(TimeScope scope, int64_t now) {
  // The lowest value lets every row pass the queries' reported_at >= ?2, so all time needs no SQL
  // of its own.
  if (scope == TimeScope::AllTime) return INT64_MIN;
  const std::time_t t = static_cast<std::time_t>(now);
  std::tm local{};
  localtime_r(&t, &local);
  // For a week the day then moves back: tm_wday is 0 on Sunday, which gives (0 + 6) % 7 = 6 days,
  // while Monday gives 0 and Wednesday 2. If the day of the month drops to zero or below, mktime
  // carries it into the month before.
  local.tm_hour = local.tm_min = local.tm_sec = 0;
  // A week starts on Monday.
  if (scope == TimeScope::Week) local.tm_mday -= (local.tm_wday + 6) % 7;
  // Midnight may lie on the other side of a clock change than now; -1 makes mktime work out
  // daylight saving for that moment.
  local.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&local));
}

void LocalScoreBook::Fail(const std::string& what) {
  if (db_) {
    // The caller may still hold a statement on this handle. close_v2 allows that and puts off the
    // real closing until the statement is finalized.
    Api().close_v2(db_);
    db_ = nullptr;
  }
  if (failureLogged_) return;
  // Not reset by a later successful sign-in, so one book logs at most one failure.
  failureLogged_ = true;
  if (log_) log_("The leaderboard is off: the score book " + path_ + " " + what);
}

// Call only while db_ is null. On success db_ holds the handle; on failure it stays null, the
// handle is closed, and error holds words that follow the path in Fail's log line.
bool LocalScoreBook::Open(std::string& error) {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(path_).parent_path();
  // An error here is not looked at: if the folder is missing, opening the file fails next and
  // gives the reason.
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  if (!LoadSqlite()) {
    error = "cannot be opened: libsqlite3.so.0 cannot be loaded";
    return false;
  }
  sqlite3* db = nullptr;
  const int rc = Api().open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually hands out a handle even when opening fails. It holds the message, so it is
  // closed only after that is read.
  if (rc != SQLITE_OK) {
    error = std::string("cannot be opened: ") + (db ? Api().errmsg(db) : Api().errstr(rc));
    Api().close_v2(db);
    return false;
  }
  // When another connection holds the lock, calls wait up to 1000 ms before they fail as busy.
  Api().busy_timeout(db, 1000);
  char* message = nullptr;
  if (Api().exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    error = std::string("cannot be used: ") + (message ? message : Api().errmsg(db));
    // The message comes from SQLite's own allocator and must go back to it; null is accepted.
    Api().free(message);
    Api().close_v2(db);
    return false;
  }
  // A file damaged past its header is found here, not at the first report.
  {
    // The inner scope finalizes this statement before the handle is closed below. An intact file
    // gives the single row "ok"; otherwise the first row describes a problem, or Step itself fails
    // and the handle has the message.
    Statement check(db, "PRAGMA quick_check");
    const int step = check.Step();
    if (step != SQLITE_ROW || check.Str(0) != "ok") {
      error = "is damaged: " + (step == SQLITE_ROW ? check.Str(0) : std::string(Api().errmsg(db)));
      db_ = nullptr;
    } else {
      db_ = db;
    }
  }
  if (!db_) {
    Api().close_v2(db);
    return false;
  }
  return true;
}

void LocalScoreBook::Authenticate(std::function<void(bool)> done) {
  // A book that is already open is kept, and signing in again only renews the user.
  if (!db_) {
    std::string error;
    if (!Open(error)) Fail(error);
  }
  if (db_) user_ = {LoginName(), LoginName()};
  if (done) done(db_ != nullptr);
}

void LocalScoreBook::ShowLeaderboardUI() {
  if (db_ && screens_.showLeaderboard) screens_.showLeaderboard();
}

void LocalScoreBook::ReportScore(int64_t score, const std::string& id, std::function<void(bool)> done) {
  bool ok = false;
  if (db_) {
    Statement insert(db_, "INSERT INTO scores (board, user_id, user_name, value, reported_at) VALUES (?1, ?2, ?3, ?4, ?5)");
    // An INSERT is complete when Step gives SQLITE_DONE. Lower scores are added as well, since the
    // best of today or this week may be below the player's best of all time.
    ok = insert.Bind(1, id).Bind(2, user_.id).Bind(3, user_.userName).Bind(4, score).Bind(5, now_()).Step() ==
         SQLITE_DONE;
    if (!ok) Fail(std::string("cannot be written: ") + Api().errmsg(db_));
  }
  if (done) done(ok);
}

ScoreQueryResult LocalScoreBook::Query(const ScoreQuery& q) {
  ScoreQueryResult r;
  if (!db_) return r;
  const int64_t from = ScopeStart(q.timeScope, now_());
  const int count = q.scoreCount > 0 ? q.scoreCount : kDefaultRange;
  // fromRank counts only together with scoreCount: fromRank 11 with scoreCount 10 skips 10 rows
  // and numbers the results from 11 to 20. With no scoreCount the range is 1 to 25.
  const int first = q.fromRank > 0 && q.scoreCount > 0 ? q.fromRank : 1;
  Statement best(db_, kBestSql);
  best.Bind(1, q.id).Bind(2, from).Bind(3, int64_t(count)).Bind(4, int64_t(first - 1));
  std::vector<LeaderboardScore> scores;
  int step = SQLITE_ROW;
  while ((step = best.Step()) == SQLITE_ROW)
    scores.push_back({best.Str(0), best.Str(1), best.Int(2), first + int(scores.size()), best.Int(3)});
  if (step != SQLITE_DONE) {
    Fail(std::string("cannot be read: ") + Api().errmsg(db_));
    return r;
  }
  // Handed over only once the list was read to its end, so an error midway leaves no partial list
  // in the result.
  r.scores = std::move(scores);
  Statement own(db_, kOwnSql);
  own.Bind(1, q.id).Bind(2, from).Bind(3, user_.id);
  if (own.Step() == SQLITE_ROW && !own.IsNull(0)) {
    LeaderboardScore mine{user_.id, user_.userName, own.Int(0), 1, own.Int(1)};
    Statement ahead(db_, kAheadSql);
    ahead.Bind(1, q.id).Bind(2, from).Bind(3, mine.value);
    // Counts the players strictly ahead: with bests of 300, 200 and 200, a player at 200 gets 1 +
    // 1 = 2.
    if (ahead.Step() == SQLITE_ROW) mine.rank = 1 + int(ahead.Int(0));
    r.localUserScore = mine;
  }
  r.success = true;
  return r;
}

// The callback gets the list alone, so a failed query looks the same to it as an empty board.
void LocalScoreBook::LoadScores(const std::string& id, ScoresCallback done) {
  ScoreQuery q;
  q.id = id;
  ScoreQueryResult r = Query(q);
  if (done) done(r.scores);
}

void LocalScoreBook::LoadScores(const ScoreQuery& query, QueryCallback done) {
  const ScoreQueryResult r = Query(query);
  if (done) done(r);
}

}  // namespace velmora
