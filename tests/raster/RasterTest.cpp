#include "platform/raster/Raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/raster/Blur.h"
#include "platform/raster/StrokeOutline.h"

namespace velmora {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kWhite{1, 1, 1, 1};

const uint8_t* PixelAt(const RasterImage& img, int x, int y) {
  return &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
}

float CoverageAt(const RasterImage& img, int x, int y) { return PixelAt(img, x, y)[3] / 255.0f; }

double TotalCoverage(const RasterImage& img) {
  double sum = 0;
  for (size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i] / 255.0;
  return sum;
}

// Renders one op onto a transparent picture of the given size.
RasterImage Draw(DrawOp op, float width, float height, int pixelWidth = 0, int pixelHeight = 0,
                 GlyphSource* glyphs = nullptr) {
  Picture p{"test", width, height, {std::move(op)}};
  return Rasterize(p, pixelWidth ? pixelWidth : static_cast<int>(width),
                   pixelHeight ? pixelHeight : static_cast<int>(height), glyphs);
}

RasterImage FillWhite(std::vector<Contour> contours, float width, float height, int pw = 0, int ph = 0) {
  return Draw(FillOp{std::move(contours), Paint::Solid(kWhite), 0}, width, height, pw, ph);
}

TEST(RasterCoverage, HalfPixelAlignedRectHasHalfCoveredEdgesAndQuarterCorners) {
  RasterImage img = FillWhite(PathBuilder().AddRect(2.5f, 3.5f, 5, 5).Build(), 12, 12);
  struct Case {
    int x, y;
    float coverage;
  } cases[] = {
      {5, 5, 1},     {2, 5, 0.5f},  {7, 5, 0.5f},  {5, 3, 0.5f},  {5, 8, 0.5f},  {2, 3, 0.25f},
      {7, 8, 0.25f}, {1, 5, 0},     {8, 5, 0},     {5, 2, 0},     {5, 9, 0},     {0, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CoverageAt(img, c.x, c.y), c.coverage, 1.0f / 255) << "pixel " << c.x << "," << c.y;
}

TEST(RasterCoverage, PictureUnitsStretchOntoThePixelSize) {
  // At twice the size the half-pixel rect lands on whole pixels: crisp edges.
  RasterImage img = FillWhite(PathBuilder().AddRect(2.5f, 3.5f, 5, 5).Build(), 12, 12, 24, 36);
  EXPECT_EQ(CoverageAt(img, 5, 11), 1.0f);   // (2.5, 3.5) scaled by (2, 3) is pixel corner (5, 10.5)
  EXPECT_EQ(CoverageAt(img, 4, 11), 0.0f);
  EXPECT_NEAR(CoverageAt(img, 5, 10), 0.5f, 1.0f / 255);
  EXPECT_EQ(CoverageAt(img, 14, 20), 1.0f);
  EXPECT_EQ(CoverageAt(img, 15, 20), 0.0f);
}

TEST(RasterCoverage, CircleCoversItsAreaWithinOnePercent) {
  struct Case {
    float radius;
    int scale;  // drawn at this multiple of its natural size
  } cases[] = {{3, 1}, {20, 1}, {6.3f, 8}, {1.5f, 1}};
  for (const Case& c : cases) {
    float size = std::ceil(2 * c.radius + 4);
    RasterImage img = FillWhite(PathBuilder().AddEllipse(size / 2 + 0.3f, size / 2 - 0.2f, c.radius, c.radius).Build(),
                                size, size, static_cast<int>(size) * c.scale, static_cast<int>(size) * c.scale);
    double expected = kPi * c.radius * c.radius * c.scale * c.scale;
    EXPECT_NEAR(TotalCoverage(img), expected, expected * 0.01) << "radius " << c.radius << " scale " << c.scale;
  }
}

TEST(RasterCoverage, SlantedEdgesCoverTheExactArea) {
  // A triangle with arbitrary slopes: its pixel coverage sums to its area.
  RasterImage img = FillWhite({{{1.3f, 2.1f}, {17.7f, 5.9f}, {6.2f, 15.4f}}}, 20, 20);
  double area = 0.5 * std::abs((17.7 - 1.3) * (15.4 - 2.1) - (6.2 - 1.3) * (5.9 - 2.1));
  EXPECT_NEAR(TotalCoverage(img), area, 0.01 * area);
}

TEST(RasterCoverage, FillsByNonZeroWinding) {
  Contour outer{{2, 2}, {18, 2}, {18, 18}, {2, 18}};
  Contour sameWay{{8, 8}, {12, 8}, {12, 12}, {8, 12}};
  Contour reversed(sameWay.rbegin(), sameWay.rend());
  Contour overlapping{{10, 4}, {22, 4}, {22, 10}, {10, 10}};
  // A five-pointed star drawn in one stroke winds twice around its centre.
  Contour star;
  for (int i = 0; i < 5; ++i) {
    float a = -kPi / 2 + static_cast<float>(i) * 4 * kPi / 5;
    star.push_back({10 + 8 * std::cos(a), 10 + 8 * std::sin(a)});
  }
  struct Case {
    const char* name;
    std::vector<Contour> contours;
    int x, y;
    float coverage;
  } cases[] = {
      {"nested, same direction: inside both", {outer, sameWay}, 10, 10, 1},
      {"nested, reversed: a hole", {outer, reversed}, 10, 10, 0},
      {"nested, reversed: outside the hole", {outer, reversed}, 5, 5, 1},
      {"overlap: counted once", {outer, overlapping}, 14, 6, 1},
      {"overlap: the part outside the first", {outer, overlapping}, 20, 6, 1},
      {"star: centre wound twice", {star}, 10, 10, 1},
      {"star: an arm", {star}, 10, 6, 1},
  };
  for (const Case& c : cases) {
    // A half-transparent colour shows any double counting.
    RasterImage img = Draw(FillOp{c.contours, Paint::Solid({1, 1, 1, 0.5f}), 0}, 24, 20);
    EXPECT_NEAR(CoverageAt(img, c.x, c.y), c.coverage * 0.5f, 1.0f / 255) << c.name;
  }
}

TEST(RasterCoverage, ShapesMeetingWithOppositeWindingLeaveNoSeam) {
  // Two squares side by side, wound opposite ways, sharing an edge at x = 10.5.
  Contour left{{2, 2}, {10.5f, 2}, {10.5f, 18}, {2, 18}};
  Contour right{{10.5f, 2}, {10.5f, 18}, {19, 18}, {19, 2}};
  RasterImage img = FillWhite({left, right}, 20, 20);
  for (int y = 3; y < 17; ++y) EXPECT_EQ(CoverageAt(img, 10, y), 1.0f) << "row " << y;
}

TEST(RasterCoverage, ShapesOutsideThePictureAreClipped) {
  RasterImage img = FillWhite(PathBuilder().AddRect(-50, -50, 55.5f, 1000).Build(), 10, 10);
  EXPECT_EQ(CoverageAt(img, 0, 0), 1.0f);
  EXPECT_EQ(CoverageAt(img, 4, 9), 1.0f);
  EXPECT_NEAR(CoverageAt(img, 5, 5), 0.5f, 1.0f / 255);
  EXPECT_EQ(CoverageAt(img, 6, 5), 0.0f);
}

// Small deterministic generator, so the random shapes are the same everywhere.
struct Lcg {
  uint32_t state;
  float Next(float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
};

int Winding(const std::vector<Contour>& contours, Vec2 p) {
  int w = 0;
  for (const Contour& c : contours) {
    for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
      Vec2 a = c[j], b = c[i];
      float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      if (a.y <= p.y && b.y > p.y && side > 0) ++w;
      if (a.y > p.y && b.y <= p.y && side < 0) --w;
    }
  }
  return w;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
  Vec2 d = p - (a + ab * t);
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// Largest difference between the image's coverage and the share of 16 x 16
// sample points per pixel for which inside(point) holds.
float WorstAgainstSamples(const RasterImage& img, const std::function<bool(Vec2)>& inside) {
  constexpr int kSamples = 16;
  float worst = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      int in = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          in += inside({x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples});
      worst = std::max(worst, std::abs(CoverageAt(img, x, y) - in / float(kSamples * kSamples)));
    }
  }
  return worst;
}

TEST(RasterCoverage, RandomOverlappingPolygonsMatchASampledReference) {
  // Self-intersecting, overlapping and partly outside the picture.
  Lcg rng{7};
  for (int trial = 0; trial < 40; ++trial) {
    std::vector<Contour> contours(1 + trial % 3);
    for (Contour& c : contours)
      for (int i = 0, n = 3 + trial % 5; i < n; ++i) c.push_back({rng.Next(-3, 19), rng.Next(-3, 19)});
    RasterImage img = FillWhite(contours, 16, 16);
    EXPECT_LT(WorstAgainstSamples(img, [&](Vec2 p) { return Winding(contours, p) != 0; }), 0.07f) << "trial " << trial;
  }
}

TEST(RasterCoverage, ManyCrossingEdgesInARowMatchASampledReference) {
  // Dozens of edges cross each row and each other: the scanner sorts such
  // rows and finds their crossings otherwise than for a few edges.
  Lcg rng{23};
  for (int trial = 0; trial < 12; ++trial) {
    std::vector<Contour> contours(8 + trial);
    for (Contour& c : contours)
      for (int i = 0, n = 3 + trial % 4; i < n; ++i) c.push_back({rng.Next(-3, 19), rng.Next(-3, 19)});
    RasterImage img = FillWhite(contours, 16, 16);
    EXPECT_LT(WorstAgainstSamples(img, [&](Vec2 p) { return Winding(contours, p) != 0; }), 0.07f) << "trial " << trial;
  }
}

TEST(RasterCoverage, ARowOfManyEdgesCoversEachShapeAsItAloneDoes) {
  // Strips reaching past the top and bottom cut every row into the same
  // bands (at their crossings only) whether they are filled together or one
  // figure at a time, and upright strips on quarter units cover the same
  // wherever the scan starts: each figure's pixels must come out the same
  // with 6 edges in a row as with 32.
  auto strip = [](float xTop, float xBottom, float w) {
    return Contour{{xTop, -1}, {xTop + w, -1}, {xBottom + w, 41}, {xBottom, 41}};
  };
  // Two strips crossing each other, and a third laid over the first with its
  // winding reversed, cancelling part of it.
  Contour reversed = strip(3, 15, 1);
  std::reverse(reversed.begin(), reversed.end());
  const std::vector<Contour> cross{strip(2, 14, 3), strip(13, 1, 2.5f), reversed};
  std::vector<Contour> all = cross;
  Picture separately{"separately", 66, 40, {FillOp{cross, Paint::Solid(kWhite), 0}}};
  for (int i = 0; i < 13; ++i) {
    const float x = 22 + 3.25f * static_cast<float>(i);
    all.push_back(strip(x, x, 1.5f));
    separately.ops.push_back(FillOp{{all.back()}, Paint::Solid(kWhite), 0});
  }
  const RasterImage together = FillWhite(all, 66, 40);
  const RasterImage apart = Rasterize(separately, 66, 40, nullptr);
  ASSERT_EQ(together.rgba.size(), apart.rgba.size());
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 66; ++x) ASSERT_EQ(CoverageAt(together, x, y), CoverageAt(apart, x, y)) << x << "," << y;
  // Each strip's area, less the cancelled one and the crossing's overlap.
  EXPECT_GT(TotalCoverage(together), 40 * (3 + 2.5 - 1 + 13 * 1.5) * 0.9);
}

