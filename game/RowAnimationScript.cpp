#include "game/RowAnimationScript.h"

#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "game/TopPlaceHolderData.h"
#include "platform/Node.h"

namespace velmora {

RowAnimationScript::RowAnimationScript() {
  for (int r = 0; r < rules::kPyramidRows; ++r) {
    const int first = rules::FirstSlotOfRow(r);
    for (int s = first; s <= first + r; ++s) rc[size_t(r)].push_back(s);
  }
}

void RowAnimationScript::Start() {
  for (const auto& row : rc) rowCards.push_back(row);
}

void RowAnimationScript::ResetVals() { rowCleared.fill(0); }

void RowAnimationScript::CheckRowClearedAnim() {
  MasterScript* master = MasterScript::Instance;
  GameScript* game = GameScript::Instance;
  if (!master || !game) return;
  const auto changes = rules::RowBonusChanges(master->EmptySlots(), rowCleared);
  for (size_t r = 0; r < changes.size(); ++r) {
    if (changes[r] == 0) continue;
    game->UpdateScore(changes[r]);
    if (changes[r] > 0 && RowImg) RowImg->SetActive(true);
  }
}

}  // namespace velmora
