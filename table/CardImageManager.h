#pragma once
// Hands out the card pictures: five face sets of 52 and the backs.

#include <functional>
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
  // Face `index` of face set `set` (0..4), or no picture for an index the
  // set does not have. The faces are made as they are first asked for, so a
  // set nobody plays costs nothing.
  std::function<PictureRef(int set, int index)> faces;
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
