// The first fixed deal played to the win by the real binary, every dump
// checked against an independent model of the rules, and the records the
// win stores, first on a fresh store and then against stored records.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "app/ScriptDriver.h"
#include "tests/app/GameRun.h"
#include "tests/app/PyramidModel.h"

namespace velmora::apptest {
namespace {


const char* const kFirstDeal = "first_deal.txt";

// Follows the script with the rules model, from its first dump (the dealt
// table) on, checking each dump; returns the model at the end.
std::optional<PyramidModel> FollowWithModel(const Script& script, const std::vector<Json>& dumps) {
  std::optional<PyramidModel> model;
  size_t next = 0;
  for (size_t i = 0; i < script.size(); ++i) {
    const auto words = Words(script[i]);
    if (words.empty()) continue;
    if (words[0] != "dump") {
      if (model) model->Apply(words);
      continue;
    }
    SCOPED_TRACE("script line " + std::to_string(i + 1) + " (dump " + std::to_string(next) + ")");
    if (next >= dumps.size()) {
      ADD_FAILURE() << "the run printed only " << dumps.size() << " dumps";
      return model;
    }
    if (model)
      model->Check(dumps[next]);
    else
      model.emplace(dumps[next]);
    ++next;
  }
  EXPECT_EQ(next, dumps.size()) << "dumps printed beyond the script's";
  return model;
}

// key=value lines of a preference file after its header.
std::map<std::string, long long> StoredFile(const std::string& path) {
  std::map<std::string, long long> values;
  std::istringstream in(ReadFile(path));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = std::stoll(line.substr(eq + 1));
  }
  return values;
}

TEST(ScriptedGame, EveryDumpOfTheFirstDealFollowsTheRules) {
  const Script script = ReadScript(kFirstDeal);
  const ScriptRun run = RunScript(script);
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_FALSE(run.dumps.empty());
  EXPECT_EQ(StoredValue(run.dumps.front(), "TotalPlayed"), 1) << "the first game of a fresh store";

  const auto model = FollowWithModel(script, run.dumps);
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->Won());
  EXPECT_GT(model->Removals(), 0);
  const Json& last = run.dumps.back();
  EXPECT_EQ(last.at("gameState").get<std::string>(), "gamewon");
  for (const Json& row : last.at("rowCleared")) EXPECT_EQ(row.get<long long>(), 1);
}

TEST(WinRecords, TheFirstWinStoresItsFiguresAndAsksForARating) {
  TempDir dir;
  const std::string prefs = dir.File("prefs.txt");
  const ScriptRun run = RunScript(ReadScript(kFirstDeal), {"--prefs", prefs});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_GE(run.dumps.size(), 2u);
  // The script dumps right after the apex goes, and again 1.8 s later.
  const Json& atWin = run.dumps[run.dumps.size() - 2];
  const Json& after = run.dumps.back();
  ASSERT_EQ(atWin.at("gameState").get<std::string>(), "gamewon");
  EXPECT_EQ(StoredValue(atWin, "CurrLevel"), 1) << "the records wait 1.5 s";
  EXPECT_EQ(StoredValue(atWin, "TotalWins"), 0) << "the records wait 1.5 s";
  EXPECT_FALSE(atWin.at("panels").at("RatePanel").get<bool>());

  const long long score = after.at("score").get<long long>();
  EXPECT_EQ(score, atWin.at("score").get<long long>());
  EXPECT_GT(score, 0);
  EXPECT_EQ(StoredValue(after, "CurrLevel"), 2);
  EXPECT_EQ(StoredValue(after, "BestLevel"), 2);
  EXPECT_EQ(StoredValue(after, "TotalWins"), 1);
  EXPECT_EQ(StoredValue(after, "CurrScore"), score);
  EXPECT_EQ(StoredValue(after, "BestScore"), score);
  EXPECT_EQ(StoredValue(after, "LeastMoves"), after.at("moves").get<long long>());
  EXPECT_EQ(StoredValue(after, "BestTime"), after.at("timeToSolve").get<long long>());
  EXPECT_GE(StoredValue(after, "BestTime"), atWin.at("timeToSolve").get<long long>());
  EXPECT_EQ(StoredValue(after, "RateDone"), 1);
  EXPECT_TRUE(after.at("panels").at("RatePanel").get<bool>()) << "the first win asks for a rating";
  EXPECT_FALSE(after.at("panels").at("WinPanel").get<bool>());

  // Every value is written through to the file.
  const auto file = StoredFile(prefs);
  for (const auto& [key, value] : after.at("prefs").items()) {
    ASSERT_TRUE(file.count(key)) << key << " is not in the file";
    EXPECT_EQ(file.at(key), value.get<long long>()) << key;
  }
}

