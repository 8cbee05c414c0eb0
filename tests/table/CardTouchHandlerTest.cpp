// The pointer on a card: presses, the held card following the pointer, and
// the tap-or-drop decision on release, on a dealt table.

#include "table/CardTouchHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "table/ImageHolder.h"
#include "tests/support/TableFixture.h"
#include "tests/table/PrintGeometry.h"

namespace velmora::testing {
namespace {

// The first deal of an installation. Its bottom row, slots 21..27:
// K, Q, A, 2, 10, 8, 3; the stock's first card is a 9.
constexpr int kKingSlot = 21;
constexpr int kQueenSlot = 22;
constexpr int kAceSlot = 23;
constexpr int kTwoSlot = 24;
constexpr int kCoveredSlot = 15;  // covered by 21 and 22

struct TouchTable : TableFixture {
  TouchTable() {
    StartGame(0);
    Run(0.5);
  }

  // World point of a table-frame point.
  Vec2 World(Vec3 local) const {
    return deck->MainCardsParent->LocalToWorld().Apply({local.x, local.y});
  }
  Vec2 WorldOf(const Card* card) const { return World(PosOf(card)); }
  void Press(Vec2 p) {
    engine->Pointer().QueuePress(p);
    Frames(1);
  }
  void Move(Vec2 p) {
    engine->Pointer().QueueMove(p);
    Frames(1);
  }
  void Release(Vec2 p) {
    engine->Pointer().QueueRelease(p);
    Frames(1);
  }
  void Tap(Vec2 p) {
    Press(p);
    Release(p);
  }
  // Picks the card up at its pivot and leaves it `offset` away from where it
  // was (two drag notifications: the first only records), then releases.
  void DragBy(Card* card, Vec3 offset) {
    const Vec3 from = PosOf(card);
    Press(WorldOf(card));
    Move(World(from + offset));
    Move(World(from + offset + Vec3{3, 3, 0}));
    Release(World(from + offset + Vec3{3, 3, 0}));
  }
  CardTouchHandler& Handler(Card* card) const { return *card->GetNode().GetComponent<CardTouchHandler>(); }
  Card* StockTop() const { return CardAt(deck->closeDeckArray.at(size_t(game->TopArrayCounter + 1))); }
};

TEST(CardTouchHandler, TheDealIsTheOneTheseTestsAssume) {
  TouchTable t;
  const int values[] = {13, 12, 1, 2, 10, 8, 3};
  for (int s = 21; s <= 27; ++s) EXPECT_EQ(t.CardInSlot(s)->cardValue, values[s - 21]) << s;
  EXPECT_EQ(t.game->gameState, GameScript::GameState::playing);
}

TEST(CardTouchHandler, ATapSelectsUnlessAutoMoveIsExactlyOne) {
  struct Case {
    std::optional<int> autoMove;
    bool paired;
  };
  for (const Case& c : {Case{std::nullopt, false}, Case{0, false}, Case{2, false}, Case{1, true}}) {
    SCOPED_TRACE(c.autoMove ? std::to_string(*c.autoMove) : "absent");
    TouchTable t;
    if (c.autoMove) t.prefs.SetInt("AutoMove", *c.autoMove);
    Card* queen = t.CardInSlot(kQueenSlot);
    t.Press(t.WorldOf(queen));
    t.Release(t.WorldOf(queen));
    EXPECT_FALSE(t.game->isCardSelected);
    // With automatic moves the queen finds the free ace at once.
    EXPECT_EQ(t.Slot(kQueenSlot).IsEmpty, c.paired);
    EXPECT_EQ(t.Slot(kAceSlot).IsEmpty, c.paired);
    EXPECT_EQ(t.game->selectedCard1, c.paired ? nullptr : queen);
  }
}

TEST(CardTouchHandler, TheTapRadiusIs40UnitsBetweenCardPositions) {
  struct Case {
    Vec3 offset;
    bool tap;
  };
  const Case cases[] = {
      {{0, 0, 0}, true},     {{40, 0, 0}, true},  {{40.01f, 0, 0}, false},
      {{0, -40, 0}, true},   {{24, 32, 0}, true},  // 40 along a diagonal
      {{24, 32.05f, 0}, false}, {{-30, 30, 0}, false},  // 42.4: each axis within 40
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.offset.x << ", " << c.offset.y);
    TouchTable t;
    Card* two = t.CardInSlot(kTwoSlot);
    const Vec3 home = t.SlotPos(kTwoSlot);
    t.DragBy(two, c.offset);
    // A tap selects the card (automatic moves off); a drop on nothing does not.
    EXPECT_EQ(t.game->selectedCard1, c.tap ? two : nullptr);
    EXPECT_EQ(t.game->lastSelected, two);
    EXPECT_FALSE(t.Slot(kTwoSlot).IsEmpty);
    t.Run(0.1);
    EXPECT_EQ(TableFixture::PosOf(two), home);  // sent back either way
  }
}

TEST(CardTouchHandler, ADropOnThePartnerPairsIt) {
  TouchTable t;
  Card* queen = t.CardInSlot(kQueenSlot);
  t.DragBy(queen, t.SlotPos(kAceSlot) - t.SlotPos(kQueenSlot) + Vec3{10, -10, 0});
  EXPECT_TRUE(t.Slot(kQueenSlot).IsEmpty);
  EXPECT_TRUE(t.Slot(kAceSlot).IsEmpty);
  EXPECT_EQ(t.game->score, 100);
}

TEST(CardTouchHandler, TheCardFollowsOneDragNotificationBehind) {
  TouchTable t;
  Card* two = t.CardInSlot(kTwoSlot);
  const Vec2 start = t.WorldOf(two);
  const Vec2 p1 = start + Vec2{-30, 150};
  const Vec2 p2 = start + Vec2{60, 200};
  const Vec2 p3 = start + Vec2{90, 260};
  t.Press(start + Vec2{5, -20});  // off the pivot: the pivot still jumps to the pointer
  t.Move(p1);
  EXPECT_EQ(t.WorldOf(two), start);
  t.Move(p2);
  EXPECT_EQ(t.WorldOf(two), p1);
  t.Move(p3);
  EXPECT_EQ(t.WorldOf(two), p2);
  t.Release(p3);
  EXPECT_EQ(t.game->selectedCard1, nullptr);  // ended far away: a drop
}

TEST(CardTouchHandler, OneDragNotificationThenReleaseIsATap) {
  TouchTable t;
  Card* two = t.CardInSlot(kTwoSlot);
  const Vec3 home = TableFixture::PosOf(two);
  t.Press(t.WorldOf(two));
  t.Move(t.WorldOf(two) + Vec2{0, 300});
  t.Release(t.WorldOf(two) + Vec2{0, 300});
  EXPECT_EQ(TableFixture::PosOf(two), home);
  EXPECT_EQ(t.game->selectedCard1, two);
}

TEST(CardTouchHandler, PressingTheStockDrawsOnThePressAndTheReleaseDoesNothing) {
  TouchTable t;
  Card* next = t.StockTop();
  t.Press(t.World(t.StockPos()));
  EXPECT_EQ(t.game->TopArrayCounter, 0);
  EXPECT_EQ(next->ownerDeckIndex, kOwnerWaste);
  EXPECT_TRUE(next->frontVisible);
  EXPECT_FALSE(t.game->isCardSelected);
  t.Release(t.World(t.StockPos()));
  EXPECT_EQ(t.game->TopArrayCounter, 0);
  EXPECT_EQ(t.game->totalMoves, 1);
  EXPECT_EQ(t.game->selectedCard1, nullptr);

  // The drawn card is free on the waste: it can be picked up.
  t.Run(0.2);
  t.Press(t.WorldOf(next));
  EXPECT_TRUE(t.game->isCardSelected);
  EXPECT_TRUE(t.Handler(next).isDragging);
}

TEST(CardTouchHandler, ACoveredCardIsIgnoredUntilBothCoveringCardsAreGone) {
  TouchTable t;
  Card* covered = t.CardInSlot(kCoveredSlot);
  Node& node = covered->GetNode();
  // The top edge of the card, clear of the cards covering its lower part.
  const Vec2 grip = t.WorldOf(covered) + Vec2{0, 50};
  const int order = node.SiblingIndex();
  t.Press(grip);
  t.Move(grip + Vec2{0, 100});
  t.Move(grip + Vec2{0, 120});
  EXPECT_FALSE(t.game->isCardSelected);
  EXPECT_EQ(node.SiblingIndex(), order);
  // It does not follow the finger; it only shakes its refusal, in place.
  EXPECT_EQ(TableFixture::PosOf(covered).y, t.SlotPos(kCoveredSlot).y);
  EXPECT_EQ(t.Sounds(), std::vector<std::string>{"refuse"});
  t.Release(grip + Vec2{0, 120});
  EXPECT_EQ(t.game->selectedCard1, nullptr);
  t.Run(0.2);
  EXPECT_EQ(TableFixture::PosOf(covered), t.SlotPos(kCoveredSlot));

  t.EmptySlots({21});
  t.Press(grip);
  EXPECT_FALSE(t.game->isCardSelected);
  t.Release(grip);
  t.EmptySlots({22});
  t.Press(grip);
  EXPECT_TRUE(t.game->isCardSelected);
}

TEST(CardTouchHandler, WhileACardIsHeldOtherPressesAreIgnored) {
  TouchTable t;
  Card* two = t.CardInSlot(kTwoSlot);
  Card* king = t.CardInSlot(kKingSlot);
  Card* stock = t.StockTop();
  t.Press(t.WorldOf(two));
  ASSERT_TRUE(t.game->isCardSelected);
  // A second finger: the engine's pointer is single, so the handlers are called.
  const PointerEvent second{t.WorldOf(king), t.WorldOf(king), 1};
  t.Handler(stock).OnPointerDown(second);
  t.Handler(king).OnPointerDown(second);
  t.Handler(king).OnPointerUp(second);
  EXPECT_EQ(t.game->TopArrayCounter, -1);
  EXPECT_FALSE(t.Slot(kKingSlot).IsEmpty);
  EXPECT_TRUE(t.game->isCardSelected);

  t.Release(t.WorldOf(two));
  EXPECT_FALSE(t.game->isCardSelected);
  t.Handler(stock).OnPointerDown(second);
  EXPECT_EQ(t.game->TopArrayCounter, 0);
  t.Handler(king).OnPointerDown(second);
  EXPECT_TRUE(t.Handler(king).isDragging);
  EXPECT_TRUE(t.game->isCardSelected);
}

TEST(CardTouchHandler, NoPressIsHonouredUnlessTheGameIsPlaying) {
  for (auto state : {GameScript::GameState::pausing, GameScript::GameState::gameover,
                     GameScript::GameState::gamewon}) {
    SCOPED_TRACE(int(state));
    TouchTable t;
    t.game->gameState = state;
    t.Tap(t.World(t.StockPos()));
    EXPECT_EQ(t.game->TopArrayCounter, -1);
    Card* king = t.CardInSlot(kKingSlot);
    t.Tap(t.WorldOf(king));
    EXPECT_FALSE(t.Slot(kKingSlot).IsEmpty);
    EXPECT_FALSE(t.Handler(king).isDragging);
    EXPECT_FALSE(t.game->isCardSelected);
  }
}

TEST(CardTouchHandler, AReleaseIsHandledEvenIfTheGamePausedWhileHeld) {
  TouchTable t;
  Card* two = t.CardInSlot(kTwoSlot);
  t.Press(t.WorldOf(two));
  t.game->gameState = GameScript::GameState::pausing;
  t.Release(t.WorldOf(two));
  EXPECT_FALSE(t.game->isCardSelected);
  EXPECT_EQ(t.game->selectedCard1, two);
}

TEST(CardTouchHandler, TheHeldCardIsLiftedInFrontAndStaysInFrontAfterRelease) {
  TouchTable t;
  Card* two = t.CardInSlot(kTwoSlot);
  Node& node = two->GetNode();
  Node& shadow = two->_imageHolder->shadow->GetNode();
  t.Press(t.WorldOf(two));
  EXPECT_EQ(node.SiblingIndex(), node.Parent()->ChildCount() - 1);
  EXPECT_FLOAT_EQ(node.scale.x, 1.3f);
  EXPECT_EQ(shadow.LocalPosition(), (Vec3{10, -30, 0}));
  t.Release(t.WorldOf(two));
  EXPECT_FLOAT_EQ(node.scale.x, 1);
  EXPECT_EQ(shadow.LocalPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(node.SiblingIndex(), node.Parent()->ChildCount() - 1);

  t.Handler(two).liftWhileHeld = false;
  t.Press(t.WorldOf(two));
  EXPECT_FLOAT_EQ(node.scale.x, 1);
  t.Release(t.WorldOf(two));
}

// The waste's cards as the rules order them (drawn order, the top last), and
// the same cards in the order they are painted, from back to front.
std::vector<Card*> WasteByTheRules(const TouchTable& t) {
  std::vector<Card*> waste;
  for (int p = 0; p <= t.game->TopArrayCounter; ++p) waste.push_back(t.CardAt(t.deck->closeDeckArray[size_t(p)]));
  return waste;
}

std::vector<Card*> PaintedWaste(const TouchTable& t) {
  std::vector<Card*> waste = WasteByTheRules(t);
  std::sort(waste.begin(), waste.end(),
            [](const Card* a, const Card* b) { return a->GetNode().SiblingIndex() < b->GetNode().SiblingIndex(); });
  return waste;
}

// After an undo puts a waste card back under the top, the waste shows its
// drawn order, and a press there takes the top by the rules; pairing that
// top takes exactly it out of the list.
TEST(CardTouchHandlerOnTheWaste, AfterAnUndoTheCardInFrontIsTheTopByTheRules) {
  struct Case {
    const char* name;
    int drawsBetween;  // after the first pair: to the end of the stock, the recycle, two draws
  };
  for (const Case& c : {Case{"no recycle", 0}, Case{"a recycle, then a redraw past the card", 21 + 1 + 2}}) {
    SCOPED_TRACE(c.name);
    TouchTable t;
    t.Draw(3);  // 9 5 A
    Card* ace = t.game->WasteTopCard();
    ASSERT_EQ(ace->cardValue, 1);
    t.game->MarkCard(ace);
    t.game->MarkCard(t.CardInSlot(kQueenSlot));
    t.Run(2);
    t.Draw(c.drawsBetween);
    t.Run(0.3);
    Card* five = t.game->WasteTopCard();
    ASSERT_EQ(five->cardValue, 5);
    t.Tap(t.WorldOf(five));  // selects the five and brings it to the front
    ASSERT_EQ(t.game->selectedCard1, five);
    t.Draw(1);  // the queen
    t.Run(0.3);
    t.game->UndoListener();  // the ace comes back under the queen
    t.Frames(1);
    ASSERT_EQ(t.game->WasteTopCard()->cardValue, 12);
    EXPECT_EQ(PaintedWaste(t), WasteByTheRules(t));

    t.game->MarkCard(t.game->WasteTopCard());
    t.game->MarkCard(t.CardInSlot(kAceSlot));
    t.Run(2);
    ASSERT_EQ(t.game->WasteTopCard(), ace);
    EXPECT_EQ(PaintedWaste(t), WasteByTheRules(t));
    t.Tap(t.WorldOf(ace));
    EXPECT_EQ(t.game->selectedCard1, ace);

    const std::vector<int> before = t.deck->closeDeckArray;
    t.game->MarkCard(t.CardInSlot(kQueenSlot));  // the ace pairs with the queen put back
    t.Run(2);
    std::vector<int> expected = before;
    std::erase(expected, ace->sequence);
    EXPECT_EQ(t.deck->closeDeckArray, expected);
    EXPECT_EQ(t.game->WasteTopCard(), five);
  }
}

// A card under the top answers neither a press nor a drag, even when it is
// the one in front: the old top while a drawn card is still on its way.
TEST(CardTouchHandlerOnTheWaste, APressJustAfterADrawPlaysNothing) {
  TouchTable t;
  t.Tap(t.World(t.StockPos()));
  t.Run(0.5);
  Card* nine = t.game->WasteTopCard();
  const Vec2 waste = t.WorldOf(nine);
  t.Tap(t.World(t.StockPos()));  // the five sets off for the waste
  Card* five = t.game->WasteTopCard();
  ASSERT_NE(TableFixture::PosOf(five), t.WastePos()) << "still flying";
  t.Press(waste);
  EXPECT_FALSE(t.Handler(nine).isDragging);
  EXPECT_FALSE(t.game->isCardSelected);
  t.Move(waste + Vec2{30, 30});
  t.Release(waste + Vec2{30, 30});
  EXPECT_EQ(t.game->selectedCard1, nullptr);
  EXPECT_EQ(t.game->lastSelected, nullptr);
  EXPECT_EQ(TableFixture::PosOf(nine), t.WastePos());

  t.Run(0.2);
  t.Tap(waste);
  EXPECT_EQ(t.game->selectedCard1, five);
}

TEST(CardAppearanceOnTable, AChoiceOfFaceSetReachesAllCardsFaceDownOnesOnTheirTurn) {
  TouchTable t;
  t.prefs.SetInt("CardFace", 1);
  t.master->SetCardsTheme(1);
  for (Card* card : t.deck->cardsList) {
    EXPECT_EQ(card->front->name, "face1/" + std::to_string(card->imageSeq));
    EXPECT_EQ(card->_imageHolder->overrideImage->picture, card->frontVisible ? card->front : card->back);
  }
  Card* next = t.StockTop();
  EXPECT_FALSE(next->frontVisible);
  t.Press(t.World(t.StockPos()));
  EXPECT_EQ(next->_imageHolder->overrideImage->picture->name, "face1/" + std::to_string(next->imageSeq));
}

}  // namespace
}  // namespace velmora::testing