TEST(RasterStroke, RandomStrokesMatchASampledReference) {
  // With round joins the stroke is every point within half the width of the
  // outline; thin and wide, on polygons and on tight curves.
  Lcg rng{11};
  for (int trial = 0; trial < 30; ++trial) {
    Contour c;
    if (trial % 2 == 0) {
      for (int i = 0, n = 2 + trial % 5; i < n; ++i) c.push_back({rng.Next(0, 16), rng.Next(0, 16)});
    } else {
      c = PathBuilder().AddEllipse(rng.Next(3, 13), rng.Next(3, 13), rng.Next(0.5f, 6), rng.Next(0.5f, 6)).Build()[0];
    }
    float width = rng.Next(0.3f, 8);
    RasterImage img = Draw(StrokeOp{{c}, Paint::Solid(kWhite), width}, 16, 16);
    auto inside = [&](Vec2 p) {
      float best = INFINITY;
      for (size_t i = 0; i < c.size(); ++i) best = std::min(best, SegmentDistance(p, c[i], c[(i + 1) % c.size()]));
      return best <= width / 2;
    };
    EXPECT_LT(WorstAgainstSamples(img, inside), 0.07f) << "trial " << trial << " width " << width;
  }
}

TEST(RasterPaint, ColourAlphaScalesCoverageAndClampsAboveOne) {
  Contour square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  struct Case {
    float alpha;
    float expected;
  } cases[] = {{0.5f, 0.5f}, {0.25f, 0.25f}, {1, 1}, {2, 1}, {-1, 0}};
  for (const Case& c : cases) {
    RasterImage img = Draw(FillOp{{square}, Paint::Solid({0.2f, 0.4f, 0.6f, c.alpha}), 0}, 4, 4);
    EXPECT_NEAR(CoverageAt(img, 1, 1), c.expected, 1.0f / 255) << "alpha " << c.alpha;
  }
}

