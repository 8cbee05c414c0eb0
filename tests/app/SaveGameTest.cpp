// A game that survives a restart: the table after draws, pairs, a recycle, a
// shuffle and an undo comes back exactly through `restart` and ContinueBtn,
// its undo history too; a won game leaves no save; a bad save is set aside
// and never blocks a start; and a window process killed at random moments
// of a scripted game never leaves a save that fails to load or that shows a
// table the game never showed.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "app/ScriptDriver.h"
#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {

const Script kToTable = {"set FirstTime 0", "wait 3.6", "click PlayBtn", "wait 2.5"};
const Script kContinue = {"restart", "wait 3.6", "dump", "click ContinueBtn", "wait 0.5", "dump"};

// The fields of a dump that make up the table and its counters.
Json TableOf(const Json& d, bool withClock = true) {
  Json t;
  for (const char* k : {"slots", "closeDeckArray", "topArrayCounter", "score", "moves", "undo", "rowCleared", "texts",
                        "shuffleBox", "gameState", "canPressBtns", "isGameCompleted"})
    t[k] = d[k];
  if (withClock) t["timeToSolve"] = d["timeToSolve"];
  if (!withClock) t["texts"].erase("time");
  // Cards on the table in full; removed ones (off the screen, wherever they
  // fell) by what they are and where they were taken from.
  std::set<long long> onTable;
  for (const Json& s : d["slots"])
    if (!s["empty"].get<bool>()) onTable.insert(s["card"].get<long long>());
  for (const Json& c : d["closeDeckArray"]) onTable.insert(c.get<long long>());
  Json cards = Json::array();
  for (Json c : d["cards"]) {
    if (!onTable.count(c["seq"].get<long long>())) {
      c.erase("x");
      c.erase("y");
    }
    cards.push_back(c);
  }
  t["cards"] = cards;
  return t;
}

Script Repeat(const Script& s, int n) {
  Script out;
  for (int i = 0; i < n; ++i) out.insert(out.end(), s.begin(), s.end());
  return out;
}

TEST(SaveGame, ATableOfEveryKindOfMoveComesBackExactly) {
  // The first deal: a king, two pairs, an undo, the whole stock drawn and
  // gathered back, two more draws, then a shuffle.
  const Script play = Join({kToTable,
                            {"tap slot 21", "wait 1.8", "tap slot 22", "tap slot 23", "wait 1.8",
                             "drag slot 15 to slot 24", "wait 1.8", "click UndoBtn", "wait 0.5"},
                            Repeat({"click DrawBtn", "wait 0.2"}, 27),
                            {"click ShuffleBtn", "wait 2", "dump"}});
  for (const bool onFile : {false, true}) {
    SCOPED_TRACE(onFile ? "files" : "memory");
    TempDir dir;
    std::vector<std::string> args{"--seed", "0"};
    if (onFile) args.insert(args.end(), {"--prefs", dir.File("prefs.txt")});
    const ScriptRun run = RunScript(Join({play, kContinue}), args);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ASSERT_EQ(run.dumps.size(), 3u);
    const Json& before = run.dumps[0];
    EXPECT_EQ(StoredValue(before, "ShuffleCount"), 2) << "the shuffle was not made";
    EXPECT_GT(before["moves"].get<int>(), 27);
    EXPECT_EQ(before["topArrayCounter"].get<int>(), 1) << "two draws after the recycle";
    EXPECT_TRUE(run.dumps[1]["continueShown"].get<bool>());
    EXPECT_TRUE(run.dumps[1]["saved"].get<bool>());
    EXPECT_TRUE(run.dumps[1]["panels"]["HomePanel"].get<bool>());
    EXPECT_EQ(TableOf(run.dumps[2]), TableOf(before));
    EXPECT_EQ(run.dumps[2]["prefs"]["ShuffleCount"], before["prefs"]["ShuffleCount"]);
    if (onFile) {
      EXPECT_TRUE(std::filesystem::exists(dir.File("saved-game.txt")));
    }
  }
}

TEST(SaveGame, TheUndoHistoryAndThePlayGoOnAfterContinuing) {
  const Script play = Join(
      {kToTable, {"tap slot 21", "wait 1.8", "tap slot 22", "tap slot 23", "wait 1.8", "click DrawBtn", "wait 0.3"}});
  const Script after = {"click UndoBtn", "wait 0.5",    "click UndoBtn", "wait 0.5",
                        "dump",          "tap slot 21", "wait 1.8",      "dump"};
  const ScriptRun straight = RunScript(Join({play, after}), {"--seed", "0"});
  const ScriptRun continued = RunScript(Join({play, kContinue, after}), {"--seed", "0"});
  ASSERT_EQ(straight.result.status, 0) << straight.result.err;
  ASSERT_EQ(continued.result.status, 0) << continued.result.err;
  ASSERT_EQ(straight.dumps.size(), 2u);
  ASSERT_EQ(continued.dumps.size(), 4u);
  // Two undos took both removals back, in either run; the king goes again.
  EXPECT_FALSE(straight.dumps[0]["slots"][21]["empty"].get<bool>());
  EXPECT_EQ(TableOf(continued.dumps[2], false), TableOf(straight.dumps[0], false));
  EXPECT_EQ(TableOf(continued.dumps[3], false), TableOf(straight.dumps[1], false));
}

