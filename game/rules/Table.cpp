/*
 * Holds the rules of the table as functions on a plain Table value: dealing, asking what is free,
 * listing and checking moves, playing them and undoing removals. The list keeps waste and stock
 * together, with top as the border: indices up to top are the waste, those after it the stock.
 * Apply checks a move with IsLegal before changing anything, and each removal leaves a record that
 * UndoRemoval later takes back, newest first. Score changes go through ScoreAfter, and row bonuses
 * follow from comparing the slots with the rowCleared flags.
 */
#include "game/rules/Table.h"

#include <algorithm>

namespace velmora::rules {

namespace {

// Row r holds r + 1 slots, so the two cards covering slot s lie r + 1 and r + 2 further on: slot 4
// in row 2 is covered by 7 and 8. The last row has nothing over it and gets -1 twice.
std::array<std::array<int, 2>, kPyramidSlots> MakeBlockers() {
  std::array<std::array<int, 2>, kPyramidSlots> table{};
  for (int s = 0; s < kPyramidSlots; ++s) {
    const int r = RowOf(s);
    table[size_t(s)] = r + 1 < kPyramidRows ? std::array<int, 2>{s + r + 1, s + r + 2} : std::array<int, 2>{-1, -1};
  }
  return table;
}

bool ValidCard(int card) { return card >= 0 && card < kDeckSize; }

// A place outside the pyramid is taken as the waste, so top must be at least 0. Stepping top back
// uncovers the waste card before it, and the index saved here tells UndoRemoval where the card
// stood.
void RemoveFromPlace(Table& t, int place, Removal& record) {
  if (IsPyramidSlot(place)) {
    t.slotEmpty[size_t(place)] = 1;
    return;
  }
  record.listIndex = t.top;
  t.list.erase(t.list.begin() + t.top);
  --t.top;
}

bool ApplyRemoval(Table& t, const Move& m) {
  Removal record;
  // The cards are read before anything is removed, since CardAtPlace gives -1 for an emptied slot.
  record.cards = {CardAtPlace(t, m.a), m.kind == MoveKind::Pair ? CardAtPlace(t, m.b) : -1};
  record.places = {m.a, m.kind == MoveKind::Pair ? m.b : -1};
  RemoveFromPlace(t, m.a, record);
  if (m.kind == MoveKind::Pair) RemoveFromPlace(t, m.b, record);
  t.removed.push_back(record);
  // A removal only empties rows, so the bonuses come as one sum.
  t.score = ScoreAfter(t.score, UpdateRowBonuses(t));
  t.score = ScoreAfter(t.score, kRemovalScore);
  ++t.moves;
  return true;
}

}  // namespace

const std::array<std::array<int, 2>, kPyramidSlots>& BlockerTable() {
  static const auto table = MakeBlockers();
  return table;
}

// Accepts exactly one of each card; on a wrong size, an unknown card or a duplicate it returns
// false and leaves table as it was.
bool DealTable(const std::vector<int>& order, Table& table) {
  if (order.size() != size_t(kDeckSize)) return false;
  std::array<bool, kDeckSize> seen{};
  for (int c : order) {
    if (!ValidCard(c) || seen[size_t(c)]) return false;
    seen[size_t(c)] = true;
  }
  Table t;
  for (int s = 0; s < kPyramidSlots; ++s) t.slotCard[size_t(s)] = order[size_t(s)];
  t.list.assign(order.begin() + kPyramidSlots, order.end());
  table = std::move(t);
  return true;
}

// Adds in 64 bits so the sum cannot overflow, then keeps it between 0 and the largest int: 150
// with a change of -200 gives 0.
int ScoreAfter(int score, int change) {
  const long long sum = static_cast<long long>(score) + change;
  return sum < 0 ? 0 : static_cast<int>(std::min<long long>(sum, 2147483647LL));
}

bool StockEmpty(const Table& t) { return t.top + 1 >= int(t.list.size()); }

int WasteTop(const Table& t) {
  return t.top >= 0 && t.top < int(t.list.size()) ? t.list[size_t(t.top)] : -1;
}

int CardAtPlace(const Table& t, int place) {
  if (IsPyramidSlot(place)) return t.slotEmpty[size_t(place)] ? -1 : t.slotCard[size_t(place)];
  return place == kPlaceWaste ? WasteTop(t) : -1;
}

// Takes the bare flags rather than a Table; a slot outside the pyramid counts as uncovered.
bool CoversEmpty(const std::array<int, kPyramidSlots>& slotEmpty, int slot) {
  if (!IsPyramidSlot(slot)) return true;
  for (int b : BlockerTable()[size_t(slot)])
    if (b >= 0 && !slotEmpty[size_t(b)]) return false;
  return true;
}

bool SlotFree(const Table& t, int slot) {
  // A card that cannot be named (-1, see LiveTable) plays nothing, as the waste's.
  return IsPyramidSlot(slot) && !t.slotEmpty[size_t(slot)] && t.slotCard[size_t(slot)] >= 0 &&
         CoversEmpty(t.slotEmpty, slot);
}

bool PlaceFree(const Table& t, int place) {
  return IsPyramidSlot(place) ? SlotFree(t, place) : place == kPlaceWaste && WasteTop(t) >= 0;
}

bool PyramidCleared(const Table& t) {
  return std::all_of(t.slotEmpty.begin(), t.slotEmpty.end(), [](int e) { return e != 0; });
}

std::vector<Move> LegalMoves(const Table& t) {
  std::vector<int> free;
  for (int s = 0; s < kPyramidSlots; ++s)
    if (SlotFree(t, s)) free.push_back(s);
  // The waste goes in last, so in the pairs below it can only be b.
  if (WasteTop(t) >= 0) free.push_back(kPlaceWaste);
  std::vector<Move> moves;
  for (int p : free)
    if (ValueOf(CardAtPlace(t, p)) == kKing) moves.push_back({MoveKind::King, p, -1});
  for (size_t i = 0; i < free.size(); ++i)
    for (size_t j = i + 1; j < free.size(); ++j)
      if (ValueOf(CardAtPlace(t, free[i])) + ValueOf(CardAtPlace(t, free[j])) == kPairSum)
        moves.push_back({MoveKind::Pair, free[i], free[j]});
  // With no card left in either stock or waste, neither a draw nor a recycle is listed.
  if (!StockEmpty(t))
    moves.push_back({MoveKind::Draw});
  else if (t.top >= 0)
    moves.push_back({MoveKind::Recycle});
  return moves;
}

bool IsLegal(const Table& t, const Move& m) {
  switch (m.kind) {
    case MoveKind::King: return PlaceFree(t, m.a) && ValueOf(CardAtPlace(t, m.a)) == kKing && m.b == -1;
    case MoveKind::Pair:
      // The places are tested first, so values are taken only from cards that exist; a place
      // cannot pair with itself.
      return m.a != m.b && PlaceFree(t, m.a) && PlaceFree(t, m.b) &&
             ValueOf(CardAtPlace(t, m.a)) + ValueOf(CardAtPlace(t, m.b)) == kPairSum;
    case MoveKind::Draw: return !StockEmpty(t);
    case MoveKind::Recycle: return StockEmpty(t);
  }
  return false;
}

Move StockMove(const Table& t) { return {StockEmpty(t) ? MoveKind::Recycle : MoveKind::Draw}; }

bool Apply(Table& t, const Move& m) {
  if (!IsLegal(t, m)) return false;
  switch (m.kind) {
    case MoveKind::King:
    case MoveKind::Pair: {
      // The waste card (always b in a pair) goes last, so a's index stays valid.
      Move ordered = m;
      if (ordered.kind == MoveKind::Pair && ordered.a == kPlaceWaste) std::swap(ordered.a, ordered.b);
      // Returns here because ApplyRemoval counts the move itself.
      return ApplyRemoval(t, ordered);
    }
    case MoveKind::Draw: ++t.top; break;
    case MoveKind::Recycle:
      // The list keeps its order, so the next pass draws the remaining cards in the same sequence.
      t.top = -1;
      t.score = ScoreAfter(t.score, -kRecycleCost);
      break;
  }
  ++t.moves;
  return true;
}

// Compares each row with its granted flag and updates the flag, so a bonus is given once, and a
// second call on the same slots gives all zeros. A refilled row yields the negative bonus and can
// earn it again.
std::array<int, kPyramidRows> RowBonusChanges(const std::array<int, kPyramidSlots>& slotEmpty,
                                              std::array<int, kPyramidRows>& rowCleared) {
  std::array<int, kPyramidRows> changes{};
  for (int r = 0; r < kPyramidRows; ++r) {
    bool empty = true;
    for (int s = FirstSlotOfRow(r); s <= FirstSlotOfRow(r) + r; ++s) empty = empty && slotEmpty[size_t(s)];
    int& granted = rowCleared[size_t(r)];
    if (empty && !granted) {
      granted = 1;
      changes[size_t(r)] = kRowBonus[size_t(r)];
    } else if (!empty && granted) {
      granted = 0;
      changes[size_t(r)] = -kRowBonus[size_t(r)];
    }
  }
  return changes;
}

int UpdateRowBonuses(Table& t) {
  int change = 0;
  for (int c : RowBonusChanges(t.slotEmpty, t.rowCleared)) change += c;
  return change;
}

// Takes back the latest removal, not draws or recycles made since; returns false when there is
// none.
bool UndoRemoval(Table& t) {
  if (t.removed.empty()) return false;
  const Removal last = t.removed.back();
  t.removed.pop_back();
  for (size_t i = 0; i < last.places.size(); ++i) {
    const int place = last.places[i];
    if (IsPyramidSlot(place)) {
      t.slotEmpty[size_t(place)] = 0;
    } else if (place == kPlaceWaste) {
      // Back into the list where it stood: onto the waste when that reaches
      // its place, else into the stock.
      const int p = std::min(last.listIndex, int(t.list.size()));
      t.list.insert(t.list.begin() + p, last.cards[i]);
      // A card taken from index 5 leaves top at 4, and an immediate undo puts it back on top at 5.
      // After a recycle top is -1, so the card joins the stock and top stays.
      if (p <= t.top + 1) ++t.top;
    }
  }
  t.score = ScoreAfter(t.score, -kUndoCost);
  ++t.moves;
  // Refilled rows give their bonus back (an undo only refills, so the sum
  // floors as the row-by-row changes would).
  t.score = ScoreAfter(t.score, UpdateRowBonuses(t));
  return true;
}

}  // namespace velmora::rules