TEST(RasterPaint, OpsBlendSourceOverInOrder) {
  Contour square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  Picture p{"blend", 4, 4, {FillOp{{square}, Paint::Solid(Rgb(255, 0, 0)), 0},
                            FillOp{{square}, Paint::Solid(Rgb(0, 0, 255, 128)), 0}}};
  RasterImage img = Rasterize(p, 4, 4, nullptr);
  const uint8_t* px = PixelAt(img, 2, 2);
  EXPECT_NEAR(px[0], 127, 1);
  EXPECT_EQ(px[1], 0);
  EXPECT_NEAR(px[2], 128, 1);
  EXPECT_EQ(px[3], 255);
  // Half-transparent over transparent keeps its own colour (straight alpha out).
  Picture q{"over", 4, 4, {FillOp{{square}, Paint::Solid(Rgb(40, 80, 120, 64)), 0}}};
  RasterImage alone = Rasterize(q, 4, 4, nullptr);
  const uint8_t* a = PixelAt(alone, 1, 1);
  EXPECT_NEAR(a[0], 40, 1);
  EXPECT_NEAR(a[1], 80, 1);
  EXPECT_NEAR(a[2], 120, 1);
  EXPECT_EQ(a[3], 64);
}

TEST(RasterPaint, InvisibleOpsLeaveEveryPixelUnchanged) {
  std::vector<Contour> blob = PathBuilder().AddEllipse(10, 10, 7, 5).Build();
  std::vector<DrawOp> base = {
      FillOp{PathBuilder().AddRect(0, 0, 20, 20).Build(), Paint::Linear(Rgb(10, 200, 30, 180), {0, 0}, Rgb(250, 5, 90, 90), {20, 20}), 0},
      FillOp{blob, Paint::Solid(Rgb(30, 60, 90, 200)), 0},
  };
  Color clear{1, 1, 1, 0};
  DrawOp invisible[] = {
      FillOp{blob, Paint::Solid(clear), 0},
      FillOp{blob, Paint::Solid(clear), 3},
      FillOp{blob, Paint::Radial(clear, {10, 10}, clear, 5), 0},
      StrokeOp{blob, Paint::Solid(clear), 2},
      FillOp{blob, Paint::Solid(kWhite), 0},  // sanity: this one must change pixels
  };
  RasterImage before = Rasterize(Picture{"base", 20, 20, base}, 20, 20, nullptr);
  for (size_t i = 0; i < std::size(invisible); ++i) {
    std::vector<DrawOp> ops = base;
    ops.push_back(invisible[i]);
    RasterImage after = Rasterize(Picture{"more", 20, 20, ops}, 20, 20, nullptr);
    bool last = i + 1 == std::size(invisible);
    EXPECT_EQ(after.rgba == before.rgba, !last) << "op " << i;
  }
}

