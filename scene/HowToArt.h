#pragma once
// The five pages of the how-to-play panel: an illustration and a caption
// each, drawn in code (simplified mini cards, the game's own button glyphs).

#include <vector>

#include "platform/Picture.h"

namespace velmora {

inline constexpr int kHowToPages = 5;
inline constexpr float kHowToImageWidth = 560;
inline constexpr float kHowToImageHeight = 420;
inline constexpr float kHowToCaptionWidth = 560;
inline constexpr float kHowToCaptionHeight = 180;

// "howto/img0" .. "howto/img4", 560 x 420: the goal (a pyramid to clear),
// pairs that make 13, kings alone, only uncovered cards are free, and the
// stock and waste with the undo, shuffle and gift buttons.
std::vector<PictureRef> MakeHowToIllustrations();
// "howto/txt0" .. "howto/txt4", 560 x 180: each page's title and two lines of
// explanation in cream and gold, with page dots, for a dark panel.
std::vector<PictureRef> MakeHowToCaptions();

}  // namespace velmora