// The figures of a won game, from its last dump.
struct Figures {
  long long score, moves, time;
};

// A stored record before the win and what the win leaves there.
struct RecordRule {
  const char* what;
  const char* key;
  int stored;
  long long (*expected)(int stored, const Figures& won);
};

long long Kept(int stored, const Figures&) { return stored; }

// Each store is one run; its keys are distinct, so their comparisons do not meet.
const std::vector<RecordRule> kStores[] = {
    {
        {"LeastMoves keeps a larger stored count", "LeastMoves", 1000, Kept},
        {"BestTime keeps a shorter stored time", "BestTime", 3, Kept},
        {"BestScore keeps a higher stored score", "BestScore", 1000000, Kept},
        {"BestLevel keeps a higher stored level", "BestLevel", 9, Kept},
        {"TotalWins counts one more", "TotalWins", 7, [](int s, const Figures&) { return (long long)s + 1; }},
        {"CurrLevel starts again at 1 with the play button", "CurrLevel", 6, [](int, const Figures&) { return 2LL; }},
    },
    {
        {"LeastMoves takes a larger count than stored", "LeastMoves", 5, [](int, const Figures& w) { return w.moves; }},
        {"BestTime takes a shorter time than stored", "BestTime", 100000, [](int, const Figures& w) { return w.time; }},
        {"BestScore takes a higher score than stored", "BestScore", 10, [](int, const Figures& w) { return w.score; }},
        {"BestLevel takes a higher level than stored", "BestLevel", 1, [](int, const Figures&) { return 2LL; }},
    },
};

TEST(WinRecords, ALaterWinFollowsEachRecordsComparison) {
  TempDir dir;
  const std::string firstWin = dir.File("first-win.txt");
  const ScriptRun first = RunScript(ReadScript(kFirstDeal), {"--prefs", firstWin});
  ASSERT_EQ(first.result.status, 0) << first.result.err;
  ASSERT_EQ(StoredValue(first.dumps.back(), "RateDone"), 1);

  int n = 0;
  for (const auto& rules : kStores) {
    SCOPED_TRACE("store " + std::to_string(++n));
    const std::string prefs = dir.File("store" + std::to_string(n) + ".txt");
    std::filesystem::copy_file(firstWin, prefs);
    // Counting back the games played deals the first fixed deal again.
    Script opening{"set TotalPlayed 0"};
    for (const RecordRule& r : rules) opening.push_back("set " + std::string(r.key) + " " + std::to_string(r.stored));
    const ScriptRun run = RunScript(Join({opening, ReadScript(kFirstDeal)}), {"--prefs", prefs});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const Json& last = run.dumps.back();
    ASSERT_EQ(last.at("gameState").get<std::string>(), "gamewon");
    const Figures won{last.at("score").get<long long>(), last.at("moves").get<long long>(), last.at("timeToSolve").get<long long>()};
    for (const RecordRule& r : rules) EXPECT_EQ(StoredValue(last, r.key), r.expected(r.stored, won)) << r.what;
    EXPECT_EQ(StoredValue(last, "RateDone"), 1);
    EXPECT_TRUE(last.at("panels").at("WinPanel").get<bool>()) << "a later win shows the win panel";
    EXPECT_FALSE(last.at("panels").at("RatePanel").get<bool>());
  }
}

TEST(Counters, StopAtTheLimitThroughAWholeGame) {
  const std::string max = std::to_string(INT32_MAX);
  // The games played choose the deal: the first fixed deal needs none stored.
  // A new run starts at level 1, so the level is set once the deal is on the table.
  const Script opening{"set FirstTime 0", "set TotalWins " + max, "set GlobalTime " + max, "wait 3.6",
                       "click PlayBtn",   "wait 2.4",               "set CurrLevel " + max};
  const ScriptRun won = RunScript(Join({opening, PlayOf(ReadScript(kFirstDeal))}));
  ASSERT_EQ(won.result.status, 0) << won.result.err;
  const Json& last = won.dumps.back();
  ASSERT_EQ(last.at("gameState").get<std::string>(), "gamewon");
  for (const char* key : {"TotalWins", "CurrLevel", "GlobalTime"}) EXPECT_EQ(StoredValue(last, key), INT32_MAX) << key;

  const ScriptRun dealt = RunScript({"set FirstTime 0", "set TotalPlayed " + max, "wait 3.6", "click PlayBtn", "wait 2.4", "dump"});
  ASSERT_EQ(dealt.result.status, 0) << dealt.result.err;
  ASSERT_EQ(dealt.dumps.size(), 1u);
  EXPECT_EQ(StoredValue(dealt.dumps[0], "TotalPlayed"), INT32_MAX);
}

}  // namespace
}  // namespace velmora::apptest
