// HintBtn on the real scene: a lost deal shows the notice and a winnable one
// the next move; hints cost and store nothing and go with the next change;
// the button works in both orientations.

#include <gtest/gtest.h>

#include "game/rules/Deal.h"
#include "game/rules/Solver.h"
#include "platform/Random.h"
#include "tests/app/GameRun.h"

namespace velmora::apptest {
namespace {

bool FirstRandomDealWinnable(uint64_t seed) {
  Random random(seed);
  rules::Table t;
  rules::DealTable(rules::SpreadDeal([&random](int a, int b) { return random.Range(a, b); }), t);
  return rules::Solve(t).verdict == rules::Verdict::Winnable;
}

uint64_t SeedWithALostFirstDeal() {
  uint64_t seed = 0;
  while (FirstRandomDealWinnable(seed)) ++seed;
  return seed;
}

const Script kRandomTable{"set FirstTime 0", "set TotalPlayed 2", "wait 3.6", "click PlayBtn", "wait 2.5"};
const Script kFirstTable{"set FirstTime 0", "wait 3.6", "click PlayBtn", "wait 2.5"};

TEST(Hint, ALostTableShowsTheNoticeWhichOffersUndoOrANewGame) {
  const ScriptRun run = RunScript(Join({kRandomTable, {"dump", "click HintBtn", "dump", "click HintNewGameBtn",
                                                       "wait 0.5", "dump"}}),
                                  {"--seed", std::to_string(SeedWithALostFirstDeal())});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), 3u);
  const Json &before = run.dumps[0], &shown = run.dumps[1], &after = run.dumps[2];
  EXPECT_EQ(before.at("winnable"), false);
  EXPECT_TRUE(before.at("hint").is_null());
  EXPECT_EQ(shown.at("hint"), (Json{{"cards", Json::array()}, {"stock", false}, {"lost", true}}));
  // The hint costs nothing and stores nothing.
  EXPECT_EQ(shown.at("score"), before.at("score"));
  EXPECT_EQ(shown.at("moves"), before.at("moves"));
  EXPECT_EQ(shown.at("prefs"), before.at("prefs"));
  // The notice's new game asks first, as the bottom bar's does.
  EXPECT_TRUE(after.at("hint").is_null());
  EXPECT_EQ(after.at("panels").at("ConfirmPanel"), true);
}

TEST(Hint, TheNextMoveGlowsUntilTheTableChanges) {
  const ScriptRun run = RunScript(Join({kFirstTable, {"click HintBtn", "dump", "tap card 21", "wait 0.3", "dump",
                                                      "click HintBtn", "dump"}}));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), 3u);
  // Deal 0's king in slot 21 goes first; its card glows.
  EXPECT_EQ(run.dumps[0].at("winnable"), true);
  EXPECT_EQ(run.dumps[0].at("hint"), (Json{{"cards", {21}}, {"stock", false}, {"lost", false}}));
  EXPECT_EQ(run.dumps[0].at("cards")[21].at("glow"), true);
  // Played: the hint is gone; asked again, it names the next move.
  EXPECT_TRUE(run.dumps[1].at("hint").is_null());
  EXPECT_EQ(run.dumps[1].at("slots")[21].at("empty"), true);
  const Json& next = run.dumps[2].at("hint");
  ASSERT_FALSE(next.is_null());
  EXPECT_EQ(next.at("lost"), false);
  EXPECT_NE(next.at("cards"), Json{{21}});
}

TEST(Hint, TheHKeyPressesTheButton) {
  const ScriptRun run = RunScript(Join({kFirstTable, {"dump", "key H", "dump"}}));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.dumps.size(), 2u);
  EXPECT_TRUE(run.dumps[0].at("hint").is_null());
  EXPECT_EQ(run.dumps[1].at("hint"), (Json{{"cards", {21}}, {"stock", false}, {"lost", false}}));
}

TEST(Hint, TheButtonWorksInBothOrientations) {
  const Script portrait{}, landscape{"screen 1280 720", "orientation landscape-left"};
  for (const Script& turn : {portrait, landscape}) {
    const ScriptRun run = RunScript(Join({turn, kFirstTable, {"click HintBtn", "dump"}}));
    ASSERT_EQ(run.result.status, 0) << turn.size() << ": " << run.result.err;
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.dumps[0].at("hint"), (Json{{"cards", {21}}, {"stock", false}, {"lost", false}})) << turn.size();
  }
}

}  // namespace
}  // namespace velmora::apptest