TEST(RasterPaint, GradientsReachTheirEndColoursAndClampBeyond) {
  Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  std::vector<Contour> all = PathBuilder().AddRect(0, 0, 40, 10).Build();
  RasterImage linear = Draw(FillOp{all, Paint::Linear(red, {5, 0}, blue, {35, 0}), 0}, 40, 10);
  RasterImage radial = Draw(FillOp{all, Paint::Radial(red, {20.5f, 5.5f}, blue, 10), 0}, 40, 10);
  struct Case {
    const RasterImage* img;
    int x, y;
    float t;  // expected share of the end colour at the pixel centre
  } cases[] = {
      {&linear, 0, 5, 0},                  // before the start: start colour
      {&linear, 5, 5, 0.5f / 30},          // pixel centres are at + 0.5
      {&linear, 19, 2, 14.5f / 30},
      {&linear, 34, 5, 29.5f / 30},
      {&linear, 39, 5, 1},                 // after the end: end colour
      {&radial, 20, 5, 0},                 // the centre
      {&radial, 25, 5, 0.5f},              // half the radius out
      {&radial, 39, 0, 1},                 // beyond the radius
  };
  for (const Case& c : cases) {
    const uint8_t* px = PixelAt(*c.img, c.x, c.y);
    EXPECT_NEAR(px[0], 255 * (1 - c.t), 1) << "pixel " << c.x << "," << c.y;
    EXPECT_NEAR(px[2], 255 * c.t, 1) << "pixel " << c.x << "," << c.y;
    EXPECT_EQ(px[3], 255);
  }
}

