#pragma once
// The portrait scale factors by aspect ratio (two decimals) for the bottom
// bar's content, the game panel's objects and the overlay panels' content.

#include <optional>

namespace velmora {

struct PortraitFactors {
  std::optional<float> bottomBar;  // empty: leave the scale as it is
  float gamePanel = 1;
  std::optional<float> overlay;
};

PortraitFactors PortraitFactorsFor(double aspectRatio);

// Long side over short side, rounded to two decimals, halves to even.
double AspectRatio(float width, float height);

}  // namespace velmora
