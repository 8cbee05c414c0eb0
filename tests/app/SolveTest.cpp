// `velmora --solve DEAL`: the fixed deals and ten seeds solved by the binary,
// each winning line replayed through the rules core; the seed's deal is the
// game's own; malformed deals end with status 2 and one line.

#include <gtest/gtest.h>

#include "app/SolveRun.h"
#include "game/rules/Table.h"
#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {

// Turns one step of the printed line into a move the rules core can apply. A place the step leaves
// out becomes -1, so a king with places [21] gives a = 21 and b = -1.
rules::Move MoveOf(const Json& m) {
  const std::string kind = m.at("kind");
  const Json& places = m.at("places");
  const int a = places.size() > 0 ? places[0].get<int>() : -1;
  const int b = places.size() > 1 ? places[1].get<int>() : -1;
  if (kind == "king") return {rules::MoveKind::King, a, b};
  if (kind == "pair") return {rules::MoveKind::Pair, a, b};
  if (kind == "recycle") return {rules::MoveKind::Recycle};
  // ASSERT cannot be used in a function that returns a value, so an unknown kind marks the test
  // failed and goes on as a draw.
  EXPECT_EQ(kind, "draw");
  return {rules::MoveKind::Draw};
}

TEST(Solve, TheFixedDealsAndTenSeedsAnswerWithLinesThatClearThePyramid) {
  std::vector<std::string> deals{"fixed0", "fixed1"};
  for (int seed = 1; seed <= 10; ++seed) deals.push_back("seed:" + std::to_string(seed));
  int won = 0;
  for (const std::string& deal : deals) {
    const ProcessResult r = RunVelmora({"--solve", deal});
    ASSERT_EQ(r.status, 0) << deal << ": " << r.err;
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << deal;
    const Json answer = Json::parse(r.out);
    std::vector<std::string> keys;
    // ordered_json keeps the keys as printed, where the library's default type sorts them by name
    // and would hide a changed order.
    const auto inOrder = nlohmann::ordered_json::parse(r.out);
    for (auto it = inOrder.begin(); it != inOrder.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"winnable", "line", "nodes", "ms"})) << deal;
    EXPECT_GT(answer.at("nodes").get<long long>(), 0) << deal;
    EXPECT_GE(answer.at("ms").get<double>(), 0) << deal;

    std::string error;
    const auto cards = ParseDeal(deal, error);
    ASSERT_TRUE(cards) << error;
    rules::Table table;
    ASSERT_TRUE(rules::DealTable(*cards, table));
    // A deal without a win must carry an empty line. rfind at position 0 gives 0 just for names
    // that begin with "fixed", so a seed may end here but a fixed deal fails.
    if (!answer.at("winnable").get<bool>()) {
      EXPECT_TRUE(answer.at("line").empty()) << deal;
      EXPECT_NE(deal.rfind("fixed", 0), 0u) << "the fixed deals are winnable";
      continue;
    }
    ++won;
    for (const Json& m : answer.at("line")) {
      const rules::Move move = MoveOf(m);
      std::vector<int> shown;
      // The cards are read before Apply changes the table, first place a, then b, since the
      // comparison with the step's cards is by order. A place of -1 names no card.
      for (int p : {move.a, move.b})
        if (p >= 0) shown.push_back(rules::CardAtPlace(table, p));
      EXPECT_EQ(m.at("cards").get<std::vector<int>>(), shown) << deal;
      ASSERT_TRUE(rules::Apply(table, move)) << deal << ": " << m.dump();
    }
    EXPECT_TRUE(rules::PyramidCleared(table)) << deal;
  }
  // Both fixed deals must be won, so this asks for at least six of the ten seeds.
  EXPECT_GE(won, 8);
}

TEST(Solve, ASeedNamesTheFirstRandomDealTheGameDealsWithIt) {
  for (const char* seed : {"7", "123456789"}) {
    // TotalPlayed is set before the click so that the game is past its fixed deals and draws on
    // the seed.
    const ScriptRun run =
        RunScript({"set FirstTime 0", "set TotalPlayed 2", "wait 3.6", "click PlayBtn", "wait 2.5", "dump"},
                  {"--seed", seed});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    std::vector<int> dealt;
    for (const Json& card : run.dumps[0].at("cards")) dealt.push_back(card.at("index"));
    std::string error;
    // An empty result from ParseDeal equals no vector, so a seed that fails to parse fails here
    // too.
    EXPECT_EQ(ParseDeal(std::string("seed:") + seed, error), dealt) << seed;
  }
}

TEST(Solve, AMalformedDealEndsWithStatusTwoAndOneLine) {
  std::string all;
  // Builds "0,1,...,51". The cuts below count on its text: substr(4) drops "0,1," and leaving off
  // the last two characters drops "51".
  for (int c = 0; c < 52; ++c) all += (c ? "," : "") + std::to_string(c);
  const std::vector<std::string> bad{
      "", "fixed2", "seed:", "seed:-1", "seed:1x", "1,2,3",
      all + ",0",                              // 53 cards
      "0,0," + all.substr(4),                  // the card 0 twice, 1 missing
      all.substr(0, all.size() - 2) + "52",    // no card 52
      all + ",",                               // an empty last item
  };
  for (const std::string& deal : bad) {
    const ProcessResult r = RunVelmora({"--solve", deal});
    EXPECT_EQ(r.status, 2) << "'" << deal << "'";
    EXPECT_TRUE(r.out.empty()) << "'" << deal << "'";
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "'" << deal << "': " << r.err;
  }
  // The unaltered list is accepted, so the refusals above come from the alterations.
  EXPECT_EQ(RunVelmora({"--solve", all}).status, 0);
  EXPECT_EQ(RunVelmora({"--solve"}).status, 2);
  EXPECT_EQ(RunVelmora({"--solve", "fixed0", "--headless", "--script", "-"}).status, 2);
}

}  // namespace
}  // namespace velmora::apptest