TEST(RasterPaint, VerticalGradientVariesDownTheRows) {
  Color top{0, 0, 0, 1}, bottom{0, 1, 0, 1};
  RasterImage img = Draw(FillOp{PathBuilder().AddRect(0, 0, 4, 50).Build(), Paint::Linear(top, {0, 0}, bottom, {0, 50}), 0}, 4, 50);
  for (int y = 0; y < 50; ++y) {
    int expected = static_cast<int>(std::lround(255 * (y + 0.5f) / 50));
    EXPECT_NEAR(PixelAt(img, 1, y)[1], expected, 1) << "row " << y;
    EXPECT_EQ(PixelAt(img, 1, y)[1], PixelAt(img, 3, y)[1]);
  }
}

// Coverage of the pixel [x, x + 1) next to a straight edge at e (covered
// to the right of it) blurred by a Gaussian of standard deviation sigma.
double BlurredEdge(double x, double e, double sigma) {
  auto step = [&](double u) { return 0.5 * std::erfc(-u / (sigma * std::sqrt(2.0))); };
  auto integral = [&](double u) {  // of step, from minus infinity to u
    return u * step(u) + sigma / std::sqrt(2 * std::numbers::pi) * std::exp(-u * u / (2 * sigma * sigma));
  };
  return integral(x + 1 - e) - integral(x - e);
}

TEST(RasterBlur, SoftensTheEdgeLikeAGaussianOfHalfTheRadius) {
  struct Case {
    float blur;
    int scale;
  } cases[] = {{2, 1}, {4, 1}, {8, 1}, {2, 4}, {3, 2}};
  for (const Case& c : cases) {
    // A large square: near the middle of its left side only that edge matters.
    std::vector<Contour> square = PathBuilder().AddRect(20, 20, 40, 40).Build();
    RasterImage img = Draw(FillOp{square, Paint::Solid(kWhite), c.blur}, 80, 80, 80 * c.scale, 80 * c.scale);
    double sigma = c.blur / 2.0 * c.scale, edge = 20.0 * c.scale;
    for (int dx = -static_cast<int>(3 * sigma) - 1; dx <= static_cast<int>(3 * sigma); ++dx) {
      int x = static_cast<int>(edge) + dx;
      EXPECT_NEAR(CoverageAt(img, x, 40 * c.scale), BlurredEdge(x, edge, sigma), 0.03)
          << "blur " << c.blur << " scale " << c.scale << " pixel " << x;
    }
  }
}

// A rectangle blurred by a Gaussian is the product of two blurred steps.
double BlurredRect(double cx, double cy, double x0, double y0, double x1, double y1, double sigma) {
  auto phi = [&](double u) { return 0.5 * std::erfc(-u / (sigma * std::sqrt(2.0))); };
  return (phi(x1 - cx) - phi(x0 - cx)) * (phi(y1 - cy) - phi(y0 - cy));
}

TEST(RasterBlur, WideBlursOnACoarserGridStillMatchTheGaussian) {
  // Standard deviations of many pixels are blurred on a coarser grid and
  // sampled back; the result must not show it.
  struct Case {
    float blur;
    int scale;
  } cases[] = {{24, 1}, {16, 2}, {40, 1}, {12, 3}};
  for (const Case& c : cases) {
    const int size = 160 * c.scale;
    RasterImage img =
        Draw(FillOp{PathBuilder().AddRect(50, 60, 60, 40).Build(), Paint::Solid(kWhite), c.blur}, 160, 160, size, size);
    const double sigma = c.blur / 2.0 * c.scale, s = c.scale;
    double worst = 0;
    for (int y = 0; y < size; y += 3)
      for (int x = 0; x < size; x += 3) {
        const double want = BlurredRect(x + 0.5, y + 0.5, 50 * s, 60 * s, 110 * s, 100 * s, sigma);
        worst = std::max(worst, std::fabs(CoverageAt(img, x, y) - want));
      }
    EXPECT_LT(worst, 0.03) << "blur " << c.blur << " scale " << c.scale;
  }
}

TEST(RasterBlur, KeepsTheTotalCoverage) {
  std::vector<Contour> blob = PathBuilder().AddEllipse(40, 40, 15, 9).Build();
  RasterImage sharp = FillWhite(blob, 80, 80);
  for (float blur : {0.5f, 3.0f, 10.0f}) {
    RasterImage soft = Draw(FillOp{blob, Paint::Solid(kWhite), blur}, 80, 80);
    EXPECT_NEAR(TotalCoverage(soft), TotalCoverage(sharp), 0.01 * TotalCoverage(sharp)) << "blur " << blur;
  }
}

