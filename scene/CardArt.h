#pragma once
// The card art, drawn in code: five face sets of 52 faces, the backs, and the
// layers around a card (blank, shadow, selection glow). Every picture is a
// vector display list, so the renderer draws it crisp at whatever size a card
// is shown. Suit symbols are flattened once and then copied, so making all of
// it takes a few milliseconds.

#include <array>
#include <vector>

#include "platform/Picture.h"

namespace velmora {

// Number of face sets, faces per set and backs.
inline constexpr int kFaceSetCount = 5;
inline constexpr int kFacesPerSet = 52;
inline constexpr int kCardBackCount = 3;

// The glow and shadow pictures are the card's size times this, the card
// centred in them.
inline constexpr float kCardHaloScale = 1.15f;

struct CardArt {
  std::array<std::vector<PictureRef>, kFaceSetCount> faceSets;
  // One per face set, laid over a covered card's face.
  std::array<PictureRef, kFaceSetCount> covers;
  std::vector<PictureRef> backs;
  PictureRef base;
  PictureRef shadow;
  PictureRef glow;
};

// Everything below, in one go.
CardArt MakeCardArt();

// The 52 faces of a set (0 classic, 1 four-colour, 2 large index, 3 dark,
// 4 minimal), named "face<set>/<k>", each the card's natural size. Face k
// shows rank k % 13 + 1 (1 ace, 11 jack, 12 queen, 13 king) of suit group
// k / 13: clubs, spades, diamonds, hearts. A set number outside 0..4 gives an
// empty list.
std::vector<PictureRef> MakeFaceSet(int set);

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
