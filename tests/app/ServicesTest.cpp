// The interstitial, the leaderboard and the reminder through the driver, with
// the scripted services of a headless run.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {


// Each test writes a script of taps, waits and service settings, plays it in one run of the game,
// and checks the state dumps the run printed. Dumps are read by position, so the nth "dump" in a
// script is index n-1 in the test, and the count is asserted before any indexing. Service settings
// stand ahead of this shared opening, because the first ad load already starts during the splash.
// The opening leaves "TotalPlayed" unset, which gives the first fixed deal that the recorded
// winning play depends on.
const Script kToTable{"set FirstTime 0", "wait 4", "click PlayBtn", "wait 3"};

std::vector<std::string> Strings(const Json& v) { return v.get<std::vector<std::string>>(); }

// Converting the whole array lets one comparison cover values, order and length, so an extra
// report fails a test just as a missing one does.
std::vector<long long> Ints(const Json& v) { return v.get<std::vector<long long>>(); }

// The match is on the complete log line, not a part of it, and it may come from whichever dump
// holds it.
bool Logged(const std::vector<Json>& dumps, const std::string& line) {
  for (const Json& d : dumps) {
    const auto log = Strings(d["log"]);
    if (std::find(log.begin(), log.end(), line) != log.end()) return true;
  }
  return false;
}

// Joins the parts in order into one script, so state set by an early part holds for the later
// ones. The status check is an EXPECT because gtest's ASSERT macros cannot be used in a function
// that returns a value. A failed run therefore still comes back to the caller, whose own assertion
// on the dump count must stop the test before it indexes.
ScriptRun RunOk(std::initializer_list<Script> parts) {
  ScriptRun run = RunScript(Join(parts));
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  return run;
}

// --- the interstitial ---

TEST(Interstitial, NoneOnTheFirstGameTheLoadedOneOnTheNextAndANewLoadTwoSecondsAfterClosing) {
  const ScriptRun run = RunOk({kToTable,
                             {"dump",                                   // 0 first game
                              "click RestartRunBtn", "wait 0.1", "dump",  // 1 second game, ad up
                              "wait 3", "dump",                           // 2 still up, the deal ran under it
                              "click AdCloseBtn", "wait 1.9", "dump",     // 3 closed, no load yet
                              "wait 0.2", "dump"}});                      // 4 the next load
  ASSERT_EQ(run.dumps.size(), 5u);
  const auto& d = run.dumps;
  // The count goes up with the first game although no panel appears, so it counts the games that
  // ask for an ad and not the ads seen.
  EXPECT_EQ(d[0]["ads"]["showCount"].get<long long>(), 1);
  EXPECT_FALSE(d[0]["panels"]["AdPanel"].get<bool>());
  EXPECT_TRUE(d[0]["ads"]["loaded"].get<bool>()) << "preloaded during the splash";
  EXPECT_EQ(d[0]["ads"]["loadsStarted"].get<long long>(), 1);
  EXPECT_EQ(Strings(d[0]["log"]), std::vector<std::string>{"Adapter: HouseAds is initialized."});

  EXPECT_EQ(d[1]["ads"]["showCount"].get<long long>(), 2);
  EXPECT_TRUE(d[1]["panels"]["AdPanel"].get<bool>());
  EXPECT_TRUE(d[1]["ads"]["shown"].get<bool>());
  EXPECT_FALSE(d[1]["ads"]["loaded"].get<bool>()) << "an interstitial shows once";
  EXPECT_EQ(d[2]["gameState"].get<std::string>(), "playing");
  EXPECT_TRUE(d[2]["panels"]["AdPanel"].get<bool>());

  EXPECT_FALSE(d[3]["panels"]["AdPanel"].get<bool>());
  // This dump is 1.9 s after the close and the next one 2.1 s after it, so the pair brackets the
  // two-second delay. Changing either wait can move both dumps to the same side of it.
  EXPECT_EQ(d[3]["ads"]["loadsStarted"].get<long long>(), 1);
  EXPECT_EQ(d[4]["ads"]["loadsStarted"].get<long long>(), 2);
  EXPECT_TRUE(d[4]["ads"]["loaded"].get<bool>());
}

