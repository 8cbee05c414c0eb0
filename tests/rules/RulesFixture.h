#pragma once
// Small tables written by hand: which slots hold which values, the list's
// values in order and the waste's top.

#include <utility>
#include <vector>

#include "game/rules/Table.h"

namespace velmora::rules::testing {

// A card of the value (1..13); the suit only tells equal values apart.
constexpr int CardOf(int value, int suit = 0) { return (value - 1) + kValuesPerSuit * suit; }

struct SlotValue {
  int slot, value;
};

// Every slot empty except those given; list holds the values given, in order.
inline Table Position(const std::vector<SlotValue>& slots, const std::vector<int>& list = {}, int top = -1) {
  Table t;
  t.slotEmpty.fill(1);
  int suit = 0;
  for (const SlotValue& s : slots) {
    t.slotCard[size_t(s.slot)] = CardOf(s.value, suit++ % 4);
    t.slotEmpty[size_t(s.slot)] = 0;
  }
  for (int v : list) t.list.push_back(CardOf(v, suit++ % 4));
  t.top = top;
  // Rows already empty have had their bonus.
  UpdateRowBonuses(t);
  return t;
}

}  // namespace velmora::rules::testing
