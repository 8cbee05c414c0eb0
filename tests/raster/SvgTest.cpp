/*
 * Draws small pictures with PictureBuilder, turns them into SVG text with PictureToSvg and looks
 * in it for exact fragments. Attribute order, spacing and number format therefore matter, while
 * the order of the elements goes unchecked. The first test covers fills, strokes and text, the
 * second the clamping of colour channels.
 */
#include "platform/raster/Svg.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(SvgTest, EveryKindOfOpBecomesItsSvgElement) {
  PictureBuilder b("test/svg", 40, 30);
  b.Fill(PathBuilder().AddRect(2, 3, 10, 5).Build(), Paint::Solid(Rgb(255, 0, 128, 51)));
  // Gradients and blurs are numbered in one sequence: this fill takes g0 and b1, so the stroke's
  // gradient below is g2. The solid fill takes no number.
  b.Fill(PathBuilder().AddRect(0, 0, 40, 30).Build(), Paint::Linear(Rgb(0, 0, 0), {0, 0}, Rgb(255, 255, 255), {40, 0}),
         6);
  b.Stroke(PathBuilder().AddRect(1, 1, 4, 4).Build(), Paint::Radial(Rgb(10, 20, 30), {5, 5}, Rgb(40, 50, 60), 8),
           1.5f);
  b.Text("A<B & \"C\"", {20, 25}, 12, Rgb(1, 2, 3), true, TextAlign::Right);
  const std::string svg = PictureToSvg(*b.Build());

  EXPECT_TRUE(Has(svg, "width=\"40\" height=\"30\" viewBox=\"0 0 40 30\""));
  // Alpha 51 of 255 is written as 0.2; the far corner is 2 + 10, 3 + 5.
  EXPECT_TRUE(Has(svg, "<path d=\"M2 3 L12 3 L12 8 L2 8 Z\" fill-rule=\"nonzero\" fill=\"#ff0080\" fill-opacity=\"0.2\"/>"))
      << svg;
  // The blur's deviation is half the blur, as the rasterizer's.
  EXPECT_TRUE(Has(svg, "<feGaussianBlur stdDeviation=\"3\"/>")) << svg;
  EXPECT_TRUE(Has(svg, "<linearGradient id=\"g0\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"40\" y2=\"0\">"))
      << svg;
  EXPECT_TRUE(Has(svg, "fill=\"url(#g0)\" filter=\"url(#b1)\"")) << svg;
  EXPECT_TRUE(Has(svg, "<radialGradient id=\"g2\" gradientUnits=\"userSpaceOnUse\" cx=\"5\" cy=\"5\" r=\"8\">")) << svg;
  EXPECT_TRUE(Has(svg, "stroke=\"url(#g2)\" stroke-width=\"1.5\" stroke-linejoin=\"round\"")) << svg;
  EXPECT_TRUE(Has(svg, "<stop offset=\"1\" stop-color=\"#28323c\" stop-opacity=\"1\"/>")) << svg;
  EXPECT_TRUE(Has(svg, "text-anchor=\"end\"") && Has(svg, "font-weight=\"bold\"")) << svg;
  EXPECT_TRUE(Has(svg, ">A&lt;B &amp; &quot;C&quot;</text>")) << svg;
}

TEST(SvgTest, ColoursOutOfRangeAreClampedAsTheRasterizerClampsThem) {
  PictureBuilder b("test/clamp", 10, 10);
  // Channels clamp to 1, 0, 0.5 and 1; 0.5 * 255 = 127.5 rounds up to 128, hex 80.
  b.Fill(PathBuilder().AddRect(0, 0, 10, 10).Build(), Paint::Solid({1.5f, -0.2f, 0.5f, 2.0f}));
  const std::string svg = PictureToSvg(*b.Build());
  EXPECT_TRUE(Has(svg, "fill=\"#ff0080\" fill-opacity=\"1\"")) << svg;
  EXPECT_FALSE(Has(svg, "<defs>")) << "a solid fill needs no definitions";
}

}  // namespace
}  // namespace velmora
