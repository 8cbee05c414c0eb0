// Where the pyramid, stock and waste placeholders and the table buttons stand,
// and which cards a re-layout brings along, on a dealt table.

#include <gtest/gtest.h>

#include "layout/BottomPlaceAlignmentScript.h"
#include "layout/TopPlaceAlignmentScript.h"
#include "tests/support/TableFixture.h"
#include "tests/table/PrintGeometry.h"

namespace velmora::testing {
namespace {

// Deals a table before each test body runs. The base class has built the scene by the time this
// constructor starts, so both scripts and the draw button can be taken from the master; then a
// game starts and runs for half a second.
struct LaidTable : TableFixture {
  Node* drawBtn = nullptr;
  BottomPlaceAlignmentScript* bottom = nullptr;
  TopPlaceAlignmentScript* top = nullptr;

  LaidTable() {
    bottom = master->_bottomPlaceHandle;
    top = master->_topPlaceHandle;
    drawBtn = bottom->DrawBtn;
    StartGame(0);
    Run(0.5);
  }
  // Stores the prefs first, since both scripts lay out by them, then aligns and runs one frame,
  // without which the places would still read as before. A k of 0 moves the placeholders alone; 1
  // also brings the cards along.
  void Layout(int orient, int leftHand, int k) {
    prefs.SetInt("Orient", orient);
    prefs.SetInt("LeftHand", leftHand);
    bottom->AlignPlaces(k);
    top->AlignPlaces(k);
    Frames(1);
  }
  std::vector<Vec3> CardPositions() const {
    std::vector<Vec3> out;
    for (const Card* c : deck->cardsList) out.push_back(PosOf(c));
    return out;
  }
};

// In landscape a left hand mirrors the stock, waste and buttons about x = 0 but shifts the
// pyramid: the apex goes from -180 to 180 and slot 14 from 20 to 380, both by 360. The draw button
// stands midway between stock and waste: (350 + 500) / 2 = 425.
TEST(PlaceAlignment, PlaceholdersAndButtonsForEachOrientationAndHand) {
  struct Case {
    int orient, leftHand;
    Vec3 apex, slot14, slot21, slot27, stock, waste, draw, shuffle, gift;
  };
  const Case cases[] = {
      {0, 0, {0, 390}, {200, 150}, {-300, 30}, {300, 30}, {-75, -160}, {75, -160}, {0, -310}, {0, -435}, {0, -445}},
      {0, 1, {0, 390}, {200, 150}, {-300, 30}, {300, 30}, {75, -160}, {-75, -160}, {0, -310}, {0, -435}, {0, -445}},
      {1, 0, {-180, 240}, {20, 0}, {-480, -120}, {120, -120}, {350, 100}, {500, 100}, {425, -50}, {425, -175},
       {425, -185}},
      {1, 1, {180, 240}, {380, 0}, {-120, -120}, {480, -120}, {-350, 100}, {-500, 100}, {-425, -50}, {-425, -175},
       {-425, -185}},
      // Any other stored values: landscape, and left-handed.
      {2, -3, {180, 240}, {380, 0}, {-120, -120}, {480, -120}, {-350, 100}, {-500, 100}, {-425, -50},
       {-425, -175}, {-425, -185}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Orient " << c.orient << " LeftHand " << c.leftHand);
    LaidTable t;
    t.Layout(c.orient, c.leftHand, 0);
    EXPECT_EQ(t.SlotPos(0), c.apex);
    EXPECT_EQ(t.SlotPos(14), c.slot14);
    EXPECT_EQ(t.SlotPos(21), c.slot21);
    EXPECT_EQ(t.SlotPos(27), c.slot27);
    EXPECT_EQ(t.StockPos(), c.stock);
    EXPECT_EQ(t.WastePos(), c.waste);
    EXPECT_EQ(t.drawBtn->LocalPosition(), c.draw);
    EXPECT_EQ(t.game->ShuffleBtn->LocalPosition(), c.shuffle);
    EXPECT_EQ(t.game->GiftBtn->LocalPosition(), c.gift);
    EXPECT_EQ(t.bottom->GetX(), c.draw.x);
    EXPECT_EQ(t.bottom->GetY(), c.stock.y);
  }
}

TEST(PlaceAlignment, RowsAreHalfACardOffsetAndSixtyUnitsApart) {
  LaidTable t;
  for (int orient : {0, 1}) {
    t.Layout(orient, 0, 0);
    for (int r = 1; r < 7; ++r) {
      // Row r starts after 1 + 2 + ... + r slots: row 3 at slot 6, with row 2 starting at slot 3.
      // Slot 6 lies 50 left of and 60 below slot 3.
      const int first = r * (r + 1) / 2;
      const int above = (r - 1) * r / 2;
      EXPECT_EQ(t.SlotPos(first), t.SlotPos(above) + (Vec3{-50, -60, 0})) << "row " << r;
      for (int j = 1; j <= r; ++j) EXPECT_EQ(t.SlotPos(first + j), t.SlotPos(first) + (Vec3{100.0f * float(j), 0, 0}));
    }
  }
}

TEST(PlaceAlignment, MovesLandAtTheNextUpdateNotInsideTheCall) {
  LaidTable t;
  t.prefs.SetInt("Orient", 1);
  t.top->AlignPlaces(1);
  t.bottom->AlignPlaces(1);
  EXPECT_EQ(t.SlotPos(0), (Vec3{0, 390, 0}));
  EXPECT_EQ(t.StockPos(), (Vec3{-75, -160, 0}));
  t.Frames(1);
  EXPECT_EQ(t.SlotPos(0), (Vec3{-180, 240, 0}));
  EXPECT_EQ(t.StockPos(), (Vec3{350, 100, 0}));
}

TEST(PlaceAlignment, AlignPlacesZeroMovesNoCard) {
  LaidTable t;
  t.Draw(2);
  t.Run(0.2);
  const auto before = t.CardPositions();
  t.Layout(1, 0, 0);
  // Gives a card move that the layout might have started time to show, which a comparison right
  // after it could miss.
  t.Run(0.1);
  EXPECT_EQ(t.CardPositions(), before);
  EXPECT_EQ(t.SlotPos(0), (Vec3{-180, 240, 0}));
}

// Stock and waste share closeDeckArray, split at TopArrayCounter. With 3 drawn the counter is 2,
// so entries 0 to 2 go to the waste and the rest to the stock; with none drawn it is -1 and the
// whole list goes to the stock.
TEST(PlaceAlignment, AlignPlacesOneSplitsTheStockListAtTheWasteTop) {
  for (int drawn : {0, 3}) {
    SCOPED_TRACE(drawn);
    LaidTable t;
    t.Draw(drawn);
    t.Run(0.2);
    ASSERT_EQ(t.game->TopArrayCounter, drawn - 1);
    t.Layout(1, 0, 1);
    const auto& list = t.deck->closeDeckArray;
    for (size_t i = 0; i < list.size(); ++i)
      EXPECT_EQ(TableFixture::PosOf(t.CardAt(list[i])), int(i) < drawn ? t.WastePos() : t.StockPos()) << i;
    for (int s = 0; s < 28; ++s) EXPECT_EQ(TableFixture::PosOf(t.CardInSlot(s)), t.SlotPos(s)) << s;
  }
}

TEST(PlaceAlignment, AlignPlacesOneDropsTheTwoTapSelection) {
  LaidTable t;
  Card* two = t.CardInSlot(24);
  t.game->MarkCard(two);
  ASSERT_EQ(t.game->selectedCard1, two);
  ASSERT_EQ(two->_imageHolder->glowImage->color.a, 1);
  // No frame runs between these calls and their checks: the selection and its glow are dropped
  // inside the call, and only for an argument of 1.
  t.bottom->AlignPlaces(0);
  EXPECT_EQ(t.game->selectedCard1, two);
  t.bottom->AlignPlaces(1);
  EXPECT_EQ(t.game->selectedCard1, nullptr);
  EXPECT_EQ(two->_imageHolder->glowImage->color.a, 0);
}

TEST(PlaceAlignment, RemovedCardsAreNotBroughtBack) {
  LaidTable t;
  // The second stock card is a 5 and slot 26 holds an 8.
  t.Draw(2);
  t.Run(0.2);
  Card* five = t.game->WasteTopCard();
  Card* eight = t.CardInSlot(26);
  ASSERT_EQ(five->cardValue + eight->cardValue, 13);
  ASSERT_EQ(t.game->CheckPossibilityOfFixed(five, eight), 1);
  t.Run(2.0);  // both have flown off the table
  const Vec3 fiveAt = TableFixture::PosOf(five);
  const Vec3 eightAt = TableFixture::PosOf(eight);
  t.Layout(1, 1, 1);
  t.Run(0.1);
  EXPECT_EQ(TableFixture::PosOf(five), fiveAt);
  EXPECT_EQ(TableFixture::PosOf(eight), eightAt);
  // With the 5 gone, the waste top is the card drawn before it, which does follow its placeholder.
  EXPECT_EQ(TableFixture::PosOf(t.game->WasteTopCard()), t.WastePos());
  EXPECT_EQ(TableFixture::PosOf(t.CardInSlot(27)), t.SlotPos(27));
}

TEST(PlaceAlignment, AWonGameMovesPlaceholdersAndStockButNoPyramidCard) {
  LaidTable t;
  t.Draw(1);
  t.Run(0.2);
  const Vec3 pyramidCard = TableFixture::PosOf(t.CardInSlot(21));
  // Set by hand without playing the pyramid out, so slot 21 still holds a card whose position can
  // be compared.
  t.game->gameState = GameScript::GameState::gamewon;
  t.Layout(1, 0, 1);
  EXPECT_EQ(t.SlotPos(21), (Vec3{-480, -120, 0}));
  EXPECT_EQ(TableFixture::PosOf(t.CardInSlot(21)), pyramidCard);
  EXPECT_EQ(TableFixture::PosOf(t.game->WasteTopCard()), t.WastePos());
  EXPECT_EQ(TableFixture::PosOf(t.CardAt(t.deck->closeDeckArray.back())), t.StockPos());
}

TEST(PlaceAlignment, TheReLayoutLeavesTheTableAloneWhileTheGamePanelIsHidden) {
  LaidTable t;
  t.gamePanel->SetActive(false);
  t.homePanel->SetActive(true);
  t.prefs.SetInt("Orient", 1);
  t.master->RealignChilds();
  // Moves land at the next update, so without this frame the checks would pass even if the realign
  // had moved the places.
  t.Frames(1);
  EXPECT_EQ(t.SlotPos(0), (Vec3{0, 390, 0}));
  EXPECT_EQ(t.StockPos(), (Vec3{-75, -160, 0}));
}

}  // namespace
}  // namespace velmora::testing
