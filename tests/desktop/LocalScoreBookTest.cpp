// The desktop score book: reports kept across restarts, today / this week /
// all time with ranks, and a book that cannot be used failing sign-in quietly.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/Services.h"
#include "platform/desktop/LocalScoreBook.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Load, Report and OtherPlayer all use this one board, so rows written by hand compete with those
// reported through the book.
constexpr const char* kBoard = "VELMORA-LB-0000001";
// Wednesday 23 December 2026, 12:00 UTC.
constexpr int64_t kNoonWednesday = 1798027200;
constexpr int64_t kHour = 3600, kDay = 86400;

// Gives each test its own folder, named after the process and the test, so that tests can run side
// by side. Books made here share log_ and read the time from now_, which a test moves to report in
// the past.
class ScoreBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The expected day and week starts are UTC midnights, so the machine's own time zone must not
    // count. tzset makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    dir_ = fs::temp_directory_path() / ("velmora-scores-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left a folder of the same name, and an old score file
    // would change the ranks.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Calling this twice with no path opens the same file, which is how the tests play a restart.
  // The callbacks hold this, so a book must not outlive the fixture; now_ is read at each call,
  // not when the book is made.
  std::unique_ptr<LocalScoreBook> Book(std::string path = {}) {
    if (path.empty()) path = (dir_ / "scores.sqlite").string();
    return std::make_unique<LocalScoreBook>(path, screens_, [this](const std::string& l) { log_.push_back(l); },
                                            [this] { return now_; });
  }
  static bool SignIn(LocalScoreBook& book) {
    std::optional<bool> answer;
    // The callback writes to a local variable, so it has to run before Authenticate returns. No
    // answer at all is reported as a failure and then counts as a refused sign-in.
    book.Authenticate([&answer](bool ok) { answer = ok; });
    EXPECT_TRUE(answer.has_value()) << "sign-in answers at once";
    return answer.value_or(false);
  }
  static ScoreQueryResult Load(LocalScoreBook& book, TimeScope scope, int count = 0) {
    ScoreQuery q;
    q.id = kBoard;
    q.timeScope = scope;
    // A count of 0 leaves both range fields at 0, which the tests rely on to get the whole board;
    // a positive count asks for that many from rank 1.
    q.fromRank = count > 0 ? 1 : 0;
    q.scoreCount = count;
    ScoreQueryResult got;
    book.LoadScores(q, [&got](const ScoreQueryResult& r) { got = r; });
    return got;
  }
  // Another player's report, written straight into the file.
  void OtherPlayer(const std::string& name, int64_t value, int64_t at) {
    // The table must exist already, so a book has to sign in once before this is called. A failed
    // assertion here leaves only this helper, not the calling test.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "scores.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO scores (board, user_id, user_name, value, reported_at) "
                                     "VALUES (?1, ?2, ?2, ?3, ?4)", -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_text(st, 1, kBoard, -1, SQLITE_STATIC);
    // The name is bound once but fills two columns, as ?2 stands for both the user's id and the
    // name.
    sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 3, value);
    sqlite3_bind_int64(st, 4, at);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  static void Report(LocalScoreBook& book, int64_t score) {
    std::optional<bool> ok;
    book.ReportScore(score, kBoard, [&ok](bool b) { ok = b; });
    // An empty optional is not equal to true, so a callback that never ran fails here as well.
    EXPECT_EQ(ok, true);
  }

  fs::path dir_;
  ServiceScreens screens_;
  std::vector<std::string> log_;
  int64_t now_ = kNoonWednesday;
};

