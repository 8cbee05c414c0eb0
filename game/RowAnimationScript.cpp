#include "game/RowAnimationScript.h"

#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "game/PlayRowClearScript.h"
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
  // The score lives on the game panel beside this component.
  GameScript* game = GetNode().GetComponent<GameScript>();
  if (!master || !game) return;
  // The flash goes over the highest row this call clears and shows all it brought.
  int flashRow = -1;
  int flashAmount = 0;
  const auto changes = rules::RowBonusChanges(master->EmptySlots(), rowCleared);
  for (size_t r = 0; r < changes.size(); ++r) {
    if (changes[r] == 0) continue;
    game->UpdateScore(changes[r]);
    if (changes[r] > 0) {
      if (flashRow < 0) flashRow = int(r);
      flashAmount += changes[r];
    }
  }
  if (flashRow >= 0) ShowFlash(flashRow, flashAmount);
}

void RowAnimationScript::ShowFlash(int row, int amount) {
  if (!RowImg) return;
  const Node* slot = master && !rowCards[size_t(row)].empty() ? master->SlotPlaceholder(rowCards[size_t(row)].front()) : nullptr;
  if (auto* flash = RowImg->GetComponent<PlayRowClearScript>(); flash && slot && RowImg->Parent()) {
    // The row's height in the flash's parent, from the slot's place on screen.
    const Vec2 rowAt = RowImg->Parent()->LocalToWorld().Inverse().Apply(Vec2{slot->WorldPosition().x, slot->WorldPosition().y});
    flash->ShowOver(row, amount, rowAt.y);
  }
  RowImg->SetActive(true);
}

}  // namespace velmora
