/*
 * Drives the ways a player removes cards that total 13: taps through MarkCard, automatic moves
 * through CheckPossibilityOfTap and drops through MarkDraggedCard. The tests put a card where a
 * finger would leave it, make the call, then read the slots, the waste, the score and the
 * selection. The table's state changes within the call while the cards go on moving for a while,
 * so position checks come after Run or Frames and state checks need no wait.
 */
#include <gtest/gtest.h>

#include "tests/support/TableFixture.h"
#include "tests/support/WorldBounds.h"

// Predefined deal 0 (the first game) is dealt in these tests. Its bottom row,
// slots 21 to 27, holds K Q A 2 10 8 3; slot 20 a blocked Q; the stock, in
// draw order, begins 9 5 A Q 2.

namespace velmora::testing {
namespace {

// These numbers hold only for deal 0, so the tests begin with StartGame(0). The ace and queen
// total 13; the blocked queen is covered by slots 26 and 27.
constexpr int kKing = 21, kQueen = 22, kAce = 23, kTen = 25, kThree = 27, kBlockedQueen = 20;

// The glow's alpha shows the selection: 1 while the card is the chosen first tap, 0 once it is
// removed or dropped from the selection.
float GlowOf(const Card* card) { return card->_imageHolder->glowImage->color.a; }

TEST(Pairing, AKingGoesAloneOnItsFirstTapWithOrWithoutAutomaticMoves) {
  for (int autoMove : {0, 1}) {
    TableFixture table;
    table.P().Set(Key::AutoMove, autoMove);
    table.StartGame(0);
    Card* king = table.CardInSlot(kKing);
    if (autoMove)
      table.game->CheckPossibilityOfTap(king);
    else
      table.game->MarkCard(king);
    EXPECT_TRUE(table.Slot(kKing).IsEmpty);
    EXPECT_EQ(table.game->score, 100);
    EXPECT_EQ(table.game->totalMoves, 1);
    EXPECT_EQ(table.game->selectedCard1, nullptr);
    EXPECT_EQ(GlowOf(king), 0.0f);
    EXPECT_EQ(table.Sounds(), std::vector<std::string>{"swap"});
    table.Run(2.5);
    // World height 0 is the screen's lower edge, so a negative top means the whole card has fallen
    // out of view.
    EXPECT_LT(WorldBoundsOf(king->GetNode()).top, 0) << "the king is still on the screen";
  }
}

TEST(Pairing, TwoTapsPairOnlyMatchingFreeCards) {
  struct Case {
    int first, second;
    bool removed;
    Card* (*stillSelected)(TableFixture&);  // the selection left, or null
  };
  auto none = [](TableFixture&) -> Card* { return nullptr; };
  auto ace = [](TableFixture& f) -> Card* { return f.CardInSlot(kAce); };
  const Case cases[] = {
      {kAce, kQueen, true, none},          // A + Q
      {kAce, kAce, false, ace},            // the same card again keeps it selected
      {kAce, kTen, false, none},           // not 13: the selection is dropped
      {kAce, kBlockedQueen, false, none},  // a covered partner does not pair
  };
  // Ace and ten total 11, so that pair fails on its sum. Ace and blocked queen total 13 and fail
  // only because slot 20 is covered. Both refusals clear the selection, unlike tapping the ace
  // twice.
  for (const Case& c : cases) {
    TableFixture f;
    f.StartGame(0);
    Card* first = f.CardInSlot(c.first);
    Card* second = f.CardInSlot(c.second);
    f.game->MarkCard(first);
    EXPECT_EQ(f.game->selectedCard1, first);
    EXPECT_EQ(GlowOf(first), 1.0f);
    // Starts the second card off its slot; otherwise the return checked at the end would pass
    // without any movement.
    second->GetNode().SetLocalPosition(f.SlotPos(c.second) + Vec3{7, 9, 0});  // where the finger left it
    f.game->MarkCard(second);
    EXPECT_EQ(f.Slot(c.first).IsEmpty, c.removed) << c.first << "+" << c.second;
    EXPECT_EQ(f.Slot(c.second).IsEmpty, c.removed);
    EXPECT_EQ(f.game->score, c.removed ? 100 : 0);
    EXPECT_EQ(f.game->totalMoves, c.removed ? 1 : 0);
    Card* kept = c.stillSelected(f);
    EXPECT_EQ(f.game->selectedCard1, kept);
    EXPECT_EQ(GlowOf(first), kept ? 1.0f : 0.0f);
    if (!c.removed) {
      f.Run(0.2);  // past the refusal's shake
      EXPECT_EQ(TableFixture::PosOf(second), f.SlotPos(c.second)) << "the tapped card goes back";
    }
  }
}

TEST(Pairing, AutomaticMovesPreferThePyramidAndTryTheWasteLast) {
  TableFixture t;
  t.StartGame(0);
  t.P().Set(Key::AutoMove, 1);
  t.Draw(4);  // the waste's top is a queen
  t.Run(0.2);
  Card* wasteQueen = t.game->WasteTopCard();
  ASSERT_EQ(wasteQueen->cardValue, 12);
  // Two queens could take this ace, the one in slot 22 and the one on the waste, so the result
  // shows which is tried first.
  t.game->CheckPossibilityOfTap(t.CardInSlot(kAce));
  EXPECT_TRUE(t.Slot(kQueen).IsEmpty) << "the pyramid queen is taken";
  EXPECT_EQ(t.game->WasteTopCard(), wasteQueen);
  EXPECT_EQ(t.game->TopArrayCounter, 3);

  // The waste queen pairs with the first free ace of the pyramid (none left
  // after slot 23's): tapping it changes nothing and it settles back.
  wasteQueen->GetNode().SetLocalPosition(t.WastePos() + Vec3{20, 20, 0});
  t.game->CheckPossibilityOfTap(wasteQueen);
  EXPECT_EQ(t.game->TopArrayCounter, 3);
  EXPECT_EQ(t.game->score, 100);
  t.Run(0.2);  // past the refusal's shake
  EXPECT_EQ(TableFixture::PosOf(wasteQueen), t.WastePos());
}

TEST(Pairing, TappingTheWasteCardPairsItWithAPyramidCard) {
  TableFixture t;
  t.StartGame(0);
  t.P().Set(Key::AutoMove, 1);
  t.Draw(4);
  Card* wasteQueen = t.game->WasteTopCard();
  t.game->CheckPossibilityOfTap(wasteQueen);
  EXPECT_TRUE(t.Slot(kAce).IsEmpty);
  EXPECT_FALSE(t.Slot(kQueen).IsEmpty);
  // The queen was at index 3; removing it shortens the list from 24 to 23 and makes index 2 the
  // top. The total of 5 moves is four draws and one pair.
  EXPECT_EQ(t.game->TopArrayCounter, 2);
  EXPECT_EQ(t.deck->closeDeckArray.size(), 23u);
  EXPECT_EQ(t.game->score, 100);
  EXPECT_EQ(t.game->totalMoves, 5);
}

TEST(Pairing, ADropPairsWithinFortyUnitsOfThePartnersSlotOnly) {
  struct Case {
    float dx, dy;
    bool pairs;
  };
  // The limit applies to x and y separately and excludes 40 itself. An offset of 39, 39 pairs
  // although it lies about 55 units away, while 40, 0 does not.
  const Case cases[] = {{39, 39, true}, {-39, -39, true}, {39.5f, 0, true},
                        {40, 0, false}, {0, 40, false},   {-40, 10, false}};
  for (const Case& c : cases) {
    TableFixture f;
    f.StartGame(0);
    Card* ace = f.CardInSlot(kAce);
    ace->GetNode().SetLocalPosition(f.SlotPos(kQueen) + Vec3{c.dx, c.dy, 0});
    f.game->MarkDraggedCard(ace);
    EXPECT_EQ(f.Slot(kQueen).IsEmpty, c.pairs) << c.dx << "," << c.dy;
    EXPECT_EQ(f.Slot(kAce).IsEmpty, c.pairs);
    if (!c.pairs) {
      f.Frames(3);
      EXPECT_EQ(TableFixture::PosOf(ace), f.SlotPos(kAce)) << "it flies back";
    }
  }
}

TEST(Pairing, ADropOnABlockedPartnerAnEmptySlotOrAnEmptyWasteFliesBack) {
  TableFixture t;
  t.StartGame(0);
  // Removing the king first empties slot 21, one of the targets below, and accounts for the 100
  // points still expected at the end.
  t.game->MarkCard(t.CardInSlot(kKing));
  Card* ace = t.CardInSlot(kAce);
  for (Vec3 target : {t.SlotPos(kBlockedQueen), t.SlotPos(kKing), t.WastePos(), Vec3{0, -600, 0}}) {
    ace->GetNode().SetLocalPosition(target);
    t.game->MarkDraggedCard(ace);
    EXPECT_FALSE(t.Slot(kAce).IsEmpty);
    t.Frames(3);
    EXPECT_EQ(TableFixture::PosOf(ace), t.SlotPos(kAce));
  }
  EXPECT_EQ(t.game->score, 100);
}

TEST(Pairing, ADropOnTheWastePairsWithItsTopCard) {
  TableFixture t;
  t.StartGame(0);
  t.Draw(4);
  Card* ace = t.CardInSlot(kAce);
  Card* wasteQueen = t.game->WasteTopCard();
  ace->GetNode().SetLocalPosition(t.WastePos() + Vec3{-30, 30, 0});
  t.game->MarkDraggedCard(ace);
  EXPECT_TRUE(t.Slot(kAce).IsEmpty);
  EXPECT_EQ(t.game->TopArrayCounter, 2);
  // closeDeckArray holds positions in the deal, not card indices, so the search uses sequence.
  EXPECT_EQ(std::count(t.deck->closeDeckArray.begin(), t.deck->closeDeckArray.end(), wasteQueen->sequence), 0);
}

TEST(Pairing, ADropCancelsATwoTapSelection) {
  TableFixture t;
  t.StartGame(0);
  Card* three = t.CardInSlot(kThree);
  t.game->MarkCard(three);
  ASSERT_EQ(GlowOf(three), 1.0f);
  Card* ace = t.CardInSlot(kAce);
  ace->GetNode().SetLocalPosition(t.SlotPos(kQueen));
  t.game->MarkDraggedCard(ace);
  EXPECT_EQ(t.game->selectedCard1, nullptr);
  EXPECT_EQ(GlowOf(three), 0.0f);
  EXPECT_TRUE(t.Slot(kQueen).IsEmpty);
}

TEST(Pairing, APairSlidesTogetherThenSpreadsRisesAndFallsOffTheScreen) {
  TableFixture t;
  t.StartGame(0);
  Card* ace = t.CardInSlot(kAce);
  Card* queen = t.CardInSlot(kQueen);
  const Vec3 q = t.SlotPos(kQueen);
  t.game->MarkCard(ace);
  t.game->MarkCard(queen);
  EXPECT_GT(ace->GetNode().SiblingIndex(), queen->GetNode().SiblingIndex()) << "the first card is drawn on top";
  // 0.14 seconds is late enough for the slide to be nearly done and early enough to come before
  // the spread.
  t.Run(0.14);
  EXPECT_LT(Distance(TableFixture::PosOf(ace), q), 3.0f) << "the ace has slid onto the queen";
  t.Run(2.5);
  // The lift starts from where the slide stands when its wait ends, which
  // can be a frame short of its end: hence the tolerance.
  EXPECT_NEAR(TableFixture::PosOf(ace).x, q.x + 100, 2.0f);
  EXPECT_NEAR(TableFixture::PosOf(queen).x, q.x - 100, 2.0f);
  EXPECT_LT(WorldBoundsOf(ace->GetNode()).top, 0) << "the ace is still on the screen";
  EXPECT_LT(WorldBoundsOf(queen->GetNode()).top, 0) << "the queen is still on the screen";
  EXPECT_NEAR(std::fmod(ace->GetNode().rotation, 360.0f), 0.0f, 0.5f);
  // No sequence with these tags may outlive the fall and go on moving a card.
  EXPECT_EQ(t.engine->Sequences().CountTag("Remove"), 0);
  EXPECT_EQ(t.engine->Sequences().CountTag("RemoveDelay"), 0);
}

TEST(Pairing, RemovedCardsLeaveTheScreenWhateverItsSize) {
  const Vec2 screens[] = {{360, 640}, {380, 676}, {480, 800}, {540, 960}, {720, 1280}, {1080, 2400}, {1024, 768}};
  for (const Vec2 screen : screens) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    TableFixture t;
    // The screen is set and the canvas laid out before dealing, so the cards are placed and
    // dropped for this size.
    t.device.SetScreen(screen);
    t.engine->LayoutCanvas();
    t.StartGame(0);
    Card* king = t.CardInSlot(kKing);
    Card* ace = t.CardInSlot(kAce);
    Card* queen = t.CardInSlot(kQueen);
    t.game->MarkCard(king);
    t.game->MarkCard(ace);
    t.game->MarkCard(queen);
    t.Run(2.5);
    for (const Card* card : {king, ace, queen}) {
      const WorldBox box = WorldBoundsOf(card->GetNode());
      EXPECT_LT(box.top, 0) << "a removed card stays on the screen, its top " << box.top << " pixels up";
      // Bounds the fall to one screen height: on a screen 640 high the top must end between -640
      // and 0.
      EXPECT_GT(box.top, -screen.y) << "a removed card falls much farther than it needs to";
    }
  }
}

}  // namespace
}  // namespace velmora::testing
