#pragma once
// Row bonuses: granted when a removal empties a pyramid row, taken back when
// an undo refills it.

#include <array>
#include <vector>

#include "platform/Component.h"

namespace velmora {

class Node;

class RowAnimationScript : public Component {
 public:
  RowAnimationScript();
  std::array<std::vector<int>, 7> rc;  // rc0 .. rc6
  std::vector<std::vector<int>> rowCards;
  std::array<int, 7> rowCleared{};
  std::array<int, 7> rowScores{10000, 5000, 3000, 2000, 1500, 1000, 500};
  Node* RowImg = nullptr;

  void Start() override;
  void ResetVals();
  void CheckRowClearedAnim();
};

}  // namespace velmora
