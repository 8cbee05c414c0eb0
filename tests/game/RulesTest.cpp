/*
 * Checks the table's rules one at a time: what a card's index means, when a card is free, and how
 * the score, the run's counters, the clock text and the total play time change. Some tests start a
 * game and overwrite card, slot or score fields to reach a state directly; others only boot. The
 * play-time tests share one pattern: they set the stored GlobalTime or leave it out, advance the
 * engine, then compare the count and the number of flushes with the time passed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "tests/support/TableFixture.h"

namespace velmora::testing {
namespace {

TEST(CardData, IndexGivesValueSuitAndName) {
  struct Case {
    int index, seq, value, suit;
  };
  // Value is index % 13 + 1 and suit is index / 13: 38 gives 12 + 1 = 13 and suit 2. The sequence
  // plays no part in either.
  const Case cases[] = {{0, 3, 1, 0}, {12, 0, 13, 0}, {13, 51, 1, 1}, {38, 7, 13, 2}, {51, 28, 13, 3}};
  TableFixture t;
  t.Boot();
  Node& n = t.engine->Root().AddChild("x");
  Card& card = n.AddComponent<Card>();
  EXPECT_EQ(card.ownerDeckIndex, kOwnerStock);
  for (const Case& c : cases) {
    // Set to true first, so the false values below prove that SetData clears them on a reused
    // card.
    card.frontVisible = true;
    card.isPlaced = true;
    card.SetData(c.index, c.seq);
    EXPECT_EQ(card.cardValue, c.value) << c.index;
    EXPECT_EQ(card.cardSuite, c.suit) << c.index;
    EXPECT_EQ(card.imageSeq, c.index);
    EXPECT_EQ(card.sequence, c.seq);
    EXPECT_EQ(card.ownerDeckIndex, c.seq);
    EXPECT_FALSE(card.frontVisible);
    EXPECT_FALSE(card.isPlaced);
    EXPECT_EQ(n.Name(), "PlayCard " + std::to_string(c.seq));
  }
}

TEST(CardCanParticipate, APyramidCardIsFreeOnlyWhenBothCoveringSlotsAreEmpty) {
  struct Case {
    int owner;
    std::vector<int> emptied;
    bool free;
  };
  const Case cases[] = {
      {0, {}, false},         {0, {1}, false},  {0, {1, 2}, true},   {4, {7}, false}, {4, {8}, false},
      {4, {7, 8}, true},      {20, {26}, false}, {20, {26, 27}, true}, {21, {}, true},  {27, {}, true},
      {kOwnerStock, {}, true}, {kOwnerWaste, {}, true},
  };
  TableFixture t;
  t.StartGame(0);
  // One card takes each owner in turn, because the check goes by ownerDeckIndex and the slots, not
  // by the card's position in the deal. The slots are refilled for each case, so nothing emptied
  // earlier carries over.
  for (const Case& c : cases) {
    for (int s = 0; s < 28; ++s) t.Slot(s).IsEmpty = false;
    for (int s : c.emptied) t.Slot(s).IsEmpty = true;
    Card* card = t.CardAt(0);
    card->ownerDeckIndex = c.owner;
    EXPECT_EQ(t.master->CardCanParticipate(*card), c.free) << "owner " << c.owner;
  }
}

TEST(BlockerTable, EachSlotIsCoveredByTheTwoBelowIt) {
  TableFixture t;
  t.Boot();
  t.Frames(1);
  ASSERT_EQ(t.master->cardsBlocker.size(), 28u);
  // In row r, counted from 0, slot s is covered by s + r + 1 and s + r + 2. Slot 14 ends row 4, so
  // 19 and 20 cover it. The last row, 21 to 27, has nothing below it.
  EXPECT_EQ(t.master->cardsBlocker[0], (std::vector<int>{1, 2}));
  EXPECT_EQ(t.master->cardsBlocker[5], (std::vector<int>{8, 9}));
  EXPECT_EQ(t.master->cardsBlocker[14], (std::vector<int>{19, 20}));
  EXPECT_EQ(t.master->cardsBlocker[20], (std::vector<int>{26, 27}));
  for (int s = 21; s < 28; ++s) EXPECT_TRUE(t.master->cardsBlocker[size_t(s)].empty()) << s;
}

TEST(GetShuffledList, ShufflesInPlaceAndLeavesShortListsAlone) {
  TableFixture t;
  t.Boot();
  std::vector<int> empty;
  EXPECT_EQ(&t.master->GetShuffledList(empty), &empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one{42};
  t.master->GetShuffledList(one);
  EXPECT_EQ(one, std::vector<int>{42});
  std::vector<int> many(30);
  for (int i = 0; i < 30; ++i) many[size_t(i)] = i;
  const std::vector<int> before = many;
  t.master->GetShuffledList(many);
  EXPECT_NE(many, before);
  EXPECT_TRUE(std::is_permutation(many.begin(), many.end(), before.begin()));
}

TEST(Singletons, ASecondInstanceRemovesItselfAndTheFirstStays) {
  TableFixture t;
  t.Boot();
  Node& extraMaster = t.engine->Root().AddChild("ExtraMaster");
  extraMaster.AddComponent<MasterScript>();
  Node& extraGame = t.engine->Root().AddChild("ExtraGame");
  extraGame.AddComponent<GameScript>();
  EXPECT_EQ(MasterScript::Instance, t.master);
  EXPECT_EQ(GameScript::Instance, t.game);
  EXPECT_TRUE(extraMaster.IsDestroyed());
  EXPECT_TRUE(extraGame.IsDestroyed());
  // The extras are gone a frame later, and their removal must not clear Instance, which belongs to
  // the first objects.
  t.Frames(1);
  EXPECT_EQ(MasterScript::Instance, t.master);
  EXPECT_EQ(GameScript::Instance, t.game);
}

TEST(SetTime, WritesMinutesAndSecondsWithTwoDigitsAtLeast) {
  struct Case {
    int t;
    const char* text;
  };
  // Minutes do not roll over into hours, so 3600 is 60:00. The sign is written once, in front.
  // INT32_MIN has no positive int counterpart, so its digits cannot come from a plain int
  // negation: 2147483648 seconds are 35791394 minutes and 8 seconds.
  const Case cases[] = {{0, "00:00"},   {9, "00:09"},   {75, "01:15"},    {600, "10:00"},
                        {3599, "59:59"}, {3600, "60:00"}, {6000, "100:00"},
                        {-5, "-00:05"},  {-75, "-01:15"}, {INT32_MAX, "35791394:07"}, {INT32_MIN, "-35791394:08"}};
  for (const Case& c : cases) EXPECT_EQ(GameScript::SetTime(c.t), c.text) << c.t;
}

TEST(UpdateScore, AddsAndNeverFallsBelowZero) {
  struct Case {
    int start, delta, result;
  };
  const Case cases[] = {{0, 100, 100}, {150, -100, 50}, {60, -100, 0}, {0, -50, 0}, {700, -1000, 0}};
  TableFixture t;
  t.StartGame(0);
  for (const Case& c : cases) {
    t.game->score = c.start;
    t.game->UpdateScore(c.delta);
    EXPECT_EQ(t.game->score, c.result);
    EXPECT_EQ(t.game->scoreTxt->text, "Score: " + std::to_string(c.result));
  }
}

TEST(ResetTopTxtVals, StartsANewRunInTheStoreAndTheTexts) {
  TableFixture t;
  t.StartGame(0);
  // The stored values are moved away from those of a new run, so each expectation fails unless the
  // reset writes its key.
  t.P().Set(Key::CurrLevel, 5);
  t.P().Set(Key::CurrScore, 900);
  t.P().Set(Key::ShuffleCount, 0);
  t.P().Set(Key::PresentCount, 1);
  t.game->UpdateScore(300);
  t.game->UpdateMoves();
  t.game->ResetTopTxtVals();
  EXPECT_EQ(t.P().Get(Key::CurrLevel), 1);
  EXPECT_EQ(t.P().Get(Key::CurrScore), 0);
  EXPECT_EQ(t.P().Get(Key::ShuffleCount), 3);
  EXPECT_EQ(t.P().Get(Key::PresentCount), 3);
  EXPECT_EQ(t.game->timeTxt->text, "Time: 00:00");
  EXPECT_EQ(t.game->scoreTxt->text, "Score: 0");
  EXPECT_EQ(t.game->movesTxt->text, "Moves: 0");
}

TEST(GlobalTime, APauseBeforeTheFirstTickStoresTheCounter) {
  TableFixture t;
  t.Boot();
  ASSERT_FALSE(t.P().Has(Key::GlobalTime));
  t.engine->ApplicationPause(true);
  EXPECT_TRUE(t.P().Has(Key::GlobalTime));
  EXPECT_EQ(t.P().Get(Key::GlobalTime), 0);
  EXPECT_EQ(t.prefs.flushes, 1);
}

TEST(GlobalTime, CountsEverySecondOfAnIdleStretchAtTheNextFrame) {
  // A still window lets idle time pass without frames, waking only for the
  // game's own clock: the counter must not need a wake-up for each second.
  TableFixture t;
  t.P().Set(Key::GlobalTime, 40);
  t.Boot();
  t.Run(0.5);
  t.engine->PassIdleTime(2.6);
  EXPECT_EQ(t.P().Get(Key::GlobalTime), 40);  // nothing runs without a frame
  t.Frames(1);
  EXPECT_EQ(t.P().Get(Key::GlobalTime), 43);
  // About 3.1 seconds had passed at the previous check. The spare 0.1 is kept, so 0.9 more
  // completes the fourth second.
  t.Run(0.9);
  EXPECT_EQ(t.P().Get(Key::GlobalTime), 44);
}

TEST(GlobalTime, CountsEverySecondInMemoryAndWritesOnceAMinuteAndOnPause) {
  TableFixture t;
  t.P().Set(Key::GlobalTime, 40);
  t.Boot();
  t.prefs.writes.clear();
  t.Run(3.01);
  EXPECT_EQ(t.P().Get(Key::GlobalTime), 43);
  t.Run(56.0);  // 59 seconds in
  EXPECT_EQ(t.P().Get(Key::GlobalTime), 99);
  EXPECT_EQ(std::count(t.prefs.writes.begin(), t.prefs.writes.end(), "GlobalTime"), 0);
  EXPECT_EQ(t.prefs.flushes, 0);
  t.Run(1.0);
  EXPECT_EQ(t.prefs.flushes, 1);
  t.Run(30.0);
  t.engine->ApplicationPause(true);
  EXPECT_EQ(t.prefs.flushes, 2);
  t.engine->ApplicationPause(false);
  // The minute restarts at the pause.
  t.Run(59.0);
  // Had the minute run on through the pause, the 30 seconds before it would have brought a flush
  // about halfway through these 59.
  EXPECT_EQ(t.prefs.flushes, 2);
  t.Run(1.0);
  EXPECT_EQ(t.prefs.flushes, 3);
  EXPECT_EQ(std::count(t.prefs.writes.begin(), t.prefs.writes.end(), "GlobalTime"), 0);
}

}  // namespace
}  // namespace velmora::testing
