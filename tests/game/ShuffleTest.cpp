/*
 * Plays the shuffle button, the shuffle box and the gifts against a table built by TableFixture,
 * with no drawing or waiting. A test deals with StartGame, presses a listener directly, then moves
 * the fixture's clock with Run so the shuffle sequence can finish. What the press did is read back
 * from the 28 slots, the stock list, the counters and the stored preferences. A press takes effect
 * in two stages: the count and the game state change at once, the cards only as time runs. Checks
 * placed before Run therefore look at the first stage and those after it at the second.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/TableFixture.h"

namespace velmora::testing {
namespace {

// The index is the slot and -1 marks an empty one, so two snapshots can be compared for both the
// cards and the gaps.
std::vector<int> HeldCards(const TableFixture& t) {
  std::vector<int> held;
  for (int s = 0; s < 28; ++s) held.push_back(t.Slot(s).IsEmpty ? -1 : t.Slot(s).CardHolded);
  return held;
}

// Taps free cards with automatic moves until one removal happens.
bool RemoveSomething(TableFixture& t) {
  // The preference stays set after the return, so later taps on this table are automatic moves
  // too.
  t.P().Set(Key::AutoMove, 1);
  const int before = t.game->totalMoves;
  for (int s = 0; s < 28 && t.game->totalMoves == before; ++s) {
    Card* card = t.CardInSlot(s);
    // The emptiness test comes first, so the card pointer is only dereferenced for a slot that
    // holds a card.
    if (!t.Slot(s).IsEmpty && t.game->IsFree(*card)) t.game->CheckPossibilityOfTap(card);
  }
  return t.game->totalMoves > before;
}

TEST(Shuffle, DealsTheRemainingPyramidCardsAnewOverTheSameSlots) {
  TableFixture t;
  t.StartGame(0);
  // One king goes alone and one pair adds to 13, which leaves gaps at slots 21 to 23 and two
  // removals in the undo history.
  t.game->MarkCard(t.CardInSlot(21));  // K
  t.game->MarkCard(t.CardInSlot(23));  // A
  t.game->MarkCard(t.CardInSlot(22));  // + Q
  t.Draw(3);
  t.Run(2.0);
  const std::vector<int> before = HeldCards(t);
  const std::vector<int> stockList = t.deck->closeDeckArray;
  const int score = t.game->score, moves = t.game->totalMoves;

  t.game->ShuffleBtnListener();
  // Read before any frame has run: the press itself leaves play, and the shuffle's end returns to
  // it (last check below).
  EXPECT_EQ(t.game->gameState, GameScript::GameState::pausing);
  EXPECT_EQ(t.P().Get(Key::ShuffleCount), 2) << "an absent count is taken as 3";
  t.Run(0.5);

  const std::vector<int> after = HeldCards(t);
  // Three checks work together: the order differs, the same slots are empty, and the same cards
  // are present.
  EXPECT_NE(after, before);
  for (int s = 0; s < 28; ++s) EXPECT_EQ(after[size_t(s)] < 0, before[size_t(s)] < 0) << s;
  // Sorting drops the order but keeps the -1 entries, so equality means that no card was lost,
  // doubled or exchanged with the stock.
  std::vector<int> a = after, b = before;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b);
  for (int s = 0; s < 28; ++s) {
    if (t.Slot(s).IsEmpty) continue;
    const Card* card = t.CardInSlot(s);
    // The slot's record of its card and the card's record of its slot must both follow the move.
    EXPECT_EQ(card->ownerDeckIndex, s);
    EXPECT_EQ(TableFixture::PosOf(card), t.SlotPos(s));
  }
  EXPECT_GT(t.CardInSlot(27)->GetNode().SiblingIndex(), t.CardInSlot(0)->GetNode().SiblingIndex())
      << "lower rows are drawn over upper ones";
  EXPECT_EQ(t.deck->closeDeckArray, stockList);
  // Three draws leave the counter at 2, since it is the index of the waste's top card and starts
  // from -1.
  EXPECT_EQ(t.game->TopArrayCounter, 2);
  EXPECT_EQ(t.game->score, score);
  EXPECT_EQ(t.game->totalMoves, moves);
  // Two removals came before, yet one entry is left. That is the starting entry, which also
  // remains once an undo has used up the only removal.
  EXPECT_EQ(t.game->undoData.size(), 1u);
  EXPECT_EQ(t.game->gameState, GameScript::GameState::playing);
}

TEST(Shuffle, WithOnlyTheApexLeftItComesBackToTheApex) {
  TableFixture t;
  t.StartGame(0);
  t.EmptySlots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27});
  t.game->ShuffleBtnListener();
  t.Run(0.5);
  // One card over one free slot has a single possible order, so the result does not depend on the
  // random stream.
  EXPECT_EQ(t.Slot(0).CardHolded, 0);
  EXPECT_EQ(TableFixture::PosOf(t.CardAt(0)), t.SlotPos(0));
}

TEST(Shuffle, ASecondPressDuringTheShuffleOnlyClicks) {
  TableFixture t;
  t.StartGame(0);
  t.game->ShuffleBtnListener();
  // No frame runs between the presses, so the second one meets the pausing state.
  t.game->ShuffleBtnListener();
  EXPECT_EQ(t.Sounds(), (std::vector<std::string>{"click", "click"}));
  // Two clicks but one shuffle spent: the absent count goes from 3 to 2, not to 1.
  EXPECT_EQ(t.P().Get(Key::ShuffleCount), 2);
  EXPECT_EQ(t.engine->Sequences().CountTag("Redistribute"), 1);
}

TEST(Shuffle, IsRefusedWithNoShufflesLeftOrOutsidePlay) {
  struct Case {
    int count;
    GameScript::GameState state;
  };
  // The first two rows fail on the count, the last on the state although two shuffles are left.
  // The negative count must come back as -2, not raised to 0.
  for (const Case& c : {Case{0, GameScript::GameState::playing}, Case{-2, GameScript::GameState::playing},
                        Case{2, GameScript::GameState::gamewon}}) {
    TableFixture t;
    t.StartGame(0);
    t.P().Set(Key::ShuffleCount, c.count);
    t.game->gameState = c.state;
    const std::vector<int> before = HeldCards(t);
    t.game->ShuffleBtnListener();
    t.Run(0.5);
    EXPECT_EQ(t.Sounds(), std::vector<std::string>{"click"});
    EXPECT_EQ(t.P().Get(Key::ShuffleCount), c.count);
    EXPECT_EQ(HeldCards(t), before);
  }
}

TEST(Shuffle, UndoCannotReachBackPastIt) {
  TableFixture t;
  t.StartGame(3);
  t.game->ShuffleBtnListener();
  t.Run(0.5);
  const std::vector<int> shuffled = HeldCards(t);
  t.game->UndoListener();
  EXPECT_EQ(t.game->totalMoves, 0) << "nothing to undo right after a shuffle";
  // An assertion, because without a removal the undo below would have nothing to restore and the
  // comparison would prove nothing.
  ASSERT_TRUE(RemoveSomething(t));
  t.Run(0.5);
  t.game->UndoListener();
  t.Frames(1);
  // The undo leads back to the shuffled layout, not to the one dealt before it.
  EXPECT_EQ(HeldCards(t), shuffled);
  for (int s = 0; s < 28; ++s) EXPECT_EQ(TableFixture::PosOf(t.CardInSlot(s)), t.SlotPos(s)) << s;
}

TEST(ShuffleBox, ShowsTheShuffleButtonTheGiftButtonOrNeither) {
  struct Case {
    int shuffles, gifts;  // -1: absent
    bool shuffleShown, giftShown;
    const char* label;
  };
  const Case cases[] = {
      {-1, -1, true, false, "3"}, {2, 0, true, false, "2"}, {0, 2, false, true, "2"},
      {0, 0, false, false, ""},   {-5, 1, false, true, "1"},
  };
  for (const Case& c : cases) {
    TableFixture t;
    // The key is left absent instead of storing -1, since an absent count means 3 while a negative
    // one means none, as the -5 row shows.
    if (c.shuffles != -1) t.P().Set(Key::ShuffleCount, c.shuffles);
    if (c.gifts != -1) t.P().Set(Key::PresentCount, c.gifts);
    t.StartGame(0);
    t.game->AlignShuffleBox();
    EXPECT_EQ(t.game->ShuffleBtn->ActiveSelf(), c.shuffleShown) << c.shuffles << "/" << c.gifts;
    EXPECT_EQ(t.game->GiftBtn->ActiveSelf(), c.giftShown) << c.shuffles << "/" << c.gifts;
    // The label sits two levels below the button. It shows that button's own count: with 0
    // shuffles and 2 gifts, the gift button reads "2".
    Node* shown = c.shuffleShown ? t.game->ShuffleBtn : c.giftShown ? t.game->GiftBtn : nullptr;
    if (shown) {
      EXPECT_EQ(shown->Child(0)->Child(0)->GetComponent<Text>()->text, c.label);
    }
  }
}

TEST(Gifts, AGiftIsSpentOnlyInPlayWithGiftsLeft) {
  struct Case {
    int gifts;
    GameScript::GameState state;
    int after;
    bool clicks;
  };
  // A refused gift is silent, unlike a refused shuffle, which still clicks.
  const Case cases[] = {{2, GameScript::GameState::playing, 1, true},
                        {0, GameScript::GameState::playing, 0, false},
                        {2, GameScript::GameState::pausing, 2, false}};
  for (const Case& c : cases) {
    TableFixture t;
    t.StartGame(0);
    t.P().Set(Key::PresentCount, c.gifts);
    t.game->gameState = c.state;
    t.game->GiftBtnListener();
    EXPECT_EQ(t.P().Get(Key::PresentCount), c.after);
    EXPECT_EQ(t.Sounds().size(), c.clicks ? 1u : 0u);
  }
}

TEST(Gifts, ThreeShufflesAreSetNotAdded) {
  // Adding would give 4 from 1 and 6 from 3; only setting gives 3 from each start.
  for (int before : {0, 1, 3}) {
    TableFixture t;
    t.StartGame(0);
    t.P().Set(Key::ShuffleCount, before);
    t.game->Gift3Shuffles();
    EXPECT_EQ(t.P().Get(Key::ShuffleCount), 3);
    // The stored count and the game's own copy must change together.
    EXPECT_EQ(t.game->shuffleCount, 3);
  }
}

}  // namespace
}  // namespace velmora::testing