// The mode is set before the opening, so it already governs the load made during the splash. The
// second game still raises the show count to 2, but with nothing loaded no panel covers the table.
TEST(Interstitial, ALoadThatFailedOrNeverAnsweredShowsNothingAndTheGameStartsAtOnce) {
  for (const char* mode : {"fail", "never"}) {
    SCOPED_TRACE(mode);
    const ScriptRun run = RunOk({{std::string("service ads ") + mode}, kToTable,
                               {"dump", "click RestartRunBtn", "wait 0.1", "dump", "wait 3", "dump"}});
    ASSERT_EQ(run.dumps.size(), 3u);
    const auto& d = run.dumps;
    EXPECT_FALSE(d[0]["ads"]["loaded"].get<bool>());
    EXPECT_EQ(d[1]["ads"]["showCount"].get<long long>(), 2);
    EXPECT_FALSE(d[1]["panels"]["AdPanel"].get<bool>());
    EXPECT_EQ(d[2]["gameState"].get<std::string>(), "playing");
    // Nothing retries a failed load until some interstitial is closed.
    EXPECT_EQ(d[2]["ads"]["loadsStarted"].get<long long>(), 1);
  }
}

// The two presses are the same command with different targets: the first is used up by the ad, and
// only the second reaches the table and brings up the confirm panel. Checking the confirm panel
// after the first press shows that one press does not do both.
TEST(Interstitial, TheBackKeyClosesItAndAsksNothingOfTheTable) {
  const ScriptRun run =
      RunOk({kToTable, {"click RestartRunBtn", "wait 3", "back", "wait 1", "dump", "back", "wait 1", "dump"}});
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_FALSE(run.dumps[0]["panels"]["AdPanel"].get<bool>());
  EXPECT_FALSE(run.dumps[0]["panels"]["ConfirmPanel"].get<bool>());
  EXPECT_FALSE(run.dumps[0]["popup"]["game"].get<bool>());
  EXPECT_TRUE(run.dumps[1]["panels"]["ConfirmPanel"].get<bool>()) << "the next back is the table's again";
}

TEST(Interstitial, TheClockWaitsUnderItAndRunsOnceItCloses) {
  const ScriptRun run = RunOk({kToTable,
                               {"click RestartRunBtn", "wait 20", "dump",          // 0 dealt under the ad
                                "click AdCloseBtn", "wait 3.2", "dump"}});         // 1 playing
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_TRUE(run.dumps[0]["panels"]["AdPanel"].get<bool>());
  EXPECT_EQ(run.dumps[0]["timeToSolve"].get<long long>(), 0) << "the clock ran under the interstitial";
  EXPECT_EQ(run.dumps[0]["score"].get<long long>(), 0);
  // The flag is true here although nothing has been won, and turns false once the ad is closed and
  // play begins. It cannot be read as a sign of a win on its own.
  EXPECT_TRUE(run.dumps[0]["isGameCompleted"].get<bool>());
  EXPECT_FALSE(run.dumps[1]["isGameCompleted"].get<bool>());
  // The wait after the close is 3.2 s and only 2 s are demanded, which leaves room for the start
  // of play and for a clock that counts whole seconds.
  EXPECT_GE(run.dumps[1]["timeToSolve"].get<long long>(), 2) << "the clock did not start after the close";
  EXPECT_TRUE(run.dumps[1]["canPressBtns"].get<bool>());
}

// --- the leaderboard ---

struct RestoreCase {
  const char* name;
  Script setup;
  long long wins;
  // Inclusive bounds; no value means the sign-in must leave the count as it was.
  std::optional<std::pair<long long, long long>> played;  // range of "TotalPlayed"
  std::vector<long long> reported;
};

// A first sign-in takes over a board count that is equal to or above the stored wins, and leaves a
// lower one alone; neither case reports anything. With an empty board, or when "IsFirstTimeGPGS"
// is already 1, the stored wins are reported instead. A restore also replaces the games played
// with the board's count plus 11 to 25: 40 gives 51 to 65, and 5 gives 16 to 30.
TEST(Leaderboard, TheFirstSignInRestoresReportsOrLeavesTheWinCount) {
  const RestoreCase cases[] = {
      {"the board's 40 over none", {"service board 40"}, 40, std::make_pair(51LL, 65LL), {}},
      {"the board's 40 over 0 wins and 1 game", {"service board 40", "set TotalWins 0"}, 40,
       std::make_pair(51LL, 65LL), {}},
      {"the board's 3 under 5 wins", {"service board 3", "set TotalWins 5"}, 5, std::nullopt, {}},
      {"the board's 5 equal to 5 wins", {"service board 5", "set TotalWins 5"}, 5, std::make_pair(16LL, 30LL), {}},
      {"nothing on the board", {"service board none", "set TotalWins 7"}, 7, std::nullopt, {7}},
      {"a later sign-in", {"service board 40", "set TotalWins 7", "set IsFirstTimeGPGS 1"}, 7, std::nullopt, {7}},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    // "TotalPlayed" is unset before the first game is dealt: the restore
    // happens on the home screen.
    const ScriptRun run = RunOk({c.setup, {"wait 4", "dump"}});
    ASSERT_EQ(run.dumps.size(), 1u);
    // "TotalPlayed" is set after the deal, so the count before the sign-in is exactly 1 and a case
    // without a restore can be checked for equality.
    const ScriptRun signedIn = RunOk({c.setup, {"set FirstTime 0", "wait 4", "click PlayBtn", "wait 3"},
                                    {"set TotalPlayed 1"},
                                    {"click LeaderboardBtn", "wait 0.1", "dump"}});
    ASSERT_EQ(signedIn.dumps.size(), 1u);
    const Json& d = signedIn.dumps[0];
    EXPECT_TRUE(d["leaderboard"]["signedIn"].get<bool>());
    EXPECT_EQ(StoredValue(d, "IsFirstTimeGPGS"), 1);
    EXPECT_EQ(StoredValue(d, "TotalWins"), c.wins);
    if (c.played) {
      const long long p = StoredValue(d, "TotalPlayed");
      EXPECT_GE(p, c.played->first);
      EXPECT_LE(p, c.played->second);
    } else {
      EXPECT_EQ(StoredValue(d, "TotalPlayed"), 1);
    }
    EXPECT_EQ(Ints(d["leaderboard"]["reported"]), c.reported);
    EXPECT_FALSE(d["leaderboard"]["screenShown"].get<bool>()) << "sign-in opens nothing";
  }
}

