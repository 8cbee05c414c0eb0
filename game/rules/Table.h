#pragma once
// The rules of the table as plain values: no scene, no engine, nothing but
// the standard library, so that rules can be tested, searched and saved.
//
// Cards are the deck's card indices 0..51: value = card % 13 + 1 (1 ace ..
// 13 king), suit = card / 13. Places are the pyramid slots 0..27 (row r holds
// slots r(r+1)/2 .. r(r+1)/2 + r, slot 0 at the top; slot s of row r is
// covered by slots s + r + 1 and s + r + 2 of the row below), the stock
// (kPlaceStock) and the waste (kPlaceWaste).
//
// The stock and the waste are one list in deal order, `list`; `top` indexes
// the waste's top card in it (-1: the waste is empty). The cards at 0..top
// are the waste (face up), the cards after top the stock (face down). A draw
// moves top one on; removing the waste's top card erases it from the list
// and moves top one back; a recycle (the stock used up) sets top to -1.
//
// Every field is an int or an array of ints, so a Table serialises as it is.

#include <array>
#include <cstdint>
#include <vector>

namespace velmora::rules {

inline constexpr int kDeckSize = 52;
inline constexpr int kPyramidSlots = 28;
inline constexpr int kLastPyramidSlot = kPyramidSlots - 1;
inline constexpr int kPyramidRows = 7;
inline constexpr int kStockSize = kDeckSize - kPyramidSlots;
inline constexpr int kValuesPerSuit = 13;
inline constexpr int kKing = 13;
inline constexpr int kPairSum = 13;

// Owner codes of the places besides the pyramid slots 0..27.
inline constexpr int kPlaceStock = 30;
inline constexpr int kPlaceWaste = 40;

inline constexpr int kRemovalScore = 100;
inline constexpr int kRecycleCost = 100;
inline constexpr int kUndoCost = 200;
// The bonus for emptying each row, top row first.
inline constexpr std::array<int, kPyramidRows> kRowBonus{10000, 5000, 3000, 2000, 1500, 1000, 500};

constexpr int ValueOf(int card) { return card % kValuesPerSuit + 1; }
constexpr bool IsPyramidSlot(int place) { return place >= 0 && place <= kLastPyramidSlot; }
constexpr int RowOf(int slot) {
  int r = 0;
  while ((r + 1) * (r + 2) / 2 <= slot) ++r;
  return r;
}
constexpr int FirstSlotOfRow(int row) { return row * (row + 1) / 2; }

// The two slots covering each slot; {-1, -1} for the bottom row.
const std::array<std::array<int, 2>, kPyramidSlots>& BlockerTable();

// One removal, kept so that undo can put the cards back.
struct Removal {
  std::array<int, 2> cards{-1, -1};   // the card(s) removed; -1: none
  std::array<int, 2> places{-1, -1};  // their places (a slot or kPlaceWaste)
  int listIndex = -1;                 // where the waste card stood in `list`
  bool operator==(const Removal&) const = default;
};

struct Table {
  std::array<int, kPyramidSlots> slotCard{};   // the card dealt or shuffled into each slot
  std::array<int, kPyramidSlots> slotEmpty{};  // 1: the slot's card has been removed
  std::vector<int> list;                       // the stock-and-waste list, in order
  int top = -1;                                // index in list of the waste's top; -1: none
  std::vector<Removal> removed;                // every removal since the deal, in order
  std::array<int, kPyramidRows> rowCleared{};  // 1: the row's bonus has been granted
  int score = 0;
  int moves = 0;

  bool operator==(const Table&) const = default;
};

enum class MoveKind : uint8_t { King, Pair, Draw, Recycle };

// A move names places: a (and b for a pair, a < b, so the waste is always b).
struct Move {
  MoveKind kind = MoveKind::Draw;
  int a = -1;
  int b = -1;
  bool operator==(const Move&) const = default;
};

// A fresh table: slots 0..27 get order[0..27], the list order[28..51].
// Returns false (table untouched) unless order is 52 distinct cards.
bool DealTable(const std::vector<int>& order, Table& table);

// The score after a change, never below zero.
int ScoreAfter(int score, int change);

bool StockEmpty(const Table& t);
// The waste's top card, or -1.
int WasteTop(const Table& t);
// The card at a place (a slot still holding its card, or the waste's top), or -1.
int CardAtPlace(const Table& t, int place);
// Whether both slots covering the slot are empty (true for the bottom row
// and for anything that is not a pyramid slot).
bool CoversEmpty(const std::array<int, kPyramidSlots>& slotEmpty, int slot);
// A pyramid card still in its slot whose covering slots are both empty (and
// that is a card: not -1).
bool SlotFree(const Table& t, int slot);
// A place whose card may play now: a free pyramid card or the waste's top.
bool PlaceFree(const Table& t, int place);
bool PyramidCleared(const Table& t);

// Every legal move, in a fixed order: kings (slots, then the waste), pairs
// (by first place, then second), then the draw or the recycle.
std::vector<Move> LegalMoves(const Table& t);
bool IsLegal(const Table& t, const Move& m);
// What the draw control does now: a draw, or a recycle once the stock is used up.
Move StockMove(const Table& t);

// Applies a legal move with its score and move count (a removal scores
// kRemovalScore and may grant row bonuses, a recycle costs kRecycleCost).
// Returns false and leaves the table as it was for an illegal move.
bool Apply(Table& t, const Move& m);

// Sets rowCleared from the empty slots and returns each row's score change:
// a row that became empty gains its bonus, a refilled row gives it back.
std::array<int, kPyramidRows> RowBonusChanges(const std::array<int, kPyramidSlots>& slotEmpty,
                                              std::array<int, kPyramidRows>& rowCleared);
// The same on a table, as one sum.
int UpdateRowBonuses(Table& t);

// Undo as the game has it: the last removal's cards go back where they were
// (draws and recycles since stay done), costing kUndoCost and a move and
// taking back the bonus of a refilled row. False when nothing was removed.
bool UndoRemoval(Table& t);

}  // namespace velmora::rules
