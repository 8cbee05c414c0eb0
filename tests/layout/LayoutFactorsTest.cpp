/*
 * Checks the two steps that turn a screen size into portrait layout factors. AspectRatio reduces
 * the size to a ratio in hundredths, and PortraitFactorsFor looks up the band that the ratio falls
 * in. The rounding matters because neighbouring bands meet one hundredth apart, so a different
 * rounding rule can give a screen another layout.
 */
#include "layout/LayoutFactors.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

TEST(AspectRatio, LongSideOverShortSideRoundedToHundredthsInEitherOrientation) {
  struct Case {
    float w, h;
    double expected;
  };
  const Case cases[] = {
      {720, 1280, 1.78}, {1080, 1920, 1.78}, {800, 1280, 1.6},   {480, 800, 1.67},
      {1080, 2160, 2.0}, {1440, 2960, 2.06}, {1080, 2280, 2.11}, {1080, 2340, 2.17},
      {1080, 2400, 2.22}, {1000, 1000, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(AspectRatio(c.w, c.h), c.expected);
    EXPECT_EQ(AspectRatio(c.h, c.w), c.expected);
  }
}

TEST(AspectRatio, AnExactHalfHundredthGoesToTheEvenNeighbour) {
  // 1.125 and 1.375 are exact in binary, so the halves are real halves.
  EXPECT_EQ(AspectRatio(800, 900), 1.12);   // 1.125
  // Lies between 1.37 and 1.38 and goes to the even 8. Rounding halves up would agree here, but
  // would give 1.13 and 1.63 for the other two.
  EXPECT_EQ(AspectRatio(800, 1100), 1.38);  // 1.375
  EXPECT_EQ(AspectRatio(1600, 2600), 1.62);  // 1.625
}

TEST(AspectRatio, DividesInSinglePrecisionBeforeRounding) {
  // 536 / 320 is 1.675 exactly; in single precision it falls just below, and
  // that puts the screen in the 1.25 to 1.67 band.
  EXPECT_EQ(AspectRatio(320, 536), 1.67);
  // An exact half would go to the even 2.02; the small excess in single precision tips it up.
  EXPECT_EQ(AspectRatio(320, 648), 2.03);  // 2.025 becomes 2.0250001
  // The opposite case: an exact half would go to 1.18, but the value falls just short.
  EXPECT_EQ(AspectRatio(320, 376), 1.17);  // 1.175 becomes 1.1749999
}

TEST(PortraitFactorsFor, EachBandGivesItsFactorsWithInclusiveBounds) {
  struct Case {
    double a;
    std::optional<float> bottomBar;
    float gamePanel;
    std::optional<float> overlay;
  };
  // An empty optional means that the band gives no factor, which is different from a factor of 1.
  // The game panel has a number in each band.
  const std::optional<float> unchanged;
  // Rows sit on both sides of the band edges, such as 1.67 and 1.68 or 2.04 and 2.05.
  const Case cases[] = {
      {1.0, unchanged, 1, unchanged},    {1.24, unchanged, 1, unchanged}, {1.25, 1.0f, 1, 1.0f},
      {1.6, 1.0f, 1, 1.0f},              {1.67, 1.0f, 1, 1.0f},           {1.68, unchanged, 1, unchanged},
      {1.78, unchanged, 1, unchanged},   {1.99, unchanged, 1, unchanged}, {2.0, 0.94f, 0.89f, 0.9f},
      {2.04, 0.94f, 0.89f, 0.9f},        {2.05, 0.89f, 0.85f, 0.87f},     {2.10, 0.89f, 0.85f, 0.87f},
      {2.11, 0.84f, 0.84f, 0.85f},       {2.19, 0.84f, 0.84f, 0.85f},     {2.20, 0.79f, 0.8f, 0.81f},
      {2.22, 0.79f, 0.8f, 0.81f},        {3.5, 0.79f, 0.8f, 0.81f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    const PortraitFactors f = PortraitFactorsFor(c.a);
    EXPECT_EQ(f.bottomBar, c.bottomBar);
    EXPECT_EQ(f.gamePanel, c.gamePanel);
    EXPECT_EQ(f.overlay, c.overlay);
  }
}

TEST(PortraitFactorsFor, ComputedRatiosLandInTheBandOfTheirHundredth) {
  // A ratio that arrives a hair off its grid point still counts as that point.
  EXPECT_EQ(PortraitFactorsFor(2.05 - 1e-12).gamePanel, 0.85f);
  // A plain comparison with 1.67 would put this just outside the band and return no factor.
  EXPECT_EQ(PortraitFactorsFor(1.67 + 1e-12).bottomBar, std::optional<float>(1.0f));
  EXPECT_EQ(PortraitFactorsFor(AspectRatio(1080, 2160)).gamePanel, 0.89f);
}

}  // namespace
}  // namespace velmora
