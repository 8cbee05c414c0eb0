// "Winnable deals only": random deals are drawn from the game's random
// stream until the solver proves one winnable; the fixed deals and the
// setting switched off deal as before.

#include <gtest/gtest.h>

#include "game/RandomnessScript.h"
#include "game/rules/Deal.h"
#include "game/rules/Solver.h"
#include "platform/Random.h"
#include "tests/support/TableFixture.h"

namespace velmora::testing {
namespace {

// The game's random deals for a seed, in the order it draws them.
std::vector<std::vector<int>> DealsOf(uint64_t seed, int n) {
  Random random(seed);
  std::vector<std::vector<int>> deals;
  for (int i = 0; i < n; ++i) deals.push_back(rules::SpreadDeal([&random](int a, int b) { return random.Range(a, b); }));
  return deals;
}

bool Winnable(const std::vector<int>& deal) {
  rules::Table t;
  return rules::DealTable(deal, t) && rules::Solve(t).verdict == rules::Verdict::Winnable;
}

// The first seed whose first random deal is lost and whose second is winnable.
uint64_t SeedWithALostFirstDeal() {
  for (uint64_t seed = 0;; ++seed) {
    const auto deals = DealsOf(seed, 2);
    if (!Winnable(deals[0]) && Winnable(deals[1])) return seed;
  }
}

std::vector<int> Dealt(const TableFixture& f) {
  std::vector<int> order;
  for (const Card* card : f.deck->cardsList) order.push_back(card->imageSeq);
  return order;
}

TEST(WinnableOnly, ALostDealIsDrawnAgainFromTheSameStream) {
  const uint64_t seed = SeedWithALostFirstDeal();
  const auto deals = DealsOf(seed, 2);
  struct Case {
    int winnableOnly;
    const std::vector<int>& expected;
  };
  const Case cases[] = {{0, deals[0]}, {1, deals[1]}};
  for (const Case& c : cases) {
    TableFixture f(seed);
    f.P().Set(Key::WinnableOnly, c.winnableOnly);
    f.StartGame(2);
    EXPECT_EQ(Dealt(f), c.expected) << "WinnableOnly " << c.winnableOnly;
    EXPECT_EQ(f.game->gameState, GameScript::GameState::playing);
  }
}

TEST(WinnableOnly, EveryRandomDealIsWinnableAndTheFixedDealsStay) {
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    TableFixture f(seed);
    f.P().Set(Key::WinnableOnly, 1);
    f.StartGame(2 + int(seed % 3));
    EXPECT_TRUE(Winnable(Dealt(f))) << seed;
    EXPECT_GE(f.master->_randomManager->Attempts(), 1);
  }
  for (int fixed : {0, 1}) {
    TableFixture f;
    f.P().Set(Key::WinnableOnly, 1);
    f.StartGame(fixed);
    EXPECT_EQ(Dealt(f), rules::FixedDeal(fixed));
  }
}

}  // namespace
}  // namespace velmora::testing
