#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/rules/Deal.h"
#include "game/rules/Solver.h"
#include "platform/Random.h"
#include "tests/rules/RulesFixture.h"

namespace velmora::rules::testing {
namespace {

// The game's random deal for a seed.
std::vector<int> GameDeal(uint64_t seed) {
  Random random(seed);
  return SpreadDeal([&random](int a, int b) { return random.Range(a, b); });
}

// Plays the line on a copy of the table: every move legal, the pyramid cleared at the end.
::testing::AssertionResult LineClearsThePyramid(Table t, const std::vector<Move>& line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (!Apply(t, line[i])) return ::testing::AssertionFailure() << "move " << i << " is illegal";
  if (!PyramidCleared(t)) return ::testing::AssertionFailure() << "the pyramid is not cleared";
  return ::testing::AssertionSuccess();
}

// Every position reachable through LegalMoves and Apply, with nothing pruned.
class BruteForce {
 public:
  bool Winnable(const Table& t) {
    if (PyramidCleared(t)) return true;
    if (!seen_.insert(Key(t)).second) return false;
    for (const Move& m : LegalMoves(t)) {
      Table next = t;
      Apply(next, m);
      if (Winnable(next)) return true;
    }
    return false;
  }

 private:
  static std::string Key(const Table& t) {
    std::string key;
    for (int e : t.slotEmpty) key += char('0' + e);
    key += ':' + std::to_string(t.top) + ':';
    for (int c : t.list) key += std::to_string(c) + ',';
    return key;
  }
  std::set<std::string> seen_;
};

// A small position: a winnable game deal played along a winning line until
// only a few pyramid cards are left; every other one then has two of its
// cards swapped and its list cut short, which loses many of them.
Table SmallPosition(Solver& solver, Random& random) {
  for (;;) {
    Table t;
    DealTable(GameDeal(random.Next()), t);
    const SolveResult r = solver.Solve(t);
    if (r.verdict != Verdict::Winnable) continue;
    const int keep = random.Range(2, 11);
    for (const Move& m : r.line) {
      int left = 0;
      for (int e : t.slotEmpty) left += e == 0;
      if (left <= keep) break;
      Apply(t, m);
    }
    if (random.Range(0, 2) == 0) return t;
    std::vector<int*> cards;
    for (int s = 0; s < kPyramidSlots; ++s)
      if (!t.slotEmpty[size_t(s)]) cards.push_back(&t.slotCard[size_t(s)]);
    for (int& c : t.list) cards.push_back(&c);
    std::swap(*cards[size_t(random.Range(0, int(cards.size())))], *cards[size_t(random.Range(0, int(cards.size())))]);
    t.list.resize(size_t(random.Range(0, int(t.list.size()) + 1)));
    t.top = random.Range(-1, int(t.list.size()));
    return t;
  }
}

TEST(Solver, AgreesWithABruteForceSearchOnSmallPositions) {
  Random random(2024);
  Solver solver;
  int won = 0, lost = 0;
  for (int i = 0; i < 1000; ++i) {
    const Table t = SmallPosition(solver, random);
    const SolveResult r = solver.Solve(t);
    ASSERT_NE(r.verdict, Verdict::Unknown) << i;
    const bool expected = BruteForce().Winnable(t);
    ASSERT_EQ(r.verdict == Verdict::Winnable, expected) << "position " << i;
    if (expected) {
      EXPECT_TRUE(LineClearsThePyramid(t, r.line)) << "position " << i;
      ++won;
    } else {
      EXPECT_TRUE(r.line.empty());
      ++lost;
    }
  }
  // Both answers must have been tested many times.
  EXPECT_GT(won, 200);
  EXPECT_GT(lost, 200);
}

TEST(Solver, EveryLineItReturnsClearsThePyramid) {
  Solver solver;
  int won = 0;
  for (int seed = 0; seed < 300; ++seed) {
    Table t;
    ASSERT_TRUE(DealTable(GameDeal(uint64_t(seed)), t));
    const SolveResult r = solver.Solve(t);
    ASSERT_NE(r.verdict, Verdict::Unknown) << seed;
    if (r.verdict != Verdict::Winnable) continue;
    ++won;
    EXPECT_TRUE(LineClearsThePyramid(t, r.line)) << "seed " << seed;
  }
  EXPECT_GT(won, 200);
}

TEST(Solver, TheFixedDealsAreWinnable) {
  for (int i = 0; i < kFixedDeals; ++i) {
    Table t;
    ASSERT_TRUE(DealTable(FixedDeal(i), t));
    const SolveResult r = Solve(t);
    EXPECT_EQ(r.verdict, Verdict::Winnable) << i;
    EXPECT_TRUE(LineClearsThePyramid(t, r.line)) << i;
  }
}

TEST(Solver, SolvesFromAnyPointOfALine) {
  // Every table along a winning line is winnable again, with a line of its own.
  Table t;
  ASSERT_TRUE(DealTable(GameDeal(11), t));
  Solver solver;
  const SolveResult first = solver.Solve(t);
  ASSERT_EQ(first.verdict, Verdict::Winnable);
  for (const Move& m : first.line) {
    ASSERT_TRUE(Apply(t, m));
    const SolveResult again = solver.Solve(t);
    ASSERT_EQ(again.verdict, Verdict::Winnable);
    EXPECT_TRUE(LineClearsThePyramid(t, again.line));
  }
}

TEST(Solver, TheSameTableGivesTheSameLine) {
  Table t;
  ASSERT_TRUE(DealTable(GameDeal(5), t));
  Solver reused;
  const SolveResult a = reused.Solve(t);
  Table other;
  ASSERT_TRUE(DealTable(GameDeal(6), other));
  reused.Solve(other);
  const SolveResult b = reused.Solve(t);
  const SolveResult c = Solve(t);
  EXPECT_EQ(a.line, b.line);
  EXPECT_EQ(a.line, c.line);
  EXPECT_EQ(a.nodes, c.nodes);
}

// Solves t in slices of the given size; calls counts the Continue calls.
SolveResult SolveInSlices(Solver& solver, const Table& t, const SolveLimits& limits, int64_t slice, int64_t& calls) {
  solver.Start(t, limits);
  calls = 1;
  while (!solver.Continue(slice)) ++calls;
  EXPECT_TRUE(solver.Done());
  return solver.Result();
}

TEST(Solver, InSlicesGivesTheSameAnswerAndLineAsWhole) {
  struct Case {
    std::string name;
    Table table;
    int64_t maxNodes;
  };
  Solver whole, sliced;
  std::vector<Case> cases;
  for (uint64_t seed = 0; seed < 40; ++seed) {
    cases.push_back({"deal " + std::to_string(seed), {}, 0});
    ASSERT_TRUE(DealTable(GameDeal(seed), cases.back().table));
    // The longer searches again, stopped by a limit halfway.
    const int64_t nodes = whole.Solve(cases.back().table).nodes;
    if (nodes > 300)
      cases.push_back({cases.back().name + " within " + std::to_string(nodes / 2), cases.back().table, nodes / 2});
  }
  // Lost deals are rare: small positions, many of them lost.
  Random random(7);
  for (int i = 0; i < 30; ++i)
    cases.push_back({"small position " + std::to_string(i), SmallPosition(whole, random), 0});
  std::set<Verdict> seen;
  for (const Case& c : cases) {
    const SolveResult expected = whole.Solve(c.table, {.maxNodes = c.maxNodes});
    seen.insert(expected.verdict);
    for (int64_t slice : {1, 7, 500}) {
      int64_t calls = 0;
      const SolveResult r = SolveInSlices(sliced, c.table, {.maxNodes = c.maxNodes}, slice, calls);
      EXPECT_EQ(r.verdict, expected.verdict) << c.name << ", slices of " << slice;
      EXPECT_EQ(r.line, expected.line) << c.name << ", slices of " << slice;
      EXPECT_EQ(r.nodes, expected.nodes) << c.name << ", slices of " << slice;
      // A slice stops at its size: the search took as many slices as its positions need.
      EXPECT_GE(calls, expected.nodes / slice) << c.name << ", slices of " << slice;
    }
  }
  EXPECT_EQ(seen.size(), 3u) << "the table lacks a winnable, lost or stopped case";
}

TEST(Solver, AStartThrowsAwayASearchHalfDone) {
  Table big, other;
  ASSERT_TRUE(DealTable(GameDeal(5), big));
  ASSERT_TRUE(DealTable(GameDeal(6), other));
  Solver solver;
  solver.Start(big);
  ASSERT_FALSE(solver.Continue(20));
  EXPECT_FALSE(solver.Done());
  const SolveResult r = solver.Solve(other);
  const SolveResult expected = Solve(other);
  EXPECT_EQ(r.verdict, expected.verdict);
  EXPECT_EQ(r.line, expected.line);
  EXPECT_EQ(r.nodes, expected.nodes);
}

TEST(Solver, KnowsLostTables) {
  struct Case {
    const char* name;
    Table table;
  };
  const Case cases[] = {
      {"no partner anywhere", Position({{27, 4}}, {2, 3}, -1)},
      {"the only partner lies under it", Position({{20, 4}, {26, 9}, {27, 1}}, {2}, -1)},
      {"the only partner lies over it", Position({{14, 9}, {20, 4}, {26, 5}, {27, 8}}, {}, -1)},
      {"three of a value, two partners", Position({{21, 6}, {22, 6}, {23, 6}, {24, 7}, {25, 7}}, {}, -1)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(BruteForce().Winnable(c.table)) << c.name;
    EXPECT_EQ(Solve(c.table).verdict, Verdict::Lost) << c.name;
  }
}

TEST(Solver, StopsAtItsLimitsWithoutAnAnswer) {
  // A deal that takes more than a few positions to settle.
  Table t;
  int seed = 0;
  for (;; ++seed) {
    ASSERT_TRUE(DealTable(GameDeal(uint64_t(seed)), t));
    if (Solve(t).nodes > 1000) break;
  }
  const SolveResult r = Solve(t, {.maxNodes = 100});
  EXPECT_EQ(r.verdict, Verdict::Unknown) << seed;
  EXPECT_TRUE(r.line.empty());
  EXPECT_LE(r.nodes, 101);
}

}  // namespace
}  // namespace velmora::rules::testing