TEST_F(ScoreBookTest, ReportsSurviveARestartUnderTheLoginName) {
  {
    auto book = Book();
    ASSERT_TRUE(SignIn(*book));
    EXPECT_EQ(book->GetLocalUser().userName, LocalScoreBook::LoginName());
    Report(*book, 3);
    Report(*book, 5);
  }
  // The first book was destroyed at the end of the block above, so what this one finds must come
  // from the file.
  auto again = Book();
  EXPECT_FALSE(again->IsAuthenticated()) << "nothing is opened before sign-in";
  ASSERT_TRUE(SignIn(*again));
  const ScoreQueryResult all = Load(*again, TimeScope::AllTime);
  EXPECT_TRUE(all.success);
  ASSERT_TRUE(all.scores.has_value());
  // Two reports, 3 and 5, give one row: a player appears once, with the best value.
  ASSERT_EQ(all.scores->size(), 1u);
  EXPECT_EQ(all.scores->at(0).value, 5);
  ASSERT_TRUE(all.localUserScore.has_value());
  EXPECT_EQ(all.localUserScore->value, 5);
  EXPECT_EQ(all.localUserScore->rank, 1);
  EXPECT_TRUE(log_.empty());
}

TEST_F(ScoreBookTest, TodayThisWeekAndAllTimeEachTakeTheBestInTheirWindowWithRanks) {
  {
    auto book = Book();
    ASSERT_TRUE(SignIn(*book));  // makes the file
  }
  const int64_t monday = kNoonWednesday - 2 * kDay - 3 * kHour;  // 09:00 on the Monday
  // Relative to Wednesday noon, ann scored today at 10:00, bob on Monday the 21st and cy on the
  // 3rd, so each wider window takes in one more rival.
  OtherPlayer("ann", 7, kNoonWednesday - 2 * kHour);
  OtherPlayer("bob", 12, monday);
  OtherPlayer("cy", 30, kNoonWednesday - 20 * kDay);
  auto book = Book();
  ASSERT_TRUE(SignIn(*book));
  // The book stamps a report with now_, so the clock is set back before each one; here to the
  // 10th.
  now_ = kNoonWednesday - 13 * kDay;
  Report(*book, 20);  // early in the month
  now_ = monday - kHour;
  Report(*book, 9);  // the same Monday, 08:00
  now_ = kNoonWednesday - kHour;
  Report(*book, 4);  // this morning
  // The windows are counted back from now_ when scores are loaded, so the clock has to return to
  // Wednesday noon before the queries.
  now_ = kNoonWednesday;

  struct Case {
    TimeScope scope;
    std::vector<std::pair<std::string, int64_t>> board;
    int64_t own;
    int ownRank;
  };
  const std::string me = LocalScoreBook::LoginName();
  // The player's own best changes with the window: 4 is the only report today, 9 from Monday beats
  // it in the week, and 20 from the 10th beats both over all time. The rank is 2 each time, behind
  // a different leader.
  const Case cases[] = {
      {TimeScope::Today, {{"ann", 7}, {me, 4}}, 4, 2},
      {TimeScope::Week, {{"bob", 12}, {me, 9}, {"ann", 7}}, 9, 2},
      {TimeScope::AllTime, {{"cy", 30}, {me, 20}, {"bob", 12}, {"ann", 7}}, 20, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.scope));
    const ScoreQueryResult r = Load(*book, c.scope);
    ASSERT_TRUE(r.scores.has_value());
    std::vector<std::pair<std::string, int64_t>> got;
    for (size_t i = 0; i < r.scores->size(); ++i) {
      got.emplace_back(r.scores->at(i).userName, r.scores->at(i).value);
      // Ranks count up from 1 without gaps, in the order of the list.
      EXPECT_EQ(r.scores->at(i).rank, int(i) + 1);
    }
    EXPECT_EQ(got, c.board);
    ASSERT_TRUE(r.localUserScore.has_value());
    EXPECT_EQ(r.localUserScore->value, c.own);
    EXPECT_EQ(r.localUserScore->rank, c.ownRank);
  }
  // A range from the second rank on.
  ScoreQuery q;
  q.id = kBoard;
  // Of 30, 20, 12 and 7, two rows from rank 2 are 20 and 12. The ranks stay those of the whole
  // board and do not start again at 1.
  q.fromRank = 2;
  q.scoreCount = 2;
  ScoreQueryResult ranged;
  book->LoadScores(q, [&ranged](const ScoreQueryResult& r) { ranged = r; });
  ASSERT_TRUE(ranged.scores.has_value());
  ASSERT_EQ(ranged.scores->size(), 2u);
  EXPECT_EQ(ranged.scores->at(0).rank, 2);
  EXPECT_EQ(ranged.scores->at(0).value, 20);
  EXPECT_EQ(ranged.scores->at(1).value, 12);
}

