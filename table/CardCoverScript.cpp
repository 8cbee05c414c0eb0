#include "table/CardCoverScript.h"

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/MasterScript.h"
#include "platform/Engine.h"
#include "prefs/Prefs.h"
#include "table/CardImageManager.h"
#include "table/ImageHolder.h"

namespace velmora {

namespace {

constexpr int kLastPyramidSlot = 27;

bool IsCovered(const Card& card, const MasterScript& master) {
  const int slot = card.ownerDeckIndex;
  return card.frontVisible && slot >= 0 && slot <= kLastPyramidSlot && !master.CardCanParticipate(card);
}

}  // namespace

void CardCoverScript::Update() {
  if (!_deckManager || !_master || !_cardImageManager) return;
  Prefs prefs(GetEngine().Prefs());
  const PictureRef cover = _cardImageManager->GetCoverWithIndex(prefs.Has(Key::CardFace) ? prefs.Get(Key::CardFace) : 0);
  for (Card* card : _deckManager->cardsList) {
    if (!card || !card->_imageHolder) continue;
    card->_imageHolder->SetCover(IsCovered(*card, *_master) ? cover : nullptr);
  }
}

}  // namespace velmora
