/*
 * Ends a deal by destroying its card objects and emptying the lists, so any Card pointer kept
 * elsewhere must be dropped first.
 */
#include "game/DeckManager.h"

#include "game/Card.h"
#include "platform/Node.h"

namespace velmora {

void DeckManager::CleanOldCards() {
  while (!cardsList.empty()) {
    if (Card* card = cardsList.back()) card->GetNode().Destroy();
    cardsList.pop_back();
  }
  while (!dealerDeckArray.empty()) dealerDeckArray.pop_back();
  while (!topDeckArray.empty()) topDeckArray.pop_back();
  while (!closeDeckArray.empty()) closeDeckArray.pop_back();
}

}  // namespace velmora
