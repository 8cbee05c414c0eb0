/*
 * Builds the card objects of a deal, one for each entry of the order, which comes from the
 * randomness script or from the caller. Each card starts at the dealer's place and is appended to
 * the deck manager's lists, so that entry p of cardsList is deal position p. That holds only if
 * the lists were emptied before.
 */
#include "game/CardsCreationScript.h"

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/MasterScript.h"
#include "game/RandomnessScript.h"
#include "platform/Node.h"
#include "table/ImageHolder.h"

namespace velmora {

void CardsCreationScript::CreateCards() {
  MasterScript* master = MasterScript::Instance;
  if (!master || !master->_randomManager || !master->_deckManager || !cardTemplate) return;
  DeckManager& deck = *master->_deckManager;
  if (!deck.MainCardsParent) return;

  CreateCards(master->_randomManager->GetPyramidSequence());
}

void CardsCreationScript::CreateCards(const std::vector<int>& order) {
  MasterScript* master = MasterScript::Instance;
  if (!master || !master->_deckManager || !cardTemplate) return;
  DeckManager& deck = *master->_deckManager;
  if (!deck.MainCardsParent) return;
  for (int p = 0; p < int(order.size()); ++p) {
    Card& card = cardTemplate(*deck.MainCardsParent);
    if (deck.dealerDeck) card.GetNode().SetLocalPosition(deck.dealerDeck->LocalPosition());
    deck.dealerDeckArray.push_back(p);
    card._cardImageManager = _cardImageManager;
    if (!card._imageHolder) card._imageHolder = card.GetNode().GetComponent<ImageHolder>();
    // SetFaces finds its picture by the index stored here, so the data comes first.
    card.SetData(order[size_t(p)], p);
    card.SetFaces();
    card.SetBacks();
    deck.cardsList.push_back(&card);
  }
}

}  // namespace velmora
