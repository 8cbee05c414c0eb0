/*
 * Tests the deal from the choice of a card order to a table ready for play. The first tests call
 * RandomnessScript alone; the later ones boot a TableFixture, let the deal run and read the cards,
 * the deck lists and the game state. The stored TotalPlayed counter links the two halves, since it
 * decides between a fixed deal and a shuffle. Stored values are therefore set before Boot or
 * StartGame, and a booted table is given about 2.5 seconds before it is expected to be playable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "game/CardsCreationScript.h"
#include "game/RandomnessScript.h"
#include "tests/support/TableFixture.h"

namespace velmora::testing {
namespace {

// Takes the list by value, so sorting leaves the caller's deal in order. A list of the wrong
// length fails too, because vector equality compares sizes as well.
bool IsPermutationOf52(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  std::vector<int> all(52);
  std::iota(all.begin(), all.end(), 0);
  return v == all;
}

TEST(SpreadEqualValues, FourPassesOnTheUnshuffledListGiveTheKnownOrder) {
  std::vector<int> list;
  // Builds 0, 13, 26, 39, 1, 14 and so on. A card's value follows from its index modulo 13, so the
  // four equal values start side by side and the routine has the most to spread.
  for (int v = 0; v < 13; ++v)
    for (int s = 0; s < 4; ++s) list.push_back(v + 13 * s);
  RandomnessScript::SpreadEqualValues(list);
  // The whole order is pinned, so a change in the number of passes or in how a pass moves cards
  // shows here.
  const std::vector<int> expected = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 26, 40, 28, 44, 17, 16, 32,
                                     33, 34, 22, 36, 39, 14, 13, 23, 41, 31, 49, 27, 15, 30, 11, 24, 19, 18,
                                     47, 21, 45, 43, 20, 29, 46, 37, 35, 42, 50, 48, 12, 25, 38, 51};
  EXPECT_EQ(list, expected);
}

TEST(PredefinedDeals, ArgumentZeroIsDealZeroAndEveryOtherIsDealOne) {
  const std::vector<int> deal0 = RandomnessScript::GetPreDef(0);
  const std::vector<int> deal1 = RandomnessScript::GetPreDef(1);
  ASSERT_TRUE(IsPermutationOf52(deal0));
  ASSERT_TRUE(IsPermutationOf52(deal1));
  // Apex and second row of each deal, and the last stock card.
  EXPECT_EQ((std::vector<int>{deal0[0], deal0[1], deal0[2], deal0[51]}), (std::vector<int>{12, 28, 48, 39}));
  EXPECT_EQ((std::vector<int>{deal1[0], deal1[1], deal1[2], deal1[51]}), (std::vector<int>{4, 46, 21, 38}));
  for (int other : {2, -1, 7}) EXPECT_EQ(RandomnessScript::GetPreDef(other), deal1) << other;
}

TEST(GetNot3, AlwaysReturnsAPermutation) {
  for (uint64_t seed : {1u, 2u, 99u, 12345u, 777777u}) {
    TableFixture t(seed);
    t.Boot();
    auto* random = t.master->_randomManager;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(IsPermutationOf52(random->GetNot3())) << "seed " << seed;
  }
}

TEST(GetPyramidSequence, FollowsTheGamesPlayedCounter) {
  struct Case {
    int totalPlayed;
    int predef;  // -1: a random deal
  };
  // Only 1 and 2 pick fixed deals, the counter being one ahead of the deal's number. Zero,
  // negative and larger counts all shuffle.
  const Case cases[] = {{1, 0}, {2, 1}, {0, -1}, {3, -1}, {40, -1}, {-4, -1}};
  TableFixture t;
  t.Boot();
  for (const Case& c : cases) {
    t.P().Set(Key::TotalPlayed, c.totalPlayed);
    const std::vector<int> deal = t.master->_randomManager->GetPyramidSequence();
    EXPECT_TRUE(IsPermutationOf52(deal));
    if (c.predef >= 0) {
      EXPECT_EQ(deal, RandomnessScript::GetPreDef(c.predef)) << c.totalPlayed;
    } else {
      EXPECT_NE(deal, RandomnessScript::GetPreDef(0)) << c.totalPlayed;
      EXPECT_NE(deal, RandomnessScript::GetPreDef(1)) << c.totalPlayed;
    }
  }
}

TEST(Deal, EveryNewGameCountsItselfBeforeChoosingTheDeal) {
  struct Case {
    bool presetCounter;
    int before;
    int predef;  // the deal expected; -1 random
  };
  // Fresh install: deal 0; after the statistics reset (1 stored): deal 1.
  const Case cases[] = {{false, 0, 0}, {true, 1, 1}, {true, 2, -1}};
  // With 1 stored, the new game makes it 2, and 2 selects deal 1. Choosing before counting would
  // give deal 0 here.
  for (const Case& c : cases) {
    TableFixture t;
    if (c.presetCounter) t.P().Set(Key::TotalPlayed, c.before);
    // A stored 0 marks the how-to as already shown, so it does not open over this game.
    t.P().Set(Key::FirstTime, 0);
    t.Boot();
    t.Run(2.5);
    EXPECT_EQ(t.P().Get(Key::TotalPlayed), c.before + 1);
    std::vector<int> dealt;
    for (Card* card : t.deck->cardsList) dealt.push_back(card->imageSeq);
    if (c.predef >= 0)
      EXPECT_EQ(dealt, RandomnessScript::GetPreDef(c.predef));
    else
      EXPECT_TRUE(IsPermutationOf52(dealt));
  }
}

TEST(Deal, LaysOutThePyramidAndTheStock) {
  TableFixture t;
  t.StartGame(0);
  ASSERT_EQ(t.deck->cardsList.size(), 52u);
  std::vector<int> pyramid(28), stock(24);
  std::iota(pyramid.begin(), pyramid.end(), 0);
  std::iota(stock.begin(), stock.end(), 28);
  EXPECT_EQ(t.deck->topDeckArray, pyramid);
  EXPECT_EQ(t.deck->closeDeckArray, stock);
  std::vector<int> made(52);
  std::iota(made.begin(), made.end(), 0);
  EXPECT_EQ(t.deck->dealerDeckArray, made);
  EXPECT_EQ(t.game->TopArrayCounter, -1);
  const auto deal = RandomnessScript::GetPreDef(0);
  for (int p = 0; p < 52; ++p) {
    const Card* card = t.CardAt(p);
    EXPECT_EQ(card->sequence, p);
    EXPECT_EQ(card->imageSeq, deal[size_t(p)]);
    EXPECT_EQ(card->GetNode().Name(), "PlayCard " + std::to_string(p));
    const bool inPyramid = p < 28;
    // A pyramid card's owner is its own slot number, while the stock cards share one marker; the
    // check for free cards relies on this difference.
    EXPECT_EQ(card->ownerDeckIndex, inPyramid ? p : kOwnerStock) << p;
    EXPECT_EQ(card->frontVisible, inPyramid) << p;
    EXPECT_EQ(card->_imageHolder->overrideImage->picture, inPyramid ? card->front : card->back) << p;
    EXPECT_EQ(TableFixture::PosOf(card), inPyramid ? t.SlotPos(p) : t.StockPos()) << p;
    if (inPyramid) {
      EXPECT_EQ(t.Slot(p).CardHolded, p);
      EXPECT_FALSE(t.Slot(p).IsEmpty);
    }
  }
  EXPECT_EQ(t.CardAt(0)->front->name, "face0/12");
  EXPECT_EQ(t.CardAt(40)->back->name, "back/0");
  EXPECT_EQ(t.game->gameState, GameScript::GameState::playing);
  EXPECT_TRUE(t.game->canPressBtns);
  // The deal itself leaves one entry, so a count of 1 does not mean that a move was made.
  EXPECT_EQ(t.game->undoData.size(), 1u);
}

TEST(Deal, TheStoredFaceSetAndBackChooseThePictures) {
  TableFixture t;
  t.P().Set(Key::CardFace, 3);
  t.P().Set(Key::CardBack, 1);
  t.StartGame(0);
  EXPECT_EQ(t.CardAt(0)->_imageHolder->overrideImage->picture->name, "face3/12");
  EXPECT_EQ(t.CardAt(30)->_imageHolder->overrideImage->picture->name, "back/1");
  t.P().Set(Key::CardFace, 1);
  t.master->SetCardsTheme(1);
  EXPECT_EQ(t.CardAt(0)->_imageHolder->overrideImage->picture->name, "face1/12");
  EXPECT_EQ(t.CardAt(30)->_imageHolder->overrideImage->picture->name, "back/1");
}

TEST(Deal, DuringTheDealTheTableIgnoresThePlayer) {
  TableFixture t;
  t.P().Set(Key::FirstTime, 0);
  t.Boot();
  t.Run(1.0);
  // Confirms that the deal is still running after one second; without this the refusals below
  // would prove nothing.
  ASSERT_EQ(t.game->gameState, GameScript::GameState::pausing);
  t.game->OpenOneTopCard();
  t.game->ShuffleBtnListener();
  t.game->UndoListener();
  t.game->BottomBtnListener(1);
  EXPECT_EQ(t.game->TopArrayCounter, -1);
  EXPECT_EQ(t.game->totalMoves, 0);
  EXPECT_EQ(t.P().Get(Key::ShuffleCount), 3);
  t.Run(1.5);
  EXPECT_FALSE(t.scene->ConfirmPanel->ActiveSelf());
}

TEST(Deal, FirstGameEverOpensTheHowToAndHoldsTheClock) {
  TableFixture t;
  t.Boot();
  t.Run(2.5);
  EXPECT_TRUE(t.scene->HowToPanel->ActiveSelf());
  EXPECT_EQ(t.P().Get(Key::FirstTime), 0);
  EXPECT_EQ(t.game->gameState, GameScript::GameState::playing);
  EXPECT_TRUE(t.game->canPressBtns);
  EXPECT_EQ(t.game->undoData.size(), 1u);
  t.Run(3);
  EXPECT_EQ(t.game->timeTxt->text, "Time: 00:00");
  t.back->BtnListener(4);  // the how-to's done button
  // The extra 0.05 puts the second tick inside the run instead of on its very end.
  t.Run(2.05);
  EXPECT_EQ(t.game->timeTxt->text, "Time: 00:02");
}

TEST(Deal, ANewGameThrowsTheOldCardsAway) {
  TableFixture t;
  t.StartGame(0);
  Card* old = t.CardAt(0);
  t.game->WinListener();
  // Read before any further frame runs: the old card's node is marked destroyed within the call,
  // not at a later frame.
  EXPECT_TRUE(old->GetNode().IsDestroyed());
  EXPECT_TRUE(t.deck->cardsList.empty());
  EXPECT_TRUE(t.deck->closeDeckArray.empty());
  t.Run(2.5);
  EXPECT_EQ(t.deck->cardsList.size(), 52u);
  EXPECT_EQ(t.deck->closeDeckArray.size(), 24u);
  // StartGame(0) was game 1, so this is game 2, and the counter leads to the other fixed deal.
  EXPECT_EQ(t.P().Get(Key::TotalPlayed), 2);
  EXPECT_EQ(t.CardAt(0)->imageSeq, 4);  // predefined deal 1
}

}  // namespace
}  // namespace velmora::testing
