#pragma once
// Row bonuses: granted when a removal empties a pyramid row, taken back when
// an undo refills it.

#include <array>
#include <vector>

#include "game/rules/Table.h"
#include "platform/Component.h"

namespace velmora {

class MasterScript;
class Node;

class RowAnimationScript : public Component {
 public:
  RowAnimationScript();
  std::array<std::vector<int>, rules::kPyramidRows> rc;  // rc0 .. rc6
  std::vector<std::vector<int>> rowCards;
  std::array<int, rules::kPyramidRows> rowCleared{};
  std::array<int, rules::kPyramidRows> rowScores = rules::kRowBonus;
  Node* RowImg = nullptr;
  // Set by the scene builder: the table whose empty slots say which rows are clear.
  MasterScript* master = nullptr;

  void Start() override;
  void ResetVals();
  void CheckRowClearedAnim();

 private:
  void ShowFlash(int row, int amount);
};

}  // namespace velmora
