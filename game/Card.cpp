/*
 * Gives a card its identity from a deck index and a deal position, and keeps the picture on the
 * table in step with the side that is up. SetFaces and SetBacks look up the player's stored
 * choice, then SetCardOverrideImage picks one of the two by frontVisible, so that flag must be set
 * before they run. Without an image manager the pictures already held stay.
 */
#include "game/Card.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Ui.h"
#include "prefs/Prefs.h"
#include "table/CardImageManager.h"
#include "table/ImageHolder.h"

namespace velmora {

// Changes the data only: the picture on show stays as it was until the caller runs SetFaces and
// SetBacks.
void Card::SetData(int index, int seq) {
  sequence = seq;
  imageSeq = index;
  cardValue = rules::ValueOf(index);
  ownerDeckIndex = seq;
  frontVisible = false;
  cardSuite = index / rules::kValuesPerSuit;
  isPlaced = false;
  SetCardName(seq);
}

void Card::SetCardName(int seq) { GetNode().SetName("PlayCard " + std::to_string(seq)); }

namespace {
// The chosen face set or back; an absent key reads as 0.
int StoredChoice(PrefStore& store, Key key) {
  Prefs prefs(store);
  return prefs.Has(key) ? prefs.Get(key) : 0;
}
}  // namespace

void Card::SetFaces() {
  if (_cardImageManager) front = _cardImageManager->GetCardWithIndex(StoredChoice(GetEngine().Prefs(), Key::CardFace), imageSeq);
  SetCardOverrideImage();
}

void Card::SetBacks() {
  if (_cardImageManager) back = _cardImageManager->GetCardBackWithIndex(StoredChoice(GetEngine().Prefs(), Key::CardBack));
  SetCardOverrideImage();
}

void Card::SetImages() {
  SetFaces();
  SetBacks();
}

void Card::Flip() {
  frontVisible = !frontVisible;
  SetFaces();
  SetBacks();
}

void Card::SetCardOverrideImage() {
  if (!_imageHolder || !_imageHolder->overrideImage) return;
  _imageHolder->overrideImage->picture = frontVisible ? front : back;
}

void Card::SetTakesPointer(bool takes) {
  if (!_imageHolder) return;
  if (_imageHolder->baseImage) _imageHolder->baseImage->raycastTarget = takes;
  if (_imageHolder->overrideImage) _imageHolder->overrideImage->raycastTarget = takes;
}

}  // namespace velmora