TEST(Leaderboard, TheButtonSignsInFirstAndOpensTheScreenOnTheNextPress) {
  const ScriptRun run = RunOk({kToTable,
                             {"dump", "click LeaderboardBtn", "wait 0.1", "dump", "click LeaderboardBtn",
                              "wait 0.1", "dump", "click LeaderboardCloseBtn", "wait 0.1", "dump"}});
  ASSERT_EQ(run.dumps.size(), 4u);
  const auto& d = run.dumps;
  EXPECT_FALSE(d[0]["leaderboard"]["signedIn"].get<bool>());
  EXPECT_TRUE(d[1]["leaderboard"]["signedIn"].get<bool>());
  EXPECT_FALSE(d[1]["leaderboard"]["screenShown"].get<bool>());
  EXPECT_FALSE(d[1]["panels"]["LeaderboardPanel"].get<bool>());
  EXPECT_TRUE(d[2]["leaderboard"]["screenShown"].get<bool>());
  EXPECT_TRUE(d[2]["panels"]["LeaderboardPanel"].get<bool>());
  EXPECT_FALSE(d[3]["panels"]["LeaderboardPanel"].get<bool>());
}

TEST(Leaderboard, TheClockStandsWhileTheScreenIsOpen) {
  const ScriptRun run = RunOk({kToTable,
                               {"click LeaderboardBtn", "wait 0.1", "click LeaderboardBtn", "wait 0.1", "dump",
                                "wait 20", "dump", "click LeaderboardCloseBtn", "wait 3.2", "dump"}});
  ASSERT_EQ(run.dumps.size(), 3u);
  const long long opened = run.dumps[0]["timeToSolve"].get<long long>();
  // It stops at its next tick, as under the game's own panels.
  const long long stood = run.dumps[1]["timeToSolve"].get<long long>();
  // A running clock would have added about 20 here, so one extra second tells a stopped clock from
  // a running one.
  EXPECT_LE(stood, opened + 1);
  EXPECT_GE(run.dumps[2]["timeToSolve"].get<long long>(), stood + 2);
}

// The recorded play is stripped of its own dumps, which leaves only the two written here to index.
// The final 2 s wait outlasts the 1.5 s that a win's records take to be stored; a shorter one
// would still read the old win count.
TEST(Leaderboard, AFailedSignInShowsNothingAndAWinWhileSignedOutIsLogged) {
  Script play = PlayOf(ReadScript("first_deal.txt"));
  const ScriptRun run = RunOk({{"service signin fail"}, kToTable, {"click LeaderboardBtn", "wait 0.1", "dump"},
                             WithoutDumps(play), {"wait 2", "dump"}});
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_FALSE(run.dumps[0]["leaderboard"]["signedIn"].get<bool>());
  EXPECT_FALSE(run.dumps[0]["panels"]["LeaderboardPanel"].get<bool>());
  EXPECT_EQ(StoredValue(run.dumps[1], "TotalWins"), 1);
  EXPECT_TRUE(Logged(run.dumps, "Failed to report score to leaderboard VELMORA-LB-0000001: user is not logged in."));
  EXPECT_TRUE(Ints(run.dumps[1]["leaderboard"]["reported"]).empty());
}

TEST(Leaderboard, AWinWhileSignedInReportsTheNewCount) {
  Script play = PlayOf(ReadScript("first_deal.txt"));
  const ScriptRun run = RunOk({{"service board none"}, kToTable, {"click LeaderboardBtn", "wait 0.1"},
                             WithoutDumps(play), {"wait 2", "dump"}});
  ASSERT_EQ(run.dumps.size(), 1u);
  // With nothing on the board, the sign-in itself reports the stored count of 0, and the win then
  // adds 1. Both reports must be there, in that order.
  EXPECT_EQ(Ints(run.dumps[0]["leaderboard"]["reported"]), (std::vector<long long>{0, 1}));
}

