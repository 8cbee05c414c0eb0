/*
 * Checks the bonuses for emptied rows and what a win writes to the preferences. EmptySlots clears
 * most of the pyramid without giving points or bonuses, so one or two calls of MarkCard are enough
 * to finish a row or the whole game. The row tests then follow score and rowCleared through
 * removal, undo and a new deal. The win tests let time run on in small steps, because the records
 * are written and the next panel opened some time after the last card is gone.
 */
#include <gtest/gtest.h>

#include <map>

#include "tests/support/TableFixture.h"

// Predefined deal 0: bottom row (slots 21..27) K Q A 2 10 8 3; slot 15 holds
// a J; the apex is a king.

namespace velmora::testing {
namespace {

// All slots but the apex, where a king lies, so a single MarkCard wins. Row r begins at slot r *
// (r + 1) / 2: row 5 holds 15 to 20 and row 6 holds 21 to 27.
const std::initializer_list<int> kBelowApex = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                               15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};

TEST(RowBonus, EmptyingTheLastSlotOfTheBottomRowGrantsFiveHundredAndAFlash) {
  TableFixture t;
  t.StartGame(0);
  t.EmptySlots({22, 23, 24, 25, 26, 27});
  t.game->MarkCard(t.CardInSlot(21));  // the king
  // 100 for the king, which goes without a partner, and 500 for row 6.
  EXPECT_EQ(t.game->score, 600);
  EXPECT_EQ(t.rows->rowCleared[6], 1);
  EXPECT_TRUE(t.rowImg->ActiveSelf());
  // Eight frames run twice at 0.06 s each (each wait ends on a whole frame,
  // so about 1.07 s at 60 frames a second); showing it again does not
  // restart it.
  t.Run(0.5);
  // Half way through the flash the check is run again; rowCleared is 1 by now, so it must grant
  // nothing.
  t.rows->CheckRowClearedAnim();
  t.rowImg->SetActive(true);
  EXPECT_EQ(t.game->score, 600) << "a granted row is not granted twice";
  t.Run(0.5);
  // One second after the removal the flash is still up, and at 1.1 s it is gone. Started again at
  // 0.5 s it would have lasted beyond 1.5 s.
  EXPECT_TRUE(t.rowImg->ActiveSelf());
  t.Run(0.1);
  EXPECT_FALSE(t.rowImg->ActiveSelf());
}

TEST(RowBonus, APairThatEmptiesTwoRowsGrantsBothAndUndoTakesBothBack) {
  struct Case {
    int scoreBefore, afterPair, afterUndo;
  };
  // 100 for the pair, 1000 + 500 for rows 5 and 6; undo costs 200 and the
  // two bonuses, never going below 0.
  for (const Case& c : {Case{0, 1600, 0}, Case{5000, 6600, 4900}}) {
    // From 5000 the pair leads to 6600, and the undo takes 200 + 1500 for 4900. From 0 it would be
    // 1600 - 1700, which stops at 0.
    TableFixture t;
    t.StartGame(0);
    // Leaves one card in each of rows 5 and 6. Slots 21 and 22, which cover the jack in slot 15,
    // are among those emptied.
    t.EmptySlots({16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27});
    t.game->score = c.scoreBefore;
    t.game->MarkCard(t.CardInSlot(15));  // J
    t.game->MarkCard(t.CardInSlot(24));  // + 2
    EXPECT_EQ(t.game->score, c.afterPair);
    EXPECT_EQ(t.rows->rowCleared[5], 1);
    EXPECT_EQ(t.rows->rowCleared[6], 1);
    t.game->UndoListener();
    EXPECT_EQ(t.game->score, c.afterUndo);
    EXPECT_EQ(t.rows->rowCleared[5], 0);
    EXPECT_EQ(t.rows->rowCleared[6], 0);
  }
}

TEST(RowBonus, ARowEmptiedAgainAfterAnUndoIsGrantedAgain) {
  TableFixture t;
  t.StartGame(0);
  t.EmptySlots({22, 23, 24, 25, 26, 27});
  // High enough that the floor at 0 does not hide what the undo takes: 5600 - 200 - 500 is 4900,
  // and the second removal adds 600 again.
  t.game->score = 5000;
  t.game->MarkCard(t.CardInSlot(21));
  ASSERT_EQ(t.game->score, 5600);
  t.Run(0.5);
  t.game->UndoListener();
  EXPECT_EQ(t.game->score, 4900);
  t.Frames(1);
  t.game->MarkCard(t.CardInSlot(21));
  EXPECT_EQ(t.game->score, 5500);
  // The undo counts as a move too, between the two removals.
  EXPECT_EQ(t.game->totalMoves, 3);
}

TEST(RowBonus, ANewDealClearsTheGrantedRows) {
  TableFixture t;
  t.StartGame(0);
  t.EmptySlots({22, 23, 24, 25, 26, 27});
  t.game->MarkCard(t.CardInSlot(21));
  ASSERT_EQ(t.rows->rowCleared[6], 1);
  // The rows are cleared as soon as the new deal is asked for, before any time passes.
  t.game->WinListener();
  EXPECT_EQ(t.rows->rowCleared[6], 0);
}

// The records a win writes, in this order, each only when its comparison holds.
TEST(Win, WritesTheRecordsInOrderAndOpensTheRatingOrTheWinPanel) {
  struct Case {
    const char* name;
    std::map<Key, int> stored;
    int moves;  // the winning removal included
    std::map<Key, int> expected;
    std::vector<std::string> writes;
    bool ratingPanel;
  };
  // 100 for the king and the bonuses of rows 0 to 6 from the top, 23100 in all. EmptySlots granted
  // none of them, so the last removal brings all seven.
  const int kScore = 100 + 10000 + 5000 + 3000 + 2000 + 1500 + 1000 + 500;
  const int kTime = 412;
  // A new level of 5 leaves a best of 9 alone, while 10 against 10 is written again, and ties in
  // score and time are treated alike. The first case is the one with no RateDone stored, and it
  // alone gets the rating panel and writes that key.
  const Case cases[] = {
      {"first win ever",
       {},
       1,
       {{Key::CurrLevel, 2}, {Key::BestLevel, 2}, {Key::LeastMoves, 1}, {Key::CurrScore, kScore},
        {Key::BestScore, kScore}, {Key::TotalWins, 1}, {Key::BestTime, kTime}, {Key::RateDone, 1}},
       {"CurrLevel", "BestLevel", "LeastMoves", "CurrScore", "BestScore", "TotalWins", "BestTime", "RateDone"},
       true},
      {"records that stand",
       {{Key::CurrLevel, 4}, {Key::BestLevel, 9}, {Key::LeastMoves, 80}, {Key::BestScore, 30000},
        {Key::TotalWins, 6}, {Key::BestTime, 300}, {Key::RateDone, 1}},
       95,
       {{Key::CurrLevel, 5}, {Key::BestLevel, 9}, {Key::LeastMoves, 95}, {Key::CurrScore, kScore},
        {Key::BestScore, 30000}, {Key::TotalWins, 7}, {Key::BestTime, 300}, {Key::RateDone, 1}},
       {"CurrLevel", "LeastMoves", "CurrScore", "TotalWins"},
       false},
      {"equal records are written again",
       {{Key::CurrLevel, 9}, {Key::BestLevel, 10}, {Key::LeastMoves, 80}, {Key::BestScore, kScore},
        {Key::TotalWins, 2}, {Key::BestTime, kTime}, {Key::RateDone, 1}},
       60,
       {{Key::CurrLevel, 10}, {Key::BestLevel, 10}, {Key::LeastMoves, 80}, {Key::BestScore, kScore},
        {Key::TotalWins, 3}, {Key::BestTime, kTime}},
       {"CurrLevel", "BestLevel", "CurrScore", "BestScore", "TotalWins", "BestTime"},
       false},
      {"a faster win",
       {{Key::BestTime, 500}, {Key::LeastMoves, 3}, {Key::RateDone, 1}},
       2,
       {{Key::BestTime, kTime}, {Key::LeastMoves, 3}},
       {"CurrLevel", "BestLevel", "CurrScore", "BestScore", "TotalWins", "BestTime"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFixture t;
    for (const auto& [key, value] : c.stored) t.P().Set(key, value);
    t.StartGame(0);
    t.EmptySlots(kBelowApex);
    // One short of the wanted count, as the winning MarkCard adds the last move: 94 calls here
    // make 95.
    for (int m = 1; m < c.moves; ++m) t.game->UpdateMoves();
    // The clock's pending tick still counts after the win: one second more.
    t.game->timeToSolve = kTime - 1;
    t.game->MarkCard(t.CardInSlot(0));
    EXPECT_EQ(t.game->gameState, GameScript::GameState::gamewon);
    EXPECT_TRUE(t.game->isGameCompleted);
    EXPECT_EQ(t.game->score, kScore);
    // Drops what the start of the game wrote, so the list compared below holds the win's own
    // writes in their order.
    t.prefs.writes.clear();
    t.Run(1.45);
    EXPECT_TRUE(t.prefs.writes.empty()) << "nothing is written before 1.5 s";
    t.Run(0.1);
    EXPECT_EQ(t.game->timeToSolve, kTime);
    EXPECT_EQ(t.prefs.writes, c.writes);
    for (const auto& [key, value] : c.expected) EXPECT_EQ(t.P().Get(key), value) << KeyName(key);
    // Now 1.8 s after the win: the records were in by 1.55 s, and the panel has had its own short
    // delay to open.
    t.Run(0.25);
    EXPECT_EQ(t.scene->RatePanel->ActiveSelf(), c.ratingPanel);
    EXPECT_EQ(t.scene->WinPanel->ActiveSelf(), !c.ratingPanel);
    t.Run(2);
    EXPECT_EQ(t.game->timeToSolve, kTime) << "the clock has stopped";
  }
}

TEST(Win, TheRatingPanelsWayOutShowsTheWinPanelASecondLater) {
  TableFixture t;
  t.StartGame(0);
  t.game->RateListener();
  // The panel is still shut at 0.95 s and open at 1.05 s.
  t.Run(0.95);
  EXPECT_FALSE(t.scene->WinPanel->ActiveSelf());
  t.Run(0.1);
  EXPECT_TRUE(t.scene->WinPanel->ActiveSelf());
}

TEST(Win, TheWinPanelsNextGameKeepsTheRun) {
  TableFixture t;
  // None of these three is what a new run would set (3, 3 and 1), so a reset by mistake would show
  // up after the deal.
  t.P().Set(Key::ShuffleCount, 1);
  t.P().Set(Key::PresentCount, 2);
  t.P().Set(Key::CurrLevel, 4);
  t.StartGame(0);
  t.game->WinListener();
  t.Run(2.5);
  EXPECT_EQ(t.P().Get(Key::ShuffleCount), 1);
  EXPECT_EQ(t.P().Get(Key::PresentCount), 2);
  EXPECT_EQ(t.P().Get(Key::CurrLevel), 4);
  EXPECT_EQ(t.game->currLevel, 4);
  EXPECT_EQ(t.game->gameState, GameScript::GameState::playing);
}

}  // namespace
}  // namespace velmora::testing
