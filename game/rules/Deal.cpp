/*
 * Builds the card order for a new game, either by copying a fixed list or by shuffling the ordered
 * deck and then pushing equal values apart. The random draws come through the caller's range
 * function, so the same draws give the same deal. The spreading step draws nothing and must follow
 * the shuffle, which would undo it.
 */
#include "game/rules/Deal.h"

#include <algorithm>
#include <cstddef>

#include "game/rules/Table.h"

namespace velmora::rules {

namespace {

// The first game of an installation: an easy deal that shows every move.
constexpr int kPreDef0[kDeckSize] = {
    12,                                //
    28, 48,                            //
    25, 16, 38,                        //
    15, 14, 21, 22,                    //
    17, 31, 20, 19, 49,                //
    10, 5,  6,  26, 3,  24,            //
    51, 37, 0,  1,  9,  7,  2,         //
    8,  4,  13, 50, 27, 40, 41, 29, 42, 30, 43, 44,  //
    45, 46, 47, 11, 18, 32, 33, 34, 35, 36, 23, 39,  //
};

// The second game.
constexpr int kPreDef1[kDeckSize] = {
    4,                                 //
    46, 21,                            //
    26, 39, 47,                        //
    42, 1,  31, 28,                    //
    35, 17, 15, 23, 9,                 //
    6,  29, 13, 37, 19, 33,            //
    50, 51, 34, 45, 0,  36, 43,        //
    16, 48, 2,  18, 5,  22, 44, 40, 7,  10, 20, 11,  //
    3,  12, 41, 32, 14, 24, 8,  30, 27, 49, 25, 38,  //
};

constexpr int kSpreadPasses = 4;
constexpr int kSpreadLastPosition = 20;
constexpr int kSpreadReach = 14;

}  // namespace

std::vector<int> FixedDeal(int i) {
  const int* deal = i == 0 ? kPreDef0 : kPreDef1;
  return std::vector<int>(deal, deal + kDeckSize);
}

// Consecutive entries differ by a whole suit: the list starts 0, 13, 26, 39, then 1, 14.
std::vector<int> OrderedDeck() {
  std::vector<int> list;
  list.reserve(kDeckSize);
  for (int v = 0; v < kValuesPerSuit; ++v)
    for (int suit = 0; suit < 4; ++suit) list.push_back(v + kValuesPerSuit * suit);
  return list;
}

void Shuffle(std::vector<int>& vals, const RangeDraw& range) {
  const int n = int(vals.size());
  for (int i = 0; i < n; ++i) {
    const int a = vals[size_t(i)];
    // Drawing from i onwards leaves the places already filled alone; j may equal i, which keeps
    // the card.
    const int j = range(i, n);
    vals[size_t(i)] = vals[size_t(j)];
    vals[size_t(j)] = a;
  }
}

void SpreadEqualValues(std::vector<int>& list) {
  for (int pass = 0; pass < kSpreadPasses; ++pass) {
    for (int p = 0; p <= kSpreadLastPosition; ++p) {
      for (int j = 1; j <= kSpreadReach; ++j) {
        const size_t q = size_t(p + j);
        if (q >= list.size() || list[q] % kValuesPerSuit != list[size_t(p)] % kValuesPerSuit) continue;
        // Move the card 14 places back; the cards behind it slide forward.
        const int moved = list[q];
        // The target counts the old copy still at q: for q = 10 the insert goes to 25, and the
        // erase leaves the card at 24. Near the end the target is clamped and the card becomes the
        // last.
        const size_t to = std::min(q + kSpreadReach + 1, list.size());
        list.insert(list.begin() + std::ptrdiff_t(to), moved);
        list.erase(list.begin() + std::ptrdiff_t(q));
      }
    }
  }
}

std::vector<int> SpreadDeal(const RangeDraw& range) {
  std::vector<int> list = OrderedDeck();
  Shuffle(list, range);
  SpreadEqualValues(list);
  return list;
}

}  // namespace velmora::rules