TEST(RasterBlur, ShapesJustOffThePictureBlurOntoIt) {
  RasterImage img = Draw(FillOp{PathBuilder().AddRect(-10, -5, 10, 40).Build(), Paint::Solid(kWhite), 4}, 30, 30);
  // Covered left of x = 0, so the complement of a right-covered edge.
  for (int x = 0; x < 6; ++x) EXPECT_NEAR(CoverageAt(img, x, 15), 1 - BlurredEdge(x, 0, 2), 0.03) << "pixel " << x;
}

TEST(RasterBlur, ColumnsBlurredTogetherMatchEachBlurredAlone) {
  // Columns are blurred several at a time; each must come out as it does on
  // its own, to the bit, zero columns included.
  Lcg rng{5};
  for (float sigma : {0.4f, 1.7f, 3.0f, 6.5f}) {
    raster::CoverageMask mask;
    mask.box = {0, 0, 11, 37};
    for (int i = 0; i < 11 * 37; ++i) mask.values.push_back(i % 11 == 2 ? 0 : rng.Next(0, 1));
    raster::CoverageMask together = mask;
    raster::BlurMask(together, 0, sigma);
    for (int x = 0; x < 11; ++x) {
      raster::CoverageMask alone;
      alone.box = {0, 0, 1, 37};
      for (int y = 0; y < 37; ++y) alone.values.push_back(mask.At(x, y));
      raster::BlurMask(alone, 0, sigma);
      for (int y = 0; y < 37; ++y)
        ASSERT_EQ(together.At(x, y), alone.At(0, y)) << "sigma " << sigma << " at " << x << "," << y;
    }
  }
}

TEST(RasterStroke, CoversItsWidthAcrossTheOutline) {
  for (float width : {1.0f, 2.5f, 6.0f}) {
    // The outline of a square: each row through the middle crosses two sides.
    RasterImage img = Draw(StrokeOp{PathBuilder().AddRect(10, 10, 30, 30).Build(), Paint::Solid(kWhite), width}, 50, 50);
    for (int y : {20, 25, 31}) {
      double row = 0;
      for (int x = 0; x < 50; ++x) row += CoverageAt(img, x, y);
      EXPECT_NEAR(row, 2 * width, 0.02) << "width " << width << " row " << y;
    }
    // The sides are centred on the outline.
    EXPECT_EQ(CoverageAt(img, 25, 25), 0.0f);
    EXPECT_NEAR(CoverageAt(img, 9, 25) + CoverageAt(img, 10, 25), std::min(width, 2.0f), 0.02) << "width " << width;
  }
}

TEST(RasterStroke, JoinsAreRound) {
  float width = 10;  // half width 5 around the corner at (20, 20)
  RasterImage img = Draw(StrokeOp{PathBuilder().AddRect(20, 20, 30, 30).Build(), Paint::Solid(kWhite), width}, 60, 60);
  // Along the outer diagonal of the corner, covered up to 5 units from it.
  float d = 5 / std::sqrt(2.0f);
  EXPECT_EQ(CoverageAt(img, static_cast<int>(20 - 0.7f * d), static_cast<int>(20 - 0.7f * d)), 1.0f);
  EXPECT_EQ(CoverageAt(img, static_cast<int>(20 - 1.25f * d), static_cast<int>(20 - 1.25f * d)), 0.0f);  // a mitre would cover this
  // Total area: four sides, less the squares where they overlap inside the
  // corners, plus four quarter discs outside them.
  double area = 4 * 30 * width - 4 * 25 + kPi * 25;
  EXPECT_NEAR(TotalCoverage(img), area, 0.005 * area);
}

TEST(RasterStroke, TwoPointContourIsARoundEndedLine) {
  RasterImage img = Draw(StrokeOp{{{{10, 10}, {30, 10}}}, Paint::Solid(kWhite), 4}, 40, 20);
  double area = 20 * 4 + kPi * 4;
  EXPECT_NEAR(TotalCoverage(img), area, 0.01 * area);
  for (int x : {12, 20, 27}) {
    double column = 0;
    for (int y = 0; y < 20; ++y) column += CoverageAt(img, x, y);
    EXPECT_NEAR(column, 4, 0.02) << "column " << x;
  }
}