TEST(SaveGame, PlayStillStartsANewRunAndAWonGameLeavesNoSave) {
  const ScriptRun fresh = RunScript(
      Join({kToTable, {"tap slot 21", "wait 1.8", "restart", "wait 3.6", "dump", "click PlayBtn", "wait 2.5", "dump"}}),
      {"--seed", "0"});
  ASSERT_EQ(fresh.result.status, 0) << fresh.result.err;
  ASSERT_EQ(fresh.dumps.size(), 2u);
  EXPECT_TRUE(fresh.dumps[0]["continueShown"].get<bool>());
  EXPECT_EQ(fresh.dumps[1]["moves"].get<int>(), 0);
  EXPECT_EQ(fresh.dumps[1]["score"].get<int>(), 0);

  const Script win = ReadScript("first_deal.txt");
  const ScriptRun won = RunScript(Join({win, {"wait 3", "dump", "restart", "wait 3.6", "dump"}}), {"--seed", "0"});
  ASSERT_EQ(won.result.status, 0) << won.result.err;
  const Json& last = won.dumps.back();
  EXPECT_TRUE(won.dumps[won.dumps.size() - 2]["isGameCompleted"].get<bool>());
  EXPECT_FALSE(last["saved"].get<bool>());
  EXPECT_FALSE(last["continueShown"].get<bool>());
}

TEST(SaveGame, ABadSaveIsSetAsideWithALineAndNeverBlocksAStart) {
  // A good save to spoil: the first deal after its king.
  TempDir good;
  const ScriptRun made =
      RunScript(Join({kToTable, {"tap slot 21", "wait 1.8"}}), {"--seed", "0", "--prefs", good.File("prefs.txt")});
  ASSERT_EQ(made.result.status, 0) << made.result.err;
  const std::string text = ReadFile(good.File("saved-game.txt"));
  ASSERT_EQ(text.rfind("velmora saved game 1\n", 0), 0u) << text;
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    const size_t at = t.find(from);
    return at == std::string::npos ? std::string("no such text: ") + from : t.replace(at, from.size(), to);
  };
  struct Case {
    const char* name;
    std::string contents;
    const char* why;
  };
  const Case cases[] = {
      {"junk", "\x01\x02 not a game\n", "is not a saved game"},
      {"another version", replaced("saved game 1\n", "saved game 7\n"), "another version"},
      {"cut short", text.substr(0, text.size() / 2), "cut short"},
      {"no end", replaced("end\n", ""), "cut short"},
      {"a card twice", replaced("\nslots ", "\nslots 51 "), "slots needs 28 numbers"},
      {"top past the list", replaced("\ntop -1\n", "\ntop 60\n"), "waste's top"},
      {"a word for a number", replaced("\nmoves 1\n", "\nmoves one\n"), "not a whole number"},
      {"an empty file", "", "is not a saved game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.File("saved-game.txt"), c.contents);
    const ScriptRun run = RunScript({"set FirstTime 0", "wait 3.6", "dump", "click PlayBtn", "wait 2.5", "dump"},
                                    {"--seed", "0", "--prefs", dir.File("prefs.txt")});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_FALSE(run.dumps[0]["continueShown"].get<bool>());
    std::string log;
    for (const Json& l : run.dumps[0]["log"]) log += l.get<std::string>() + "\n";
    EXPECT_NE(log.find("set aside"), std::string::npos) << log;
    EXPECT_NE(log.find(c.why), std::string::npos) << log;
    // The copy is kept, the bad file gone, and Play deals a new game.
    bool copied = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      copied = copied || e.path().filename().string().rfind("saved-game.txt.corrupt-", 0) == 0;
    EXPECT_TRUE(copied);
    EXPECT_TRUE(run.dumps[1]["panels"]["GamePanel"].get<bool>());
    EXPECT_EQ(run.dumps[1]["moves"].get<int>(), 0);
  }
}

// The script of a whole game with a dump after every line: every state the
// game showed between two commands.
Script WithDumpsEverywhere(const Script& s) {
  Script out;
  for (const std::string& line : WithoutDumps(s)) {
    out.push_back(line);
    if (!velmora::Words(line).empty()) out.push_back("dump");
  }
  return out;
}