TEST_F(ScoreBookTest, ABookThatCannotBeUsedFailsSignInQuietlyOnceAndIsLeftAsItIs) {
  // A neighbour of the damaged book, to show at the end that the failures touched nothing else in
  // the folder.
  const fs::path prefs = dir_ / "prefs.txt";
  { std::ofstream(prefs) << "velmora-prefs 1\nTotalWins=3\n"; }
  const fs::path corrupt = dir_ / "scores.sqlite";
  std::string garbage;
  // 10,000 bytes of text. It must not be empty, since SQLite takes an empty file for a new
  // database.
  for (int i = 0; i < 400; ++i) garbage += "this is not a score book ";
  { std::ofstream(corrupt, std::ios::binary) << garbage; }
  const fs::path blocked = dir_ / "file" / "scores.sqlite";  // its folder is a file
  { std::ofstream(dir_ / "file") << "x"; }

  for (const fs::path& path : {corrupt, blocked}) {
    SCOPED_TRACE(path.string());
    // The log belongs to the fixture, so lines from the first path would spoil the count for the
    // second.
    log_.clear();
    int shown = 0;
    screens_.showLeaderboard = [&shown] { ++shown; };
    auto book = Book(path.string());
    EXPECT_FALSE(SignIn(*book));
    // The second attempt must fail like the first but add no line to the log.
    EXPECT_FALSE(SignIn(*book));
    EXPECT_FALSE(book->IsAuthenticated());
    ASSERT_EQ(log_.size(), 1u) << "said once";
    EXPECT_NE(log_[0].find(path.string()), std::string::npos) << log_[0];
    std::optional<bool> ok;
    // Without a sign-in each service still answers: the report says false, the board does not open
    // and the query is unsuccessful.
    book->ReportScore(4, kBoard, [&ok](bool b) { ok = b; });
    EXPECT_EQ(ok, false);
    book->ShowLeaderboardUI();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(Load(*book, TimeScope::AllTime).success);
  }
  std::ifstream in(corrupt, std::ios::binary);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), garbage) << "the damaged book is not rewritten";
  std::ifstream p(prefs);
  std::stringstream prefsKept;
  prefsKept << p.rdbuf();
  EXPECT_EQ(prefsKept.str(), "velmora-prefs 1\nTotalWins=3\n");
}

TEST_F(ScoreBookTest, TheWeekStartsOnMondayAndTheDayAtMidnight) {
  // Noon less 12 hours is that day's midnight; two days less again is midnight on Monday the 21st.
  EXPECT_EQ(LocalScoreBook::ScopeStart(TimeScope::Today, kNoonWednesday), kNoonWednesday - 12 * kHour);
  EXPECT_EQ(LocalScoreBook::ScopeStart(TimeScope::Week, kNoonWednesday), kNoonWednesday - 2 * kDay - 12 * kHour);
  // Sunday the 27th still belongs to the week of the 21st, which a week starting on Sunday would
  // get wrong. One day later the start jumps to Monday the 28th.
  const int64_t sunday = kNoonWednesday + 4 * kDay;
  EXPECT_EQ(LocalScoreBook::ScopeStart(TimeScope::Week, sunday), kNoonWednesday - 2 * kDay - 12 * kHour);
  EXPECT_EQ(LocalScoreBook::ScopeStart(TimeScope::Week, sunday + kDay), sunday + kDay - 12 * kHour);
}

}  // namespace
}  // namespace velmora
