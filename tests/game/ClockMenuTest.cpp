/*
 * Checks the game clock and the menu panels on a table whose time moves only as the test runs it.
 * Each test starts a game on a TableFixture, calls the game's listeners directly, lets time pass
 * with Run and then looks at score, flags and panels. The clock tests count the sequences tagged
 * "UpdateTime": none means stopped, and more than one would make time run too fast. The menu tests
 * follow two locks, canPressBtns for the buttons and isPopupActive for the back key, from a
 * panel's opening to its closing.
 */
#include <gtest/gtest.h>

#include "tests/support/TableFixture.h"

namespace velmora::testing {
namespace {

int Clocks(TableFixture& t) { return t.engine->Sequences().CountTag("UpdateTime"); }

// Restarts the clock at a known moment, from zero.
void FreshClock(TableFixture& t) {
  // The new clock's first tick is a full second away, so n seconds of running from here give n
  // ticks. The time is zeroed afterwards to drop what the deal and the old clock had counted.
  t.game->RemovePause();
  t.game->timeToSolve = 0;
}

TEST(Clock, CostsFiftyPointsEveryTenSecondsNeverBelowZero) {
  struct Case {
    int scoreBefore;
    double seconds;
    int scoreAfter;
    const char* text;
  };
  // 120 points fall to 70, 20 and then 0, not to -30. In 65 seconds there are six full tens, so
  // 500 loses 300 and the text shows 01:05.
  const Case cases[] = {{0, 10, 0, "Time: 00:10"},   {120, 9, 120, "Time: 00:09"}, {120, 10, 70, "Time: 00:10"},
                        {120, 20, 20, "Time: 00:20"}, {120, 30, 0, "Time: 00:30"},  {500, 65, 200, "Time: 01:05"}};
  for (const Case& c : cases) {
    TableFixture t;
    t.StartGame(0);
    FreshClock(t);
    t.game->score = c.scoreBefore;
    // The extra hundredth makes sure that the tick due exactly at the end falls inside the run.
    t.Run(c.seconds + 0.01);
    EXPECT_EQ(t.game->score, c.scoreAfter) << c.seconds;
    EXPECT_EQ(t.game->timeTxt->text, c.text);
  }
}

TEST(Clock, AMenuPanelStopsItAtItsNextTick) {
  TableFixture t;
  t.StartGame(0);
  FreshClock(t);
  t.Run(2.5);
  // Two ticks have passed at 2.5 s. The third, due at 3 s, is counted and then the clock ends; had
  // it gone on, the time would read 5.
  t.game->ShowMenu(2);
  t.Run(3);
  EXPECT_EQ(t.game->timeToSolve, 3) << "the pending tick still counts";
  EXPECT_EQ(Clocks(t), 0);
}

// However soon the table is resumed after a panel opened, one clock runs.
TEST(Clock, ResumingSoonAfterAPanelOpenedKeepsOneClock) {
  // The panel opens at 0.3 s, with a tick due at 1 s. The first two values resume before that tick
  // and the last two after it, so the old clock is met both while pending and when it has ended.
  for (double openFor : {0.1, 0.5, 0.99, 1.5}) {
    TableFixture t;
    t.StartGame(0);
    FreshClock(t);
    t.Run(0.3);
    t.game->ShowMenu(2);
    t.Run(openFor);
    t.game->RemovePause();
    // Read after the resume because the pending tick may already have counted while the panel was
    // open.
    const int before = t.game->timeToSolve;
    for (int i = 0; i < 5; ++i) {
      t.Run(1.0);
      EXPECT_EQ(Clocks(t), 1) << openFor;
    }
    EXPECT_EQ(t.game->timeToSolve, before + 5) << openFor;
  }
}

// A resuming panel closed while the cards are still being dealt (two panels
// asked for at once, one of them the new-game question) starts a clock before
// the deal's own: the deal's must replace it, not stop it and then stand down.
TEST(Clock, AResumeDuringTheDealLeavesOneClockOnceTheGameIsPlayable) {
  for (double intoDeal : {0.05, 0.6, 1.2, 1.6}) {
    SCOPED_TRACE(intoDeal);
    TableFixture t;
    t.P().Set(Key::TotalPlayed, 0);
    t.P().Set(Key::FirstTime, 0);
    // Boot is used in place of StartGame so that the test can step in while the deal is still
    // going on.
    t.Boot();
    t.Run(intoDeal);
    ASSERT_NE(t.game->gameState, GameScript::GameState::playing) << "still dealing";
    t.game->RemovePause();
    // Whatever the moment of the resume, 2.5 s have passed since Boot, enough for the deal to end.
    t.Run(2.5 - intoDeal);
    ASSERT_EQ(t.game->gameState, GameScript::GameState::playing);
    const int before = t.game->timeToSolve;
    for (int i = 0; i < 5; ++i) {
      t.Run(1.0);
      EXPECT_EQ(Clocks(t), 1);
    }
    // Exactly five ticks in five seconds: a second clock would add more and a stopped one fewer.
    EXPECT_EQ(t.game->timeToSolve, before + 5);
  }
}

TEST(Menu, ShowMenuStopsTheClockMarksThePopupAndOpensThePanelLater) {
  struct Case {
    int code;
    // A function and not a node, because each case builds its own table and its panels exist only
    // then.
    Node* (*panel)(TableFixture&);
  };
  const Case cases[] = {
      {0, [](TableFixture& t) { return t.scene->HowToPanel; }},
      {1, [](TableFixture& t) { return t.scene->ConfirmPanel; }},
      {2, [](TableFixture& t) { return t.scene->SettingsPanel; }},
      {3, [](TableFixture& t) { return t.scene->StatPanel; }},
      {4, [](TableFixture& t) { return t.scene->HelpPanel; }},
      {5, [](TableFixture& t) { return t.scene->RatePanel; }},
      {6, [](TableFixture& t) { return t.scene->WinPanel; }},
      {7, [](TableFixture&) -> Node* { return nullptr; }},
  };
  for (const Case& c : cases) {
    TableFixture t;
    t.StartGame(0);
    // Locked first, so that the release checked further down is a real change.
    t.game->canPressBtns = false;
    t.game->ShowMenu(c.code);
    // The flag also marks a pause: it is set although nothing was won, and gameState stays at
    // playing.
    EXPECT_TRUE(t.game->isGameCompleted);
    EXPECT_TRUE(t.back->isPopupActive);
    EXPECT_TRUE(t.Sounds().empty());
    EXPECT_EQ(t.game->gameState, GameScript::GameState::playing);
    // The panel is still shut at 0.15 s and open at 0.25 s. Code 7 opens no panel, yet it must
    // release the buttons all the same.
    t.Run(0.15);
    if (Node* panel = c.panel(t)) {
      EXPECT_FALSE(panel->ActiveSelf()) << c.code;
    }
    t.Run(0.1);
    EXPECT_TRUE(t.game->canPressBtns) << c.code;
    if (Node* panel = c.panel(t)) {
      EXPECT_TRUE(panel->ActiveSelf()) << c.code;
    }
  }
}

TEST(Menu, TheConfirmationRequestIsGuardedByTheButtonsLock) {
  TableFixture t;
  t.StartGame(0);
  t.game->BottomBtnListener(1);
  EXPECT_FALSE(t.game->canPressBtns);
  // The second press comes while the lock is on, so it neither clicks nor queues another panel.
  t.game->BottomBtnListener(1);
  EXPECT_EQ(t.Sounds(), std::vector<std::string>{"click"});
  EXPECT_EQ(t.engine->Sequences().CountTag("ShowPopUp"), 1);
  t.Run(0.25);
  EXPECT_TRUE(t.scene->ConfirmPanel->ActiveSelf());
  EXPECT_TRUE(t.game->canPressBtns);
  EXPECT_TRUE(t.back->isPopupActive);
}

TEST(Menu, RemovePauseResumesAndReleasesTheBackKeyASecondLater) {
  TableFixture t;
  t.StartGame(0);
  t.game->ShowMenu(2);
  // Long enough for the pending tick to pass, so the time read next no longer changes while the
  // panel is open.
  t.Run(1.5);
  const int stopped = t.game->timeToSolve;
  t.game->MenuListener(0);
  EXPECT_FALSE(t.game->isGameCompleted);
  EXPECT_TRUE(t.game->canPressBtns);
  // The back key is still held at 0.9 s and free at 1.1 s. One tick falls in that time, hence
  // stopped + 1 below.
  t.Run(0.9);
  EXPECT_TRUE(t.back->isPopupActive);
  t.Run(0.2);
  EXPECT_FALSE(t.back->isPopupActive);
  EXPECT_EQ(t.game->timeToSolve, stopped + 1);
}

TEST(Menu, LeavingForTheHomeScreenClearsTheTableAndStartsANewRun) {
  TableFixture t;
  // Values unlike those of a new run, which are 3, 3 and 1, so that the reset shows.
  t.P().Set(Key::ShuffleCount, 1);
  t.P().Set(Key::PresentCount, 0);
  t.P().Set(Key::CurrLevel, 6);
  t.StartGame(0);
  // Removes the king of this deal, so there is a score for the return to 0 to wipe out.
  t.game->MarkCard(t.CardInSlot(21));
  t.game->MenuListener(1);
  EXPECT_TRUE(t.deck->cardsList.empty());
  EXPECT_FALSE(t.gamePanel->ActiveSelf());
  EXPECT_TRUE(t.homePanel->ActiveSelf());
  EXPECT_EQ(t.game->gameState, GameScript::GameState::pausing);
  EXPECT_EQ(t.P().Get(Key::ShuffleCount), 3);
  EXPECT_EQ(t.P().Get(Key::PresentCount), 3);
  EXPECT_EQ(t.P().Get(Key::CurrLevel), 1);
  EXPECT_EQ(t.game->scoreTxt->text, "Score: 0");
  EXPECT_EQ(t.engine->Sequences().Count(t.game, ""), 0);
  // Showing the game panel again deals a new game.
  t.scene->GameVisibility(true);
  t.Run(2.5);
  EXPECT_EQ(t.deck->cardsList.size(), 52u);
  // Leaving does not count as a game; the second deal does.
  EXPECT_EQ(t.P().Get(Key::TotalPlayed), 2);
}

TEST(Menu, ANewGameFromTheMenuStartsANewRunAndANewDeal) {
  TableFixture t;
  t.P().Set(Key::ShuffleCount, 0);
  t.StartGame(0);
  t.game->NewGameListener(1);
  EXPECT_EQ(t.P().Get(Key::ShuffleCount), 3);
  // The run is reset at once, but the table is not playable until the deal has ended.
  EXPECT_EQ(t.game->gameState, GameScript::GameState::pausing);
  t.Run(2.5);
  EXPECT_EQ(t.P().Get(Key::TotalPlayed), 2);
  EXPECT_EQ(t.game->gameState, GameScript::GameState::playing);
}

// Ways out of a panel that run no PopupOff must not leave the back key dead
// on the next table.
TEST(Menu, ANewTableReleasesTheBackKey) {
  struct Case {
    const char* name;
    void (*leave)(TableFixture&);
  };
  // Each entry leaves isPopupActive set without the delayed release that RemovePause brings, and
  // each ends in a new deal, which has to clear the flag itself.
  const Case cases[] = {
      {"confirm button", [](TableFixture& t) {
         t.game->ShowMenu(1);
         t.Run(0.3);
         t.scene->ConfirmVisibility(false);
         t.game->NormalGame();
       }},
      {"win panel button", [](TableFixture& t) {
         t.game->ShowMenu(6);
         t.Run(0.3);
         t.scene->WinVisibility(false);
         t.game->WinListener();
       }},
      {"home and back", [](TableFixture& t) {
         t.game->ShowMenu(2);
         t.Run(0.3);
         t.scene->SettingsVisibility(false);
         t.game->MenuListener(1);
         t.scene->HomeVisibility(false);
         t.scene->GameVisibility(true);
       }},
      {"request dropped during the deal", [](TableFixture& t) {
         t.game->NormalGame();
         t.Run(0.5);
         // Set by hand to stand for a panel request made in mid-deal. The button press after it
         // must not bring up the confirmation, as checked at the end.
         t.back->isPopupActive = true;
         t.game->BottomBtnListener(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFixture t;
    t.StartGame(0);
    c.leave(t);
    t.Run(2.5);
    ASSERT_EQ(t.game->gameState, GameScript::GameState::playing);
    EXPECT_FALSE(t.back->isPopupActive);
    EXPECT_FALSE(t.scene->ConfirmPanel->ActiveSelf());
  }
}

TEST(Menu, SoundAndReminderTogglesClickFirstAndMoveTheirMarks) {
  struct Case {
    Key key;
    void (GameScript::*toggle)();
  };
  for (const Case& c : {Case{Key::Sounds, &GameScript::SoundBtnFn}, Case{Key::Notif, &GameScript::NotifBtnFn}}) {
    TableFixture t;
    Node& button = t.engine->Root().AddChild("Toggle");
    // A child of the button, which the toggle shows or hides. Both nodes are in place before the
    // game starts.
    Node& mark = button.AddChild("On");
    (c.key == Key::Sounds ? t.game->soundOffBtn : t.game->NotifOffBtn) = &button;
    t.StartGame(0);
    EXPECT_TRUE(mark.ActiveSelf());
    (t.game->*c.toggle)();
    EXPECT_EQ(t.P().Get(c.key), 0);
    EXPECT_FALSE(mark.ActiveSelf());
    // Switching sound off still clicks, as the click is played while sound is on.
    EXPECT_EQ(t.Sounds(), std::vector<std::string>{"click"}) << "the click comes before the change";
    (t.game->*c.toggle)();
    EXPECT_EQ(t.P().Get(c.key), 1);
    EXPECT_TRUE(mark.ActiveSelf());
    // Sounds gives what was played since it was last asked. Switching sound back on is silent
    // because it was off at the press, while the reminder toggle clicks again.
    EXPECT_EQ(t.Sounds().size(), c.key == Key::Sounds ? 0u : 1u);
  }
}

}  // namespace
}  // namespace velmora::testing
