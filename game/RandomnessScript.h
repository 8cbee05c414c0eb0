#pragma once
// Deal orders: the two fixed deals of the first games, then shuffled decks
// with cards of equal value pushed apart.

#include <vector>

#include "platform/Component.h"

namespace velmora {

class RandomnessScript : public Component {
 public:
  std::vector<int> GetPyramidSequence();
  static std::vector<int> GetPreDef(int i);
  std::vector<int> GetNot3();
  // The spreading passes alone, applied to a list in place.
  static void SpreadEqualValues(std::vector<int>& list);
};

}  // namespace velmora
