/*
 * Checks drawing from the stock, recycling the waste and undoing removals, using predefined deals
 * so that each card's place is known in advance. Stock and waste share one list, closeDeckArray:
 * entries up to TopArrayCounter are the waste, those after it the stock, and -1 means that nothing
 * is drawn. A draw moves the counter up, a recycle sets it back to -1, and removing a waste card
 * erases its entry and lowers the counter. Undo has to reverse that erasure at the right index,
 * even when draws or a recycle came in between. Card numbers 0 to 27 belong to the pyramid, and
 * the stock starts at 28.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/TableFixture.h"

// Predefined deal 0: bottom row (slots 21..27) K Q A 2 10 8 3; stock in draw
// order 9 5 A Q 2 2 3 4 4 5 5 6 7 8 9 Q 6 7 8 9 10 J J A.
// Predefined deal 1: bottom row Q K 9 7 A J 5; stock begins 4 10 3 6 6.

namespace velmora::testing {
namespace {

constexpr int kDeal0 = 0, kDeal1 = 1;  // "TotalPlayed" before the deal

// Whole turns count as upright: 720 degrees leaves a remainder of 0, while 180 stays 180 and
// fails.
bool Upright(const Card* card) { return std::fabs(std::fmod(card->GetNode().rotation, 360.0f)) < 0.01f; }

// Siblings with a higher index are drawn later and so lie on top.
int DrawOrderOf(const Card* card) { return card->GetNode().SiblingIndex(); }

TEST(Stock, TheFirstDrawTurnsTheFirstStockCardOntoTheWaste) {
  TableFixture t;
  t.StartGame(kDeal0);
  // A score other than 0 lets the check below show that a draw costs nothing.
  t.game->UpdateScore(40);
  t.game->OpenOneTopCard();
  Card* card = t.CardAt(28);
  EXPECT_EQ(t.game->TopArrayCounter, 0);
  EXPECT_EQ(card->ownerDeckIndex, kOwnerWaste);
  // The face is already turned before any time passes; only the slide to the waste needs the
  // clock.
  EXPECT_TRUE(card->frontVisible);
  EXPECT_EQ(card->_imageHolder->overrideImage->picture, card->front);
  EXPECT_EQ(t.game->totalMoves, 1);
  EXPECT_EQ(t.game->score, 40);
  EXPECT_EQ(t.Sounds(), std::vector<std::string>{"reveal"});
  // The last child is drawn last, so the card passes over its siblings while it slides.
  EXPECT_EQ(card->GetNode().SiblingIndex(), card->GetNode().Parent()->ChildCount() - 1);
  t.Run(0.15);
  EXPECT_EQ(TableFixture::PosOf(card), t.WastePos());
}

TEST(Stock, TheCallAfterTheLastDrawGathersTheWasteBackForAHundredPoints) {
  struct Case {
    int scoreBefore, scoreAfter;
  };
  // The charge stops at zero: 60 - 100 gives 0, while 250 - 100 gives 150.
  for (const Case& c : {Case{60, 0}, Case{250, 150}}) {
    TableFixture t;
    t.StartGame(kDeal0);
    t.Draw(24);
    t.Run(0.2);
    // Set after the draws, so that the recycle's charge is the only change to the score.
    t.game->score = c.scoreBefore;
    t.game->OpenOneTopCard();
    EXPECT_EQ(t.game->TopArrayCounter, -1);
    EXPECT_EQ(t.game->score, c.scoreAfter);
    // The recycle counts as a move like a draw: 24 + 1.
    EXPECT_EQ(t.game->totalMoves, 25);
    t.Run(0.2);
    for (int index : t.deck->closeDeckArray) {
      const Card* card = t.CardAt(index);
      EXPECT_FALSE(card->frontVisible);
      EXPECT_EQ(card->ownerDeckIndex, kOwnerStock);
      EXPECT_EQ(TableFixture::PosOf(card), t.StockPos());
    }
    EXPECT_GT(DrawOrderOf(t.CardAt(28)), DrawOrderOf(t.CardAt(29))) << "the next card to draw lies on top";
    t.game->OpenOneTopCard();
    EXPECT_EQ(t.game->WasteTopCard(), t.CardAt(28));
  }
}

TEST(Stock, WithThreeWasteCardsGoneAPassTakesTwentyTwoCalls) {
  TableFixture t;
  t.StartGame(kDeal0);
  // The counter is now 3. Each pair below takes the waste's top, cards 31, 30 and 29 in turn, and
  // brings the counter down to 0 with 24 - 3 = 21 cards listed.
  t.Draw(4);                                   // 9 5 A Q
  t.game->MarkCard(t.game->WasteTopCard());    // Q
  t.game->MarkCard(t.CardInSlot(23));          //   + A
  t.game->MarkCard(t.game->WasteTopCard());    // A
  t.game->MarkCard(t.CardInSlot(22));          //   + Q
  t.game->MarkCard(t.game->WasteTopCard());    // 5
  t.game->MarkCard(t.CardInSlot(26));          //   + 8
  ASSERT_EQ(t.deck->closeDeckArray.size(), 21u);
  ASSERT_EQ(t.game->TopArrayCounter, 0);
  // The 9 is still on the waste at index 0, so 20 draws bring the counter to 20, the last index,
  // and the next call recycles.
  t.Draw(21);  // 20 draws, then the recycle
  ASSERT_EQ(t.game->TopArrayCounter, -1);
  t.game->score = 1000;
  // A full pass now starts from -1: 21 draws end at index 20 with no charge, which shows that the
  // recycle waits for the shortened list's real end.
  t.Draw(21);
  EXPECT_EQ(t.game->TopArrayCounter, 20);
  EXPECT_EQ(t.game->score, 1000);
  // The twenty-second call finds no card left, so it recycles and takes the 100 points.
  t.game->OpenOneTopCard();
  EXPECT_EQ(t.game->TopArrayCounter, -1);
  EXPECT_EQ(t.game->score, 900);
}

TEST(Stock, AfterTheWastesTopIsRemovedTheNextDrawIsTheCardThatFollowedIt) {
  TableFixture t;
  t.StartGame(kDeal0);
  t.Draw(4);
  t.game->MarkCard(t.game->WasteTopCard());
  t.game->MarkCard(t.CardInSlot(23));
  // Card 31 left index 3 and the counter fell to 2, so the ace below it is the top again. Card 32
  // has moved up into index 3 and is the next draw.
  EXPECT_EQ(t.game->WasteTopCard(), t.CardAt(30));
  t.game->OpenOneTopCard();
  EXPECT_EQ(t.game->WasteTopCard(), t.CardAt(32));
}

// The waste card played leaves the list wherever it stands; the top stays.
TEST(Stock, MarkingAWasteCardEmptyTakesThatCardOutOfTheList) {
  TableFixture t;
  t.StartGame(kDeal0);
  t.Draw(3);
  Card* top = t.game->WasteTopCard();
  // Index 1 is the card directly below the top, which is at index 2.
  Card* under = t.CardAt(t.deck->closeDeckArray[1]);
  std::vector<int> expected = t.deck->closeDeckArray;
  expected.erase(expected.begin() + 1);
  t.game->MarkPlaceholderEmpty(under);
  EXPECT_EQ(t.deck->closeDeckArray, expected);
  // The top has not changed, but the erased entry stood before it, so its index falls from 2 to 1.
  // Leaving the counter at 2 would turn a stock card into the waste's top.
  EXPECT_EQ(t.game->TopArrayCounter, 1);
  EXPECT_EQ(t.game->WasteTopCard(), top);
}

TEST(Stock, DrawsAreIgnoredOutsidePlay) {
  for (auto state : {GameScript::GameState::pausing, GameScript::GameState::gamewon}) {
    TableFixture t;
    t.StartGame(kDeal0);
    t.game->gameState = state;
    t.game->OpenOneTopCard();
    EXPECT_EQ(t.game->TopArrayCounter, -1);
    EXPECT_EQ(t.game->totalMoves, 0);
    EXPECT_TRUE(t.Sounds().empty());
  }
}

TEST(Undo, WithNothingRemovedItDoesNothingAtAll) {
  TableFixture t;
  t.StartGame(kDeal0);
  t.Draw(3);
  // Reading the sounds also clears them, so the last check hears only what the undo plays.
  t.Sounds();
  t.game->UndoListener();
  // Draws are not undoable: three of them leave nothing to take back, and the undo costs no move
  // and makes no click.
  EXPECT_EQ(t.game->TopArrayCounter, 2);
  EXPECT_EQ(t.game->totalMoves, 3);
  EXPECT_EQ(t.game->score, 0);
  EXPECT_TRUE(t.Sounds().empty());
}

TEST(Undo, APyramidPairSnapsBackUprightAndCostsTwoHundred) {
  struct Case {
    int scoreBefore, scoreAfter;
  };
  // The scores compare the state before the pair with the state after its undo, so the pair's own
  // points are included. The round trip loses 100 from 500, and from 0 it stops at 0.
  for (const Case& c : {Case{0, 0}, Case{500, 400}}) {
    TableFixture t;
    t.StartGame(kDeal0);
    t.game->score = c.scoreBefore;
    Card* ace = t.CardInSlot(23);
    Card* queen = t.CardInSlot(22);
    t.game->MarkCard(ace);
    t.game->MarkCard(queen);
    t.Run(1.0);
    t.Sounds();
    t.game->UndoListener();
    EXPECT_EQ(t.Sounds(), std::vector<std::string>{"click"});
    // The cards' places are read after one frame following the undo, with no time allowed for a
    // slide back.
    t.Frames(1);
    EXPECT_EQ(t.game->score, c.scoreAfter);
    // Undo does not wind the move count back to 0.
    EXPECT_EQ(t.game->totalMoves, 2);
    // The starting entry stays in the history after the only removal is undone.
    EXPECT_EQ(t.game->undoData.size(), 1u);
    for (int s : {22, 23}) {
      const Card* card = t.CardInSlot(s);
      EXPECT_FALSE(t.Slot(s).IsEmpty);
      EXPECT_EQ(TableFixture::PosOf(card), t.SlotPos(s));
      EXPECT_TRUE(Upright(card));
      EXPECT_TRUE(card->frontVisible);
      EXPECT_EQ(card->ownerDeckIndex, s);
    }
  }
}

// A waste card taken in a pair comes back to its place in the list, on the
// waste or in the stock, whatever was drawn or recycled since.
TEST(Undo, AWasteCardReturnsToItsPlaceInTheList) {
  struct Case {
    const char* name;
    int deal;
    int drawsBefore;   // draws before the pair
    int slot;          // the pyramid partner
    int drawsAfter;    // draws (and recycles) after the pair
    int position;      // where the waste card was
    int counterAfterUndo;
    bool onWaste;      // it returns face up to the waste (else face down to the stock)
  };
  // First row: the 6 at index 4 is paired and the counter falls to 3; two draws make it 5, and
  // putting the card back below them makes it 6. Last row: the 5 at index 9 leaves the counter at
  // 8; 14 draws reach index 22, the recycle gives -1 and three draws give 2. Index 9 is then
  // beyond the counter, so the card returns to the stock and the counter stays 2.
  const Case cases[] = {
      {"under two newer waste cards", kDeal1, 5, 24, 2, 4, 6, true},
      {"drawn and paired at once", kDeal1, 1, 23, 0, 0, 0, true},
      {"the list's last card", kDeal0, 24, 22, 0, 23, 23, true},
      {"recycled since: back into the stock", kDeal0, 10, 26, 14 + 1 + 3, 9, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFixture t;
    t.StartGame(c.deal);
    t.Draw(c.drawsBefore);
    Card* card = t.game->WasteTopCard();
    // Guards the table's own numbers: before a removal, list index p holds card 28 + p.
    ASSERT_EQ(card->sequence, 28 + c.position);
    t.game->MarkCard(card);
    t.game->MarkCard(t.CardInSlot(c.slot));
    // Stops the case if the pair was not accepted, since the undo would then restore nothing.
    ASSERT_TRUE(t.Slot(c.slot).IsEmpty);
    t.Draw(c.drawsAfter);
    t.Run(1.0);
    t.game->UndoListener();
    t.Frames(1);
    ASSERT_EQ(t.deck->closeDeckArray.size(), 24u);
    EXPECT_EQ(t.deck->closeDeckArray[size_t(c.position)], card->sequence);
    EXPECT_EQ(t.game->TopArrayCounter, c.counterAfterUndo);
    EXPECT_EQ(card->frontVisible, c.onWaste);
    EXPECT_EQ(card->ownerDeckIndex, c.onWaste ? kOwnerWaste : kOwnerStock);
    EXPECT_EQ(TableFixture::PosOf(card), c.onWaste ? t.WastePos() : t.StockPos());
    EXPECT_TRUE(Upright(card));
    EXPECT_FALSE(t.Slot(c.slot).IsEmpty);
    // Holds for the second and third rows only; in the first, two newer cards lie above it (4
    // against 6).
    if (c.onWaste && c.position == c.counterAfterUndo) {
      EXPECT_EQ(t.game->WasteTopCard(), card) << "it is the waste's top again";
    }
  }
}

TEST(Undo, ACardPutBackIntoTheStockIsDrawnInItsTurn) {
  TableFixture t;
  t.StartGame(kDeal0);
  t.Draw(10);
  Card* five = t.game->WasteTopCard();
  t.game->MarkCard(five);
  t.game->MarkCard(t.CardInSlot(26));
  // The counter ends at 2 with the 5 missing from the list; the undo puts it back at index 9.
  t.Draw(14 + 1 + 3);  // to the end of the stock, the recycle, three draws
  t.game->UndoListener();
  // These six draws reach indices 3 to 8, and the seventh reaches 9. Cards are compared by pointer
  // because the stock holds other fives, one of them right after this one.
  for (int p = 3; p <= 8; ++p) {
    t.game->OpenOneTopCard();
    EXPECT_NE(t.game->WasteTopCard(), five) << p;
  }
  t.game->OpenOneTopCard();
  EXPECT_EQ(t.game->WasteTopCard(), five);
  EXPECT_TRUE(five->frontVisible);
}

// An undo while the removal of the cards it restores is still running stops
// that removal: the cards stay where undo put them.
TEST(Undo, DuringTheRemovalItStopsTheCardsFromFlyingOffAgain) {
  struct Case {
    const char* name;
    bool king;
    bool fromWaste;
    double delay;
  };
  // The delays stop the removal in different stages, because it runs as more than one sequence and
  // undo must end whichever is active.
  const Case cases[] = {
      {"pair, sliding", false, false, 0.05},
      {"pair, lifting", false, false, 0.3},
      {"pair with the waste, lifting", false, true, 0.3},
      {"king, lifting", true, false, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableFixture t;
    t.StartGame(kDeal0);
    std::vector<Card*> cards;
    if (c.king) {
      cards = {t.CardInSlot(21)};
    } else if (c.fromWaste) {
      t.Draw(4);
      t.Run(0.2);
      cards = {t.game->WasteTopCard(), t.CardInSlot(23)};
    } else {
      cards = {t.CardInSlot(23), t.CardInSlot(22)};
    }
    for (Card* card : cards) t.game->MarkCard(card);
    // The last card in each list is a pyramid card, and it keeps its slot number after removal, so
    // that number can still be used to find the slot.
    ASSERT_TRUE(t.Slot(cards.back()->ownerDeckIndex).IsEmpty);
    t.Run(c.delay);
    t.game->UndoListener();
    // Time enough for a surviving sequence to carry the cards away again, which the positions
    // below would show.
    t.Run(3.0);
    for (Card* card : cards) {
      const bool waste = card->ownerDeckIndex == kOwnerWaste;
      EXPECT_EQ(TableFixture::PosOf(card), waste ? t.WastePos() : t.SlotPos(card->ownerDeckIndex));
      EXPECT_TRUE(Upright(card)) << card->GetNode().rotation;
      EXPECT_FALSE(t.engine->Sequences().IsRunning(card->removalSequence));
      EXPECT_FALSE(t.engine->Sequences().IsRunning(card->flyOffSequence));
    }
    // The handles cover the restored cards; counting by tag also catches a sequence that no card
    // refers to any more.
    EXPECT_EQ(t.engine->Sequences().CountTag("RemoveDelay"), 0);
    EXPECT_EQ(t.engine->Sequences().CountTag("Remove"), 0);
    if (c.fromWaste) {
      EXPECT_EQ(t.game->WasteTopCard(), cards.front());
    }
  }
}

}  // namespace
}  // namespace velmora::testing
