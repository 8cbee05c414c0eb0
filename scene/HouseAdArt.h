#pragma once
// The house interstitial: a showcase of one face set with a line about where
// to choose it. Made away from the frame: it reads only the card art, whose
// faces may be made from any thread.

#include "platform/Picture.h"
#include "scene/CardArt.h"

namespace velmora {

inline constexpr float kHouseAdWidth = 640;
inline constexpr float kHouseAdHeight = 960;

// The n-th showcase: face sets in turn.
PictureRef MakeHouseAdPicture(const CardArt& cards, int n);

}  // namespace velmora