TEST(SaveGame, KilledAtRandomMomentsItNeverLeavesABadSave) {
  constexpr int kKills = 200;
  const Script game = ReadScript("first_deal.txt");
  // Every table the game showed, clock aside (it is saved with the moves).
  std::set<std::string> shown;
  {
    const ScriptRun reference = RunScript(WithDumpsEverywhere(game), {"--seed", "0"});
    ASSERT_EQ(reference.result.status, 0) << reference.result.err;
    for (const Json& d : reference.dumps)
      if (d["panels"]["GamePanel"].get<bool>()) shown.insert(TableOf(d, false).dump());
  }
  TempDir scripts;
  std::string scriptText;
  for (const auto& l : WithoutDumps(game)) scriptText += l + "\n";
  const std::string played = scripts.File("game.txt");
  WriteFile(played, scriptText);
  const std::string check = scripts.File("check.txt");
  WriteFile(check, "wait 3.6\ndump\nclick ContinueBtn\nwait 0.1\ndump\n");

  std::mutex m;
  std::vector<std::string> failures;
  int withSave = 0;
  const int workers = std::max(2, std::min(12, int(std::thread::hardware_concurrency())));
  auto play = [&](const TempDir& dir) {
    const std::vector<std::string> argv{VelmoraPath(), "--headless",          "--seed",   "0",
                                        "--prefs",     dir.File("prefs.txt"), "--script", played};
    return std::make_unique<ChildProcess>(argv, std::vector<std::string>{}, dir.File("game.log"));
  };
  // How long a whole run takes, so the kills fall all over it: the median
  // of one run a worker, side by side as the killed runs go. A run timed
  // alone is quicker than those on a busy machine, and any one run may
  // meet a stall of the disk.
  std::vector<double> wholes(size_t(workers), 0);
  std::latch timed(workers);
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      std::mt19937 random(1234 + unsigned(w));
      {
        TempDir dir;
        const double start = Now();
        const std::optional<int> status = play(dir)->WaitFor(120);
        wholes[size_t(w)] = status == 0 ? Now() - start : 0;
      }
      timed.arrive_and_wait();
      std::vector<double> sorted = wholes;
      std::sort(sorted.begin(), sorted.end());
      const double whole = sorted[sorted.size() / 2];
      if (wholes[size_t(w)] == 0) {
        const std::lock_guard<std::mutex> lock(m);
        failures.push_back("worker " + std::to_string(w) + ": the whole game did not run to its end");
        return;
      }
      for (int k = w; k < kKills; k += workers) {
        TempDir dir;
        const std::string prefs = dir.File("prefs.txt");
        {
          const std::unique_ptr<ChildProcess> child = play(dir);
          SleepSeconds(std::uniform_real_distribution<double>(0, whole)(random));
          child->Signal(SIGKILL);
          child->WaitFor(10);
        }
        const ProcessResult r = RunVelmora({"--headless", "--seed", "0", "--prefs", prefs, "--script", check});
        std::vector<Json> dumps;
        std::istringstream lines(r.out);
        bool readable = true;
        for (std::string l; std::getline(lines, l);) {
          dumps.push_back(Json::parse(l, nullptr, false));
          readable = readable && !dumps.back().is_discarded();
        }
        const std::lock_guard<std::mutex> lock(m);
        const std::string where = "kill " + std::to_string(k) + ": ";
        if (!readable || r.timedOut) {
          failures.push_back(where + "the next start's dumps are cut short: " + r.out + r.err);
          continue;
        }
        if (dumps.empty()) {
          failures.push_back(where + "the next start printed nothing: " + r.err);
          continue;
        }
        const std::string log = dumps[0]["log"].dump();
        if (log.find("set aside") != std::string::npos) failures.push_back(where + "the save failed to load: " + log);
        if (!dumps[0]["saved"].get<bool>()) {
          if (r.status != 1) failures.push_back(where + "no save, yet ContinueBtn could be clicked");
          continue;
        }
        ++withSave;
        if (r.status != 0 || dumps.size() != 2) {
          failures.push_back(where + "continuing failed: " + r.err);
          continue;
        }
        const std::string table = TableOf(dumps[1], false).dump();
        if (!shown.count(table)) failures.push_back(where + "the save shows a table the game never showed: " + table);
      }
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& f : failures) ADD_FAILURE() << f;
  std::sort(wholes.begin(), wholes.end());
  EXPECT_GE(withSave, kKills / 4) << "too few kills fell after the first save to show anything: " << withSave << " of "
                                  << kKills << "; whole runs took " << wholes.front() << " to " << wholes.back()
                                  << " s";
}

}  // namespace
}  // namespace velmora::apptest
