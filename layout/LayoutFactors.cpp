#include "layout/LayoutFactors.h"

#include <cmath>

namespace velmora {

namespace {

// Rounds to the nearest integer, a half going to the even neighbour.
double RoundHalfEven(double v) {
  const double lower = std::floor(v);
  const double diff = v - lower;
  if (diff > 0.5) return lower + 1;
  if (diff < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

}  // namespace

PortraitFactors PortraitFactorsFor(double aspectRatio) {
  // The ratio lives on a grid of hundredths; snapping to it keeps each
  // band's inclusive bounds exact.
  const long hundredths = std::lround(aspectRatio * 100.0);
  PortraitFactors f;
  if (hundredths < 125) return f;
  if (hundredths <= 167) {
    f.bottomBar = 1.0f;
    f.overlay = 1.0f;
    return f;
  }
  if (hundredths <= 199) return f;
  if (hundredths <= 204) {
    f.bottomBar = 0.94f;
    f.gamePanel = 0.89f;
    f.overlay = 0.9f;
  } else if (hundredths <= 210) {
    f.bottomBar = 0.89f;
    f.gamePanel = 0.85f;
    f.overlay = 0.87f;
  } else if (hundredths <= 219) {
    f.bottomBar = 0.84f;
    f.gamePanel = 0.84f;
    f.overlay = 0.85f;
  } else {
    f.bottomBar = 0.79f;
    f.gamePanel = 0.8f;
    f.overlay = 0.81f;
  }
  return f;
}

double AspectRatio(float width, float height) {
  // The division is done in single precision on purpose: the rounding below
  // sees the same value on every screen of a given shape.
  const float ratio = height > width ? height / width : width / height;
  return RoundHalfEven(double(ratio) * 100.0) / 100.0;
}

}  // namespace velmora
