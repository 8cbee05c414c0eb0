// The table in the wait between a win and its panels: the win's records are
// stored whichever way the player leaves, no question is asked over it, and
// its clock stays stopped.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "tests/screens/ScreenScene.h"

namespace velmora::testing {
namespace {

// Predefined deal 0 with every card but the apex king gone.
const std::initializer_list<int> kBelowApex = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                               15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};

struct WonTable : ScreenScene {
  WonTable() {
    t.StartGame(0);
    t.EmptySlots(kBelowApex);
    t.Run(3.2);  // a few clock ticks
    t.game->MarkCard(t.CardInSlot(0));
    t.Run(0.5);  // well inside the win's wait of 1.5 s
  }
};

TEST(WonTable, ItsRecordsAreStoredWhicheverWayThePlayerLeaves) {
  struct Case {
    const char* name;
    std::function<void(GameScript&)> leave;
  };
  const Case cases[] = {
      {"the home button", [](GameScript& g) { g.MenuListener(1); }},
      {"a new run", [](GameScript& g) { g.NewGameListener(1); }},
      {"a new game", [](GameScript& g) { g.NormalGame(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WonTable w;
    GameScript& game = *w.t.game;
    ASSERT_EQ(game.gameState, GameScript::GameState::gamewon);
    const int score = game.score, moves = game.totalMoves, time = game.timeToSolve;
    ASSERT_GT(time, 0);
    c.leave(game);
    w.t.Run(3);
    Prefs p = w.t.P();
    EXPECT_EQ(p.Get(Key::TotalWins), 1);
    EXPECT_EQ(p.Get(Key::BestLevel), 2);
    EXPECT_EQ(p.Get(Key::BestScore), score);
    EXPECT_EQ(p.Get(Key::LeastMoves), moves);
    EXPECT_EQ(p.Get(Key::BestTime), time);
    // The rating is asked at a win that reaches its panels.
    EXPECT_EQ(p.Get(Key::RateDone), 0);
    EXPECT_FALSE(ScreenScene::Shown(w.scene().RatePanel));
    EXPECT_FALSE(ScreenScene::Shown(w.scene().WinPanel));
  }
}

TEST(WonTable, ItsRecordsAreStoredWhenTheGameGoesToTheBackgroundOrQuits) {
  {
    WonTable w;
    w.engine().ApplicationPause(true);
    EXPECT_EQ(w.t.P().Get(Key::TotalWins), 1) << "stored on the way to the background";
    w.engine().ApplicationPause(false);
    w.t.Run(1.5);
    EXPECT_EQ(w.t.P().Get(Key::TotalWins), 1) << "and not a second time when the wait ends";
    EXPECT_TRUE(ScreenScene::Shown(w.scene().RatePanel));
  }
  // Quitting tears the scene down.
  WonTable w;
  w.t.game->GetNode().Destroy();
  w.t.Frames(1);
  EXPECT_EQ(w.t.P().Get(Key::TotalWins), 1);
  EXPECT_EQ(w.t.P().Get(Key::BestLevel), 2);
}

TEST(WonTable, NoQuestionIsAskedOverItAndItsClockStaysStopped) {
  WonTable w;
  GameScript& game = *w.t.game;
  w.HoldBack(1);
  w.t.Run(0.4);
  EXPECT_FALSE(ScreenScene::Shown(w.scene().ConfirmPanel)) << "the back key";
  game.BottomBtnListener(1);
  w.t.Run(0.4);
  EXPECT_FALSE(ScreenScene::Shown(w.scene().ConfirmPanel)) << "the menu";
  w.t.Run(1);
  EXPECT_TRUE(ScreenScene::Shown(w.scene().RatePanel));

  const int time = game.timeToSolve;
  game.RemovePause();  // what a cancel over the table resumes with
  w.t.Run(3);
  EXPECT_EQ(game.timeToSolve, time);
  EXPECT_TRUE(game.isGameCompleted);
  EXPECT_EQ(game.gameState, GameScript::GameState::gamewon);
}

}  // namespace
}  // namespace velmora::testing