// Returns a fixed mask and records what it was asked for.
class FakeGlyphs : public GlyphSource {
 public:
  GlyphRun Render(const std::string& utf8, float pixelSize, bool bold) override {
    lastText = utf8;
    lastSize = pixelSize;
    lastBold = bold;
    GlyphRun run;
    run.width = 4;
    run.height = 3;
    run.baseline = 2;
    run.coverage = {255, 255, 255, 255, 255, 128, 128, 255, 0, 0, 0, 0};
    return run;
  }
  std::string lastText;
  float lastSize = 0;
  bool lastBold = false;
};

TEST(RasterStroke, ALineCoversTheSameWhetherItsQuadIsFilledOnceOrTwice) {
  // A line's outline runs there and back; its quad, made once, covers
  // exactly what two coincident copies of it do (the scan goes by where the
  // winding leaves and returns to zero), crossing other lines or not.
  Lcg rng{31};
  for (int trial = 0; trial < 40; ++trial) {
    std::vector<Contour> lines;
    for (int i = 0, n = 1 + trial % 6; i < n; ++i)
      lines.push_back({{rng.Next(-2, 30), rng.Next(-2, 22)}, {rng.Next(-2, 30), rng.Next(-2, 22)}});
    const float width = rng.Next(0.2f, 5);
    const float scale = rng.Next(0.7f, 3.1f);
    const int pw = static_cast<int>(28 * scale), ph = static_cast<int>(20 * scale);
    const RasterImage stroked = Draw(StrokeOp{lines, Paint::Solid(kWhite), width}, 28, 20, pw, ph);
    std::vector<Contour> twice;
    for (const Contour& line : lines) {
      // Each line's pieces come in order: its quad, then its two round ends.
      // The tolerance the rasterizer strokes with: 0.03 pixels.
      const float tolerance = 0.03f / std::max(static_cast<float>(pw) / 28, static_cast<float>(ph) / 20);
      std::vector<Contour> pieces = raster::StrokeOutlines({line}, width, tolerance);
      twice.insert(twice.end(), pieces.begin(), pieces.end());
      if (pieces.size() == 3) twice.push_back(pieces.front());
    }
    const RasterImage filled = FillWhite(twice, 28, 20, pw, ph);
    EXPECT_EQ(stroked.rgba, filled.rgba) << "trial " << trial;
  }
}

TEST(RasterText, PlacesTheRunByAlignAndBaselineAndTintsIt) {
  struct Case {
    TextAlign align;
    int left;  // expected mask left edge, pixels
  } cases[] = {{TextAlign::Left, 10}, {TextAlign::Center, 8}, {TextAlign::Right, 6}};
  for (const Case& c : cases) {
    FakeGlyphs glyphs;
    // At 2x: pos (5, 6) is pixel (10, 12); the baseline is 2 rows below the top.
    RasterImage img = Draw(TextOp{"Hi", {5, 6}, 7, Rgb(200, 100, 50, 255), true, c.align}, 20, 20, 40, 40, &glyphs);
    EXPECT_EQ(glyphs.lastText, "Hi");
    EXPECT_FLOAT_EQ(glyphs.lastSize, 14);
    EXPECT_TRUE(glyphs.lastBold);
    const uint8_t* full = PixelAt(img, c.left, 10);
    EXPECT_EQ(full[0], 200);
    EXPECT_EQ(full[1], 100);
    EXPECT_EQ(full[2], 50);
    EXPECT_EQ(full[3], 255);
    EXPECT_NEAR(CoverageAt(img, c.left + 1, 11), 128 / 255.0f, 1.0f / 255);
    EXPECT_EQ(CoverageAt(img, c.left - 1, 10), 0.0f);
    EXPECT_EQ(CoverageAt(img, c.left + 4, 10), 0.0f);
    EXPECT_EQ(CoverageAt(img, c.left, 9), 0.0f);
    EXPECT_EQ(CoverageAt(img, c.left, 12), 0.0f);  // the mask's last row is empty
  }
}

TEST(RasterText, IsSkippedWithoutGlyphs) {
  RasterImage img = Draw(TextOp{"Hi", {5, 6}, 7, kWhite, false, TextAlign::Left}, 20, 20);
  EXPECT_EQ(TotalCoverage(img), 0.0);
}

