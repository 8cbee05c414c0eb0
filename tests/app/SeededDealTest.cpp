// A seed deals the same cards everywhere: the first random deal of three
// seeds, card by card, as the game dumps it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {

struct GoldenDeal {
  const char* seed;
  // The card index (suit * 13 + value - 1) of each deal position: slots 0..27
  // of the pyramid, then the stock from its first draw on.
  std::vector<int> cards;
};

const GoldenDeal kGolden[] = {
    // Pyramid apex K; bottom row 9 8 J 3 K 6 Q.
    {"7", {12, 26, 40, 43, 28, 19, 21, 46, 3,  36, 18, 24, 35, 13, 29, 15, 38, 30, 1,  6,  8,  20, 31, 10, 33, 23,
           9,  41, 51, 44, 50, 25, 5,  2,  48, 27, 39, 45, 17, 16, 4,  34, 32, 37, 7,  14, 42, 11, 47, 0,  49, 22}},
    {"2026", {14, 51, 44, 50, 33, 22, 16, 15, 34, 4,  39, 36, 19, 40, 31, 38, 11, 46, 9,  42, 2,  13, 10, 43, 23, 6,
              8,  21, 32, 18, 37, 49, 1,  24, 35, 28, 5,  17, 26, 7,  27, 48, 0,  3,  25, 20, 45, 47, 29, 41, 30, 12}},
    // The largest seed: all 64 bits reach the generator.
    {"18446744073709551615",
     {40, 6,  21, 18, 43, 50, 3,  36, 0,  46, 12, 15, 9,  27, 38, 48, 42, 32, 5,  11, 30, 47, 23, 26, 28, 33,
      7,  34, 2,  13, 14, 41, 31, 44, 10, 4,  19, 25, 45, 17, 37, 1,  35, 8,  16, 39, 22, 49, 24, 51, 29, 20}},
};

TEST(SeededDeal, TheFirstRandomDealOfASeedIsAlwaysTheSame) {
  for (const GoldenDeal& golden : kGolden) {
    SCOPED_TRACE(golden.seed);
    // Two games played before: the fixed first deals are behind.
    const ScriptRun run =
        RunScript({"set FirstTime 0", "set TotalPlayed 2", "wait 3.6", "click PlayBtn", "wait 2.5", "dump"},
                  {"--seed", golden.seed});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    std::vector<int> dealt;
    for (const Json& card : run.dumps[0].at("cards")) {
      const int index = card.at("index");
      EXPECT_EQ(card.at("value").get<int>(), index % 13 + 1);
      EXPECT_EQ(card.at("suit").get<int>(), index / 13);
      dealt.push_back(index);
    }
    EXPECT_EQ(dealt, golden.cards);
  }
}

}  // namespace
}  // namespace velmora::apptest
