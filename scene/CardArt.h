#pragma once
// The card art, drawn in code: five face sets of 52 faces, the backs, and the
// layers around a card (blank, shadow, selection glow). Every picture is a
// vector display list, so the renderer draws it crisp at whatever size a card
// is shown. Suit symbols are flattened once and then copied. The faces are
// most of the work and are made one by one as they are first shown: a start
// needs none, a table one set, the settings panel one face of two sets.

#include <array>
#include <memory>
#include <vector>

#include "platform/Picture.h"
#include "scene/LazyPictures.h"

namespace velmora {

// Number of face sets, faces per set and backs.
inline constexpr int kFaceSetCount = 5;
inline constexpr int kFacesPerSet = 52;
inline constexpr int kCardBackCount = 3;

// The glow and shadow pictures are the card's size times this, the card
// centred in them.
inline constexpr float kCardHaloScale = 1.15f;

// Every face, each made the first time it is asked for and then kept, from
// any thread.
class CardFaces {
 public:
  CardFaces();
  // Face k of a set (as MakeFace), the same picture every time; no picture
  // for a set outside 0..4 or a k outside 0..51.
  PictureRef Face(int set, int k) const;
  // The 52 faces of a set, made now where not made yet.
  std::vector<PictureRef> Set(int set) const;
  // How many faces of a set have been made so far.
  int MadeCount(int set) const;

 private:
  // Set s's face k at s * kFacesPerSet + k.
  LazyPictures all_;
};

struct CardArt {
  // Shared by the copies of the art, so a face is made once for all of them.
  std::shared_ptr<const CardFaces> faces = std::make_shared<CardFaces>();
  PictureRef Face(int set, int k) const { return faces->Face(set, k); }
  std::vector<PictureRef> FaceSet(int set) const { return faces->Set(set); }
  // One per face set, laid over a covered card's face.
  std::array<PictureRef, kFaceSetCount> covers;
  std::vector<PictureRef> backs;
  PictureRef base;
  PictureRef shadow;
  PictureRef glow;
};

// Everything below but the faces, which are made when first asked for.
CardArt MakeCardArt();

// Face k of a set (0 classic, 1 four-colour, 2 large index, 3 dark,
// 4 minimal), named "face<set>/<k>", the card's natural size. Face k shows
// rank k % 13 + 1 (1 ace, 11 jack, 12 queen, 13 king) of suit group k / 13:
// clubs, spades, diamonds, hearts. No picture for a set outside 0..4 or a k
// outside 0..51.
PictureRef MakeFace(int set, int k);

// The card backs "back/0" (deep blue lattice), "back/1" (burgundy rosettes)
// and "back/2" (forest green weave), each the card's natural size.
std::vector<PictureRef> MakeBacks();

// "card/shadow": a soft dark blur a little larger than the card, about 30%
// black at its heart, kCardHaloScale times the card's size.
PictureRef MakeCardShadow();

// "card/glow": a warm golden halo hugging the card's outline, clear inside,
// kCardHaloScale times the card's size.
PictureRef MakeCardGlow();

// "card/base": the card's blank, a white rounded card with a faint edge,
// the card's natural size; faces and backs cover it.
PictureRef MakeCardBase();

}  // namespace velmora