// The picture rasterized in bands of rows cut at `cuts` (between 0 and
// height), each into its own rows of one image.
RasterImage InBands(const Picture& p, int width, int height, std::vector<int> cuts, GlyphSource* glyphs) {
  RasterImage img;
  img.width = width;
  img.height = height;
  img.rgba.assign(size_t(width) * size_t(height) * 4, 0x5a);  // every byte must be written
  cuts.insert(cuts.begin(), 0);
  cuts.push_back(height);
  for (size_t i = 0; i + 1 < cuts.size(); ++i)
    RasterizeRows(p, width, height, cuts[i], cuts[i + 1], glyphs, img.rgba.data() + size_t(cuts[i]) * width * 4);
  return img;
}

TEST(RasterBands, BandsOfRowsPutTogetherAreTheWholeRasterToTheBit) {
  // Edges on whole and half pixels (ties in every order the scanner sorts
  // by), shapes crossing the cuts, self-intersecting ones, blurs on the fine
  // and on the coarse grid, a stroke, gradients and text.
  Lcg rng{23};
  PictureBuilder b("bands", 64, 96);
  b.Fill(PathBuilder().AddRect(0, 0, 64, 96).Build(),
         Paint::Linear(Rgb(20, 60, 30), {0, 0}, Rgb(90, 10, 40), {64, 96}));
  for (int i = 0; i < 12; ++i) {
    Contour c;
    for (int k = 0, n = 3 + i % 4; k < n; ++k)
      c.push_back({std::round(rng.Next(-4, 68) * 2) / 2, std::round(rng.Next(-4, 100))});
    b.Fill({c}, Paint::Solid(Rgb(200, 180, 90, 120)));
  }
  b.Fill(PathBuilder().AddEllipse(30, 40, 20, 30).Build(),
         Paint::Radial(Rgb(255, 255, 255, 90), {30, 40}, Rgb(0, 0, 0, 0), 30), 3);
  b.Fill(PathBuilder().AddEllipse(34, 50, 24, 36).Build(), Paint::Solid(Rgb(10, 10, 60, 140)), 60);
  b.Stroke(PathBuilder().AddEllipse(20, 70, 12, 9).Build(), Paint::Solid(Rgb(250, 240, 200)), 1.5f);
  b.Text("Hi", {32, 47}, 6, Rgb(255, 255, 255, 200));
  const PictureRef p = b.Build();
  const std::vector<std::vector<int>> splits = {
      {48}, {1, 2, 3}, {13, 27, 29, 50, 95}, {12, 24, 36, 48, 60, 72, 84}, {0, 96}};
  FakeGlyphs glyphs;
  for (const std::pair<int, int>& size : {std::pair{64, 96}, std::pair{101, 149}}) {
    const RasterImage whole = Rasterize(*p, size.first, size.second, &glyphs);
    for (std::vector<int> cuts : splits) {
      for (int& c : cuts) c = c * size.second / 96;
      const RasterImage banded = InBands(*p, size.first, size.second, cuts, &glyphs);
      ASSERT_EQ(banded.rgba.size(), whole.rgba.size());
      EXPECT_TRUE(banded.rgba == whole.rgba) << size.first << "x" << size.second << ", " << cuts.size() + 1 << " bands";
    }
  }
}

TEST(RasterBlendOnto, CompositesSourceOverAndClips) {
  RasterImage dst{4, 4, std::vector<uint8_t>(4 * 4 * 4, 0)};
  for (size_t i = 0; i < dst.rgba.size(); i += 4) {
    dst.rgba[i] = 255;
    dst.rgba[i + 3] = 255;  // opaque red
  }
  RasterImage src{2, 2, {0, 0, 255, 255, 0, 0, 255, 128, 0, 255, 0, 64, 0, 255, 0, 0}};
  BlendOnto(dst, src, 3, -1);  // only the bottom-left source pixel lands, on (3, 0)
  const uint8_t* hit = PixelAt(dst, 3, 0);
  EXPECT_NEAR(hit[0], 255 - 64, 1);
  EXPECT_NEAR(hit[1], 64, 1);
  EXPECT_EQ(hit[2], 0);
  EXPECT_EQ(hit[3], 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (x != 3 || y != 0) {
        EXPECT_EQ(PixelAt(dst, x, y)[0], 255) << x << "," << y;
      }

  RasterImage clear{1, 1, {0, 0, 0, 0}};
  BlendOnto(clear, RasterImage{1, 1, {90, 60, 30, 100}}, 0, 0);
  EXPECT_EQ(clear.rgba, (std::vector<uint8_t>{90, 60, 30, 100}));
}

}  // namespace
}  // namespace velmora
