/*
 * Checks the table rules of the pyramid game: which cards are free, which moves are legal, what a
 * move does to the score, list and waste, how row bonuses and undo settle, and which deal orders
 * are accepted. Position or FreshDeal builds a table, a test may then set its fields directly, and
 * the rule functions run on that value. In the list, indexes up to top are the waste and later
 * ones the stock, so a top of -1 means an empty waste. Tests share no tables, and most loops name
 * the failing case in their messages.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/rules/Deal.h"
#include "game/rules/Table.h"
#include "tests/rules/RulesFixture.h"

namespace velmora::rules::testing {
namespace {

// The expectation makes the deal itself. It is not fatal, so a refused order fails the test but
// still returns the table.
Table FreshDeal(int fixed) {
  Table t;
  EXPECT_TRUE(DealTable(FixedDeal(fixed), t));
  return t;
}

// With rows counted from 0, slot s in row r is covered by s + r + 1 and s + r + 2: slot 9 in row 3
// gives 13 and 14.
TEST(Blockers, EachSlotIsCoveredByTheTwoBelowIt) {
  struct Case {
    int slot;
    std::array<int, 2> covers;
  };
  const Case cases[] = {{0, {1, 2}}, {2, {4, 5}}, {5, {8, 9}}, {9, {13, 14}}, {14, {19, 20}}, {20, {26, 27}},
                        {21, {-1, -1}}, {27, {-1, -1}}};
  for (const Case& c : cases) EXPECT_EQ(BlockerTable()[size_t(c.slot)], c.covers) << c.slot;
  // Compares two yes/no answers per slot, so a missing blocker in an upper row fails just as a
  // blocker in the bottom row does.
  for (int s = 0; s < kPyramidSlots; ++s) EXPECT_EQ(RowOf(s) == kPyramidRows - 1, BlockerTable()[size_t(s)][0] < 0) << s;
}

TEST(FreeCards, APyramidCardIsFreeWhenBothCoveringSlotsAreEmpty) {
  struct Case {
    int slot;
    std::vector<int> emptied;
    bool free;
  };
  const Case cases[] = {
      {0, {}, false},       {0, {1}, false},       {0, {1, 2}, true},   {4, {7}, false},   {4, {8}, false},
      {4, {7, 8}, true},    {20, {26}, false},     {20, {26, 27}, true}, {21, {}, true},    {27, {}, true},
      {27, {27}, false},    {13, {18, 19}, true},  {13, {19, 20}, false},
  };
  for (const Case& c : cases) {
    Table t = FreshDeal(0);
    // Emptying slots by hand skips Apply, so cards may vanish from under others: slot 0 becomes
    // free with 1 and 2 gone while the rows below are still full.
    for (int s : c.emptied) t.slotEmpty[size_t(s)] = 1;
    EXPECT_EQ(SlotFree(t, c.slot), c.free) << "slot " << c.slot;
    EXPECT_EQ(PlaceFree(t, c.slot), c.free) << "slot " << c.slot;
  }
}

TEST(FreeCards, OnlyTheWasteTopCountsAmongTheStockAndWaste) {
  struct Case {
    int top;
    int wasteTop;  // the card at the waste's top, -1: none
  };
  // Position gives the two 8s different suits, so they are different cards and a waste top read
  // one index off is noticed.
  Table t = Position({{27, 5}}, {8, 8, 6});
  const Case cases[] = {{-1, -1}, {0, t.list[0]}, {1, t.list[1]}, {2, t.list[2]}};
  for (const Case& c : cases) {
    t.top = c.top;
    EXPECT_EQ(WasteTop(t), c.wasteTop) << c.top;
    EXPECT_EQ(PlaceFree(t, kPlaceWaste), c.wasteTop >= 0) << c.top;
    EXPECT_FALSE(PlaceFree(t, kPlaceStock));
  }
}

TEST(LegalMoves, KingsAlonePairsOfThirteenThenTheStock) {
  struct Case {
    const char* name;
    Table table;
    std::vector<Move> moves;
  };
  // In the first case slot 0 is covered by 1 and 2, so its ace cannot pair with the 12 and only
  // the king move remains. An empty list offers neither a draw nor a recycle.
  const Case cases[] = {
      {"a free king and a pair", Position({{0, 1}, {1, 13}, {2, 12}}, {}, -1), {{MoveKind::King, 1, -1}}},
      {"bottom pair", Position({{21, 6}, {22, 7}, {23, 7}}, {3}, -1),
       {{MoveKind::Pair, 21, 22}, {MoveKind::Pair, 21, 23}, {MoveKind::Draw}}},
      {"covered cards do not pair", Position({{15, 6}, {21, 7}}, {}, -1), {}},
      {"the waste top pairs", Position({{27, 4}}, {9, 9, 1}, 1), {{MoveKind::Pair, 27, kPlaceWaste}, {MoveKind::Draw}}},
      {"a card under the waste top does not", Position({{27, 4}}, {9, 1}, 1), {{MoveKind::Recycle}}},
      {"a waste king", Position({{27, 4}}, {13}, 0), {{MoveKind::King, kPlaceWaste, -1}, {MoveKind::Recycle}}},
      {"the stock used up: recycle", Position({{27, 4}}, {2, 3}, 1), {{MoveKind::Recycle}}},
      {"nothing left in the list", Position({{27, 4}}, {}, -1), {}},
  };
  for (const Case& c : cases) {
    // Compares whole vectors, so the order counts too: kings, then pairs, then the draw or
    // recycle.
    EXPECT_EQ(LegalMoves(c.table), c.moves) << c.name;
    for (const Move& m : c.moves) EXPECT_TRUE(IsLegal(c.table, m)) << c.name;
  }
}

TEST(LegalMoves, IllegalMovesLeaveTheTableAsItWas) {
  // The waste top is the 8 and the 4 is still in the stock, which is why a recycle is refused
  // here.
  const Table start = Position({{15, 6}, {21, 7}, {22, 5}}, {8, 4}, 0);
  const Move illegal[] = {
      {MoveKind::Pair, 15, 21},          // 15 is covered by 21 and 22
      {MoveKind::Pair, 21, 22},          // 7 + 5
      {MoveKind::King, 21, -1},          // not a king
      {MoveKind::Pair, 21, 21},          // one card twice
      {MoveKind::Pair, 22, kPlaceStock}, // the stock is face down
      {MoveKind::Recycle},               // the stock is not used up
      {MoveKind::Pair, 5, 22},           // an empty slot
  };
  for (const Move& m : illegal) {
    Table t = start;
    EXPECT_FALSE(IsLegal(t, m));
    EXPECT_FALSE(Apply(t, m));
    EXPECT_EQ(t, start);
  }
}

// Slot 25 keeps the bottom row from emptying (no row bonus in these cases).
TEST(Apply, ScoresMovesAndTheFloor) {
  struct Case {
    const char* name;
    Table table;
    int score;
    Move move;
    int scoreAfter, topAfter, listAfter;
  };
  // A removal adds 100, a draw is free and a recycle costs 100, so 40 points drop to 0 rather than
  // -60. Taking the waste's 9 at index 1 shortens the list to two and moves top back to 0.
  const Case cases[] = {
      {"pyramid pair", Position({{0, 3}, {21, 6}, {22, 7}, {25, 2}}, {}, -1), 50, {MoveKind::Pair, 21, 22}, 150, -1, 0},
      {"king", Position({{0, 3}, {21, 13}, {25, 2}}, {}, -1), 0, {MoveKind::King, 21, -1}, 100, -1, 0},
      {"pair with the waste", Position({{0, 3}, {21, 4}, {25, 2}}, {1, 9, 2}, 1), 0, {MoveKind::Pair, 21, kPlaceWaste}, 100, 0, 2},
      {"draw", Position({{0, 3}}, {1, 9}, 0), 70, {MoveKind::Draw}, 70, 1, 2},
      {"recycle", Position({{0, 3}}, {1, 9}, 1), 250, {MoveKind::Recycle}, 150, -1, 2},
      {"recycle floors at zero", Position({{0, 3}}, {1, 9}, 1), 40, {MoveKind::Recycle}, 0, -1, 2},
  };
  for (const Case& c : cases) {
    Table t = c.table;
    // Set after Position has run, so the expected numbers start from known values.
    t.score = c.score;
    t.moves = 4;
    ASSERT_TRUE(Apply(t, c.move)) << c.name;
    EXPECT_EQ(t.score, c.scoreAfter) << c.name;
    EXPECT_EQ(t.moves, 5) << c.name;
    EXPECT_EQ(t.top, c.topAfter) << c.name;
    EXPECT_EQ(int(t.list.size()), c.listAfter) << c.name;
  }
  EXPECT_EQ(ScoreAfter(0, -50), 0);
  // The limit is only 47 above the start, so a plain int sum would overflow; the score must stop
  // at the largest int.
  EXPECT_EQ(ScoreAfter(2147483600, 1000), 2147483647);
}

TEST(RowBonus, EmptyingARowGrantsItsBonusOnce) {
  // The bottom row: everything but 26 and 27 gone; the pair takes the last two.
  Table t = FreshDeal(0);
  // Row 6 still holds 26 and 27, so no bonus is due until the pair goes.
  for (int s = 21; s <= 25; ++s) t.slotEmpty[size_t(s)] = 1;
  // The overwritten cards may now occur twice in the table; only their values matter here, 6 + 7 =
  // 13.
  t.slotCard[26] = CardOf(6);
  t.slotCard[27] = CardOf(7);
  ASSERT_TRUE(Apply(t, {MoveKind::Pair, 26, 27}));
  EXPECT_EQ(t.score, kRemovalScore + kRowBonus[6]);
  EXPECT_EQ(t.rowCleared[6], 1);
  // Emptying row 5 as well adds only row 5's bonus.
  for (int s = 15; s <= 18; ++s) t.slotEmpty[size_t(s)] = 1;
  // Slots 19 and 20 are free because 25, 26 and 27 are already empty.
  t.slotCard[19] = CardOf(1);
  t.slotCard[20] = CardOf(12);
  ASSERT_TRUE(Apply(t, {MoveKind::Pair, 19, 20}));
  EXPECT_EQ(t.score, 2 * kRemovalScore + kRowBonus[6] + kRowBonus[5]);
  // Clearing slot 0, the last card, grants the top row's bonus and clears the pyramid.
  Table last = Position({{0, 13}});
  last.rowCleared.fill(1);
  last.rowCleared[0] = 0;
  ASSERT_TRUE(Apply(last, {MoveKind::King, 0, -1}));
  EXPECT_EQ(last.score, kRowBonus[0] + kRemovalScore);
  EXPECT_TRUE(PyramidCleared(last));
}

TEST(Undo, PutsBackTheLastRemovalOfEachKind) {
  struct Case {
    const char* name;
    Table table;
    std::vector<Move> moves;  // the last one or two removals are undone
  };
  const Case cases[] = {
      {"king", Position({{0, 3}, {21, 13}}, {}, -1), {{MoveKind::King, 21, -1}}},
      {"pyramid pair", Position({{0, 3}, {21, 6}, {22, 7}}, {}, -1), {{MoveKind::Pair, 21, 22}}},
      {"pair with the waste", Position({{0, 3}, {21, 4}}, {1, 9, 2}, 1), {{MoveKind::Pair, 21, kPlaceWaste}}},
      {"waste king", Position({{0, 3}}, {1, 13, 2}, 1), {{MoveKind::King, kPlaceWaste, -1}}},
  };
  // In the first three cases the removal also empties row 6. Its bonus is granted and then taken
  // back, so it does not appear in the expected score.
  for (const Case& c : cases) {
    Table t = c.table;
    t.score = 1000;
    for (const Move& m : c.moves) ASSERT_TRUE(Apply(t, m)) << c.name;
    ASSERT_TRUE(UndoRemoval(t)) << c.name;
    EXPECT_EQ(t.slotEmpty, c.table.slotEmpty) << c.name;
    EXPECT_EQ(t.list, c.table.list) << c.name;
    EXPECT_EQ(t.top, c.table.top) << c.name;
    // Undo does not restore the old score: the points for the removal stay and the undo cost is
    // taken off.
    EXPECT_EQ(t.score, 1000 + kRemovalScore - kUndoCost) << c.name;
    // The removal and the undo count as one move each.
    EXPECT_EQ(t.moves, 2) << c.name;
    EXPECT_TRUE(t.removed.empty()) << c.name;
    EXPECT_FALSE(UndoRemoval(t)) << c.name;
  }
}

TEST(Undo, DrawsAndRecyclesSinceTheRemovalStayDone) {
  struct Case {
    const char* name;
    std::vector<Move> after;  // moves after the waste pair
    int topAfterUndo;         // where the waste card comes back
  };
  // List 1 9 2 3, waste top the 9 (index 1); the pair takes it, top -> 0 (the 1).
  const Case cases[] = {
      {"nothing since: back on top", {}, 1},
      {"a draw since: under the new top", {{MoveKind::Draw}}, 2},
      {"a recycle since: into the stock", {{MoveKind::Draw}, {MoveKind::Draw}, {MoveKind::Recycle}}, -1},
  };
  // The pair leaves 1 2 3 with top 0. After one draw the 2 is on top at index 1; putting the 9
  // back at index 1 shifts it to 2, so top becomes 2. After the recycle top is -1 and stays there,
  // leaving the 9 in the stock.
  for (const Case& c : cases) {
    Table t = Position({{0, 3}, {21, 4}}, {1, 9, 2, 3}, 1);
    const std::vector<int> list = t.list;
    ASSERT_TRUE(Apply(t, {MoveKind::Pair, 21, kPlaceWaste}));
    for (const Move& m : c.after) ASSERT_TRUE(Apply(t, m)) << c.name;
    ASSERT_TRUE(UndoRemoval(t)) << c.name;
    EXPECT_EQ(t.list, list) << c.name;
    EXPECT_EQ(t.top, c.topAfterUndo) << c.name;
    EXPECT_EQ(t.slotEmpty[21], 0) << c.name;
  }
}

TEST(Undo, ARefilledRowGivesItsBonusBack) {
  Table t = FreshDeal(0);
  for (int s = 21; s <= 25; ++s) t.slotEmpty[size_t(s)] = 1;
  t.slotCard[26] = CardOf(6);
  t.slotCard[27] = CardOf(7);
  t.score = 300;
  ASSERT_TRUE(Apply(t, {MoveKind::Pair, 26, 27}));
  EXPECT_EQ(t.score, 300 + kRemovalScore + kRowBonus[6]);
  ASSERT_TRUE(UndoRemoval(t));
  // With the mark cleared, the row counts as not yet emptied again.
  EXPECT_EQ(t.rowCleared[6], 0);
  EXPECT_EQ(t.score, 300 + kRemovalScore - kUndoCost);
}

TEST(Deals, EveryDealIsTheWholeDeck) {
  std::vector<int> all(kDeckSize);
  for (int c = 0; c < kDeckSize; ++c) all[size_t(c)] = c;
  unsigned state = 1;
  // A small fixed sequence in place of real randomness, so the spread deal is the same on every
  // run. Results lie in a to b - 1, and b must be greater than a: the first state is 10, so
  // range(0, 52) would give 10, then 73 % 52 = 21.
  const auto range = [&state](int a, int b) { return a + int((state = state * 7 + 3) % unsigned(b - a)); };
  // Each deal is a copy, because it is sorted below once the table has been dealt from it.
  for (auto deal : {FixedDeal(0), FixedDeal(1), OrderedDeck(), SpreadDeal(range)}) {
    Table t;
    EXPECT_TRUE(DealTable(deal, t));
    EXPECT_EQ(t.top, -1);
    EXPECT_EQ(int(t.list.size()), kStockSize);
    std::sort(deal.begin(), deal.end());
    EXPECT_EQ(deal, all);
  }
}

// One order repeats a card and so lacks another, one holds 52, just past the last card 51, and one
// is a card short.
TEST(Deals, MalformedOrdersAreRefused) {
  std::vector<int> twice = FixedDeal(0);
  twice[5] = twice[6];
  std::vector<int> outOfRange = FixedDeal(0);
  outOfRange[0] = 52;
  std::vector<int> shortDeal = FixedDeal(0);
  shortDeal.pop_back();
  for (const auto& bad : {twice, outOfRange, shortDeal}) {
    // Starts from the other fixed deal, so cards written before the refusal would show up in the
    // comparison.
    Table t = FreshDeal(1);
    const Table before = t;
    EXPECT_FALSE(DealTable(bad, t));
    EXPECT_EQ(t, before);
  }
}

}  // namespace
}  // namespace velmora::rules::testing
