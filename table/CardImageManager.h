#pragma once
// Owns the card pictures: five face sets of 52 and the backs.

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/Picture.h"

namespace velmora {

class DeckManager;

class CardImageManager : public Component {
 public:
  enum class Suites { club = 0, spade = 1, diamond = 2, heart = 3 };

  static CardImageManager* instance;
  DeckManager* _deckManager = nullptr;
  std::vector<PictureRef> FaceImages_SDCH_1;
  std::vector<PictureRef> FaceImages_SDCH_2;
  std::vector<PictureRef> FaceImages_SDCH_3;
  std::vector<PictureRef> FaceImages_SDCH_4;
  std::vector<PictureRef> FaceImages_SDCH_5;
  std::vector<PictureRef> cardBacks;
  // The cover of each face set, in the sets' order: what a covered card
  // shows over its face.
  std::vector<PictureRef> coverImages;

  void Start() override;
  void OnDestroy() override;
  PictureRef GetCardWithIndex(int faceListNumber, int index) const;
  PictureRef GetCardBackWithIndex(int index) const;
  PictureRef GetCoverWithIndex(int faceListNumber) const;
  void SetCardFace(int) {}
  void SetCardBack(int) {}
};

}  // namespace velmora
