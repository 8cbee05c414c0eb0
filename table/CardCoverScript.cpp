#include "table/CardCoverScript.h"

#include <array>

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/MasterScript.h"
#include "game/rules/Table.h"
#include "platform/Engine.h"
#include "prefs/Prefs.h"
#include "table/CardImageManager.h"
#include "table/ImageHolder.h"

namespace velmora {

namespace {

// Face up in the pyramid with a covering slot still full.
bool IsCovered(const Card& card, const std::array<int, rules::kPyramidSlots>& empty) {
  const int slot = card.ownerDeckIndex;
  return card.frontVisible && slot >= 0 && slot < rules::kPyramidSlots && !rules::CoversEmpty(empty, slot);
}

}  // namespace

void CardCoverScript::Update() {
  if (!_deckManager || !_master || !_cardImageManager) return;
  const PictureRef cover = _cardImageManager->GetCoverWithIndex(Prefs(GetEngine().Prefs()).Get(Key::CardFace));
  // Read once a frame: each slot's record is looked up in the scene.
  const auto empty = _master->EmptySlots();
  // Both by reference: no picture handle is copied for each card each frame.
  static const PictureRef none;
  for (Card* card : _deckManager->cardsList) {
    if (!card || !card->_imageHolder) continue;
    card->_imageHolder->SetCover(IsCovered(*card, empty) ? cover : none);
  }
}

}  // namespace velmora
