#pragma once
// One card of the deck: its identity (value, suit, deal position, card
// index), where it lies (owner index) and which of its pictures shows.

#include <string>

#include "game/rules/Table.h"
#include "platform/Component.h"
#include "platform/Picture.h"
#include "platform/Sequence.h"

namespace velmora {

class ImageHolder;
class CardImageManager;

// Owner index values besides the pyramid slots 0..27.
inline constexpr int kOwnerStock = rules::kPlaceStock;
inline constexpr int kOwnerWaste = rules::kPlaceWaste;

class Card : public Component {
 public:
  static constexpr const char* CARD_FACE = "CardFace";
  static constexpr const char* CARD_BACK = "CardBack";

  int cardValue = 0;
  int cardSuite = 0;
  int sequence = 0;
  int imageSeq = 0;
  int ownerDeckIndex = kOwnerStock;
  bool frontVisible = false;
  PictureRef front;
  PictureRef back;
  bool isPlaced = false;
  ImageHolder* _imageHolder = nullptr;
  CardImageManager* _cardImageManager = nullptr;

  // The removal sequences now carrying this card off the table (0: none), so
  // that an undo can cancel them.
  SequenceId removalSequence = 0;
  SequenceId flyOffSequence = 0;

  void SetData(int index, int seq);
  void SetCardName(int seq);
  int GetValue() const { return cardValue; }
  int GetSign() const { return cardSuite; }
  int GetSequence() const { return sequence; }
  ImageHolder* GetImageHolder() const { return _imageHolder; }
  bool IsVisible() const { return frontVisible; }

  void SetFaces();
  void SetBacks();
  void SetImages();
  void Flip();
  void SetCardOverrideImage();
  void SetCardImageManager(CardImageManager* manager) { _cardImageManager = manager; }
  // Whether the card's pictures take the pointer (a removed card does not).
  void SetTakesPointer(bool takes);
};

}  // namespace velmora
