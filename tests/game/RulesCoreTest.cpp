// The scene and the rules core agree: a winning line of the core played on
// the real table through the game's own operations leaves, after every move,
// the table the core has after the same move.

#include <gtest/gtest.h>

#include "game/rules/Deal.h"
#include "game/rules/Solver.h"
#include "tests/support/TableFixture.h"

namespace velmora::testing {
namespace {

void PlayOnTheScene(TableFixture& f, const rules::Move& m) {
  GameScript& game = *f.game;
  switch (m.kind) {
    case rules::MoveKind::King: game.MarkCard(game.CardAtRulesPlace(m.a)); break;
    case rules::MoveKind::Pair: {
      Card* first = game.CardAtRulesPlace(m.a);
      Card* second = game.CardAtRulesPlace(m.b);
      game.MarkCard(first);
      game.MarkCard(second);
      break;
    }
    case rules::MoveKind::Draw:
    case rules::MoveKind::Recycle: game.OpenOneTopCard(); break;
  }
}

void ExpectSameTable(const rules::Table& scene, const rules::Table& core, size_t step) {
  EXPECT_EQ(scene.slotEmpty, core.slotEmpty) << "after move " << step;
  EXPECT_EQ(scene.slotCard, core.slotCard) << "after move " << step;
  EXPECT_EQ(scene.list, core.list) << "after move " << step;
  EXPECT_EQ(scene.top, core.top) << "after move " << step;
  EXPECT_EQ(scene.score, core.score) << "after move " << step;
  EXPECT_EQ(scene.moves, core.moves) << "after move " << step;
  EXPECT_EQ(scene.rowCleared, core.rowCleared) << "after move " << step;
}

TEST(RulesCore, TheSceneFollowsTheCoreAlongAWinningLineOfEachFixedDeal) {
  for (int deal : {0, 1}) {
    TableFixture f;
    f.StartGame(deal);
    rules::Table core;
    ASSERT_TRUE(rules::DealTable(rules::FixedDeal(deal), core));
    ExpectSameTable(f.game->CurrentTable(), core, 0);
    const rules::SolveResult r = rules::Solve(core);
    ASSERT_EQ(r.verdict, rules::Verdict::Winnable);
    for (size_t i = 0; i < r.line.size(); ++i) {
      ASSERT_TRUE(rules::Apply(core, r.line[i]));
      PlayOnTheScene(f, r.line[i]);
      f.Frames(1);
      ExpectSameTable(f.game->CurrentTable(), core, i + 1);
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_TRUE(rules::PyramidCleared(f.game->CurrentTable()));
    EXPECT_EQ(f.game->gameState, GameScript::GameState::gamewon) << deal;
  }
}

TEST(RulesCore, UndoOnTheSceneIsTheCoresUndo) {
  TableFixture f;
  f.StartGame(0);
  rules::Table core;
  ASSERT_TRUE(rules::DealTable(rules::FixedDeal(0), core));
  const rules::SolveResult r = rules::Solve(core);
  ASSERT_EQ(r.verdict, rules::Verdict::Winnable);
  // Play a stretch of the line with removals of every kind, undoing after each removal.
  int undone = 0;
  for (size_t i = 0; i < r.line.size() && undone < 12; ++i) {
    ASSERT_TRUE(rules::Apply(core, r.line[i]));
    PlayOnTheScene(f, r.line[i]);
    f.Frames(1);
    const bool removal = r.line[i].kind == rules::MoveKind::King || r.line[i].kind == rules::MoveKind::Pair;
    if (!removal) continue;
    ASSERT_TRUE(rules::UndoRemoval(core));
    f.game->canPressBtns = true;
    f.game->UndoListener();
    f.Frames(1);
    ExpectSameTable(f.game->CurrentTable(), core, i);
    ++undone;
    // Then play the removal again, so the line goes on.
    ASSERT_TRUE(rules::Apply(core, r.line[i]));
    PlayOnTheScene(f, r.line[i]);
    f.Frames(1);
    ExpectSameTable(f.game->CurrentTable(), core, i);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_EQ(undone, 12);
}

}  // namespace
}  // namespace velmora::testing
