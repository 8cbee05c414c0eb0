/*
 * Translates between the scene's objects and the plain values of rules::Table. Slot records and
 * the closed deck name cards by position in cardsList, which DeckIndexOf turns into imageSeq for
 * the table; CardAtLivePlace goes back from a place to the card object and so uses that position
 * directly.
 */
#include "game/LiveTable.h"

#include <algorithm>

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "game/RowAnimationScript.h"
#include "game/TopPlaceHolderData.h"
#include "platform/Node.h"

namespace velmora {

namespace {

int DeckIndexOf(const DeckManager& deck, int listIndex) {
  if (listIndex < 0 || listIndex >= int(deck.cardsList.size()) || !deck.cardsList[size_t(listIndex)]) return -1;
  return deck.cardsList[size_t(listIndex)]->imageSeq;
}

}  // namespace

void ReadLiveTable(const MasterScript* master, const GameScript& game, rules::Table& t) {
  const DeckManager* deck = master ? master->_deckManager : nullptr;
  for (int s = 0; s < rules::kPyramidSlots; ++s) {
    const TopPlaceHolderData* slot = master ? master->SlotData(s) : nullptr;
    t.slotCard[size_t(s)] = slot && deck ? DeckIndexOf(*deck, slot->CardHolded) : -1;
    // Set apart from slotCard, which is filled from the record even when the slot is empty:
    // slotCard alone does not tell whether a card is still there.
    t.slotEmpty[size_t(s)] = !slot || slot->IsEmpty ? 1 : 0;
  }
  t.list.clear();
  if (deck)
    for (int index : deck->closeDeckArray) t.list.push_back(DeckIndexOf(*deck, index));
  // With five cards listed a counter of 7 reads as 4, and an empty list gives -1 at most. The size
  // is cast before the subtraction, since an unsigned 0 - 1 would wrap.
  t.top = std::min(game.TopArrayCounter, int(t.list.size()) - 1);
  t.removed.clear();
  t.rowCleared.fill(0);
  // Without a row component the zeros filled in above stand.
  if (const auto* rows = game.GetNode().GetComponent<RowAnimationScript>()) t.rowCleared = rows->rowCleared;
  t.score = game.score;
  t.moves = game.totalMoves;
}

rules::Table LiveTable(const MasterScript* master, const GameScript& game) {
  rules::Table t;
  ReadLiveTable(master, game, t);
  return t;
}

Card* CardAtLivePlace(const MasterScript& master, const DeckManager& deck, const GameScript& game, int place) {
  if (place == rules::kPlaceWaste) return game.WasteTopCard();
  if (!rules::IsPyramidSlot(place)) return nullptr;
  const TopPlaceHolderData* slot = master.SlotData(place);
  if (!slot || slot->IsEmpty || slot->CardHolded < 0 || slot->CardHolded >= int(deck.cardsList.size())) return nullptr;
  return deck.cardsList[size_t(slot->CardHolded)];
}

}  // namespace velmora
