/*
 * Copies the empty flags and the stock-and-waste list out of the live table, so later moves leave
 * the snapshot unchanged.
 */
#include "game/UndoDataScript.h"

#include "game/DeckManager.h"
#include "game/MasterScript.h"
#include "game/TopPlaceHolderData.h"
#include "game/rules/Table.h"

namespace velmora {

UndoDataScript::UndoDataScript(const MasterScript* master) {
  bottomArr.reserve(rules::kPyramidSlots);
  for (int s = 0; s < rules::kPyramidSlots; ++s) {
    // A null master or a missing slot record counts as not empty, keeping one entry per slot.
    const TopPlaceHolderData* slot = master ? master->SlotData(s) : nullptr;
    bottomArr.push_back(slot && slot->IsEmpty);
  }
  if (master && master->_deckManager) freeArr = master->_deckManager->closeDeckArray;
}

}  // namespace velmora