// The answer takes 2 s, so the dump at 1 s finds the load open and the wins untouched, and the one
// at 2.1 s finds the board's 40 restored.
TEST(Leaderboard, ASlowLoadShowsInFlightUntilItAnswers) {
  const ScriptRun run = RunOk({{"service board 40", "service latency 2"}, kToTable,
                             {"click LeaderboardBtn", "wait 1", "dump", "wait 1.1", "dump"}});
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_TRUE(run.dumps[0]["leaderboard"]["loading"].get<bool>());
  EXPECT_EQ(run.dumps[0]["leaderboard"]["queued"].get<long long>(), 0);
  EXPECT_EQ(StoredValue(run.dumps[0], "TotalWins"), 0);
  EXPECT_FALSE(run.dumps[1]["leaderboard"]["loading"].get<bool>());
  EXPECT_EQ(StoredValue(run.dumps[1], "TotalWins"), 40);
}

// --- the reminder ---

struct ReminderCase {
  const char* name;
  Script before;  // run before the pause
  std::optional<double> dueIn;
};

TEST(Reminder, PausingSchedulesTheNextFivePmAndResumingCancels) {
  // The delay runs to the next 17:00 strictly after the pause. At 17:00:00 exactly that is a full
  // day, 86400 s; from 23:00 it is 18 hours, 64800 s; from midnight 17 hours, 61200 s. A 10 s wait
  // after 16:59:30 makes it 16:59:40 and leaves 20 s.
  const ReminderCase cases[] = {
      {"at 16:59:30", {"clock 16:59:30"}, 30},
      {"at 17:00:00", {"clock 17:00:00"}, 86400},
      {"at 23:00", {"clock 23:00:00"}, 64800},
      {"at midnight", {"clock 00:00:00"}, 61200},
      {"the clock moves on with time", {"clock 16:59:30", "wait 10"}, 20},
      {"reminders off", {"clock 16:59:30", "set Notif 0"}, std::nullopt},
  };
  for (const ReminderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock is set after the 4 s start-up wait, otherwise those seconds would be missing from
    // the expected delays.
    const ScriptRun run =
        RunOk({{"wait 4", "dump"}, c.before, {"pause", "dump", "wait 5", "dump", "resume", "dump"}});
    ASSERT_EQ(run.dumps.size(), 4u);
    const auto& d = run.dumps;
    EXPECT_FALSE(d[0]["reminder"]["pending"].get<bool>());
    EXPECT_EQ(d[1]["reminder"]["pending"].get<bool>(), c.dueIn.has_value());
    if (c.dueIn) {
      EXPECT_NEAR(d[1]["reminder"]["dueIn"].get<double>(), *c.dueIn, 0.02);
      EXPECT_EQ(d[1]["reminder"]["title"].get<std::string>(), "Velmora");
      EXPECT_EQ(d[1]["reminder"]["text"].get<std::string>(), "Relax and play some Pyramid Solitaire.");
    } else {
      EXPECT_TRUE(d[1]["reminder"]["dueIn"].is_null());
    }
    EXPECT_FALSE(d[3]["reminder"]["pending"].get<bool>());
    EXPECT_TRUE(d[3]["reminder"]["dueIn"].is_null());
  }
}

// The app stays paused throughout, so it is the passing of 17:00 and not a resume that clears the
// reminder: 5 s after 16:59:50 there are 5 s left, and 6 s later it is 17:00:01.
TEST(Reminder, ADueReminderIsNoLongerPending) {
  const ScriptRun run = RunOk({{"clock 16:59:50", "pause", "wait 5", "dump", "wait 6", "dump"}});
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_NEAR(run.dumps[0]["reminder"]["dueIn"].get<double>(), 5, 0.02);
  EXPECT_FALSE(run.dumps[1]["reminder"]["pending"].get<bool>());
}

TEST(ServiceCommands, BadLinesAreRefusedWithTheirUsage) {
  for (const char* line : {"service", "service ads maybe", "service signin yes", "service board -1",
                           "service board x", "service latency -2", "service phone ok", "clock 24:00:00",
                           "clock 9:00:00", "clock 12:60:00", "clock 12:00"}) {
    SCOPED_TRACE(line);
    const ScriptRun run = RunScript({line});
    EXPECT_EQ(run.result.status, 2);
    EXPECT_NE(run.result.err.find("script line 1"), std::string::npos) << run.result.err;
  }
}

}  // namespace
}  // namespace velmora::apptest
