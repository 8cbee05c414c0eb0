#include "game/RowAnimationScript.h"

#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "game/TopPlaceHolderData.h"
#include "platform/Node.h"

namespace velmora {

RowAnimationScript::RowAnimationScript() {
  for (int r = 0; r < 7; ++r) {
    const int first = r * (r + 1) / 2;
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
  for (size_t r = 0; r < rowCards.size() && r < rowCleared.size(); ++r) {
    bool allEmpty = true;
    for (int s : rowCards[r]) {
      const TopPlaceHolderData* slot = master->SlotData(s);
      if (slot && !slot->IsEmpty) {
        allEmpty = false;
        break;
      }
    }
    if (!allEmpty) {
      if (rowCleared[r] == 1) {
        rowCleared[r] = 0;
        game->UpdateScore(-rowScores[r]);
      }
    } else if (rowCleared[r] == 0) {
      rowCleared[r] = 1;
      game->UpdateScore(rowScores[r]);
      if (RowImg) RowImg->SetActive(true);
    }
  }
}

}  // namespace velmora
