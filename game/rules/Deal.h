#pragma once
// Deal orders as plain card lists (52 card indices, slots 0..27 first, then
// the stock in drawing order): the two fixed deals of the first games and
// the game's shuffled deals with cards of equal value pushed apart.

#include <functional>
#include <vector>

namespace velmora::rules {

inline constexpr int kFixedDeals = 2;

// Fixed deal i (0 or 1).
std::vector<int> FixedDeal(int i);

// The deck in the order the game shuffles it from: values ace to king, each
// value in its four suits.
std::vector<int> OrderedDeck();

// A uniform integer with a <= n < b (the game's random stream).
using RangeDraw = std::function<int(int a, int b)>;

// Shuffles vals in place, swapping each place with one at or after it.
void Shuffle(std::vector<int>& vals, const RangeDraw& range);

// The spreading passes: a card with an equal value close after another moves
// further back, so the pyramid seldom starts with neighbours of one value.
void SpreadEqualValues(std::vector<int>& list);

// The game's random deal: the ordered deck shuffled, then spread.
std::vector<int> SpreadDeal(const RangeDraw& range);

}  // namespace velmora::rules
