#pragma once
// Pictures to pixels: the software rasterizer every host draws pictures with.

#include <cstdint>
#include <vector>

#include "platform/Glyphs.h"
#include "platform/Picture.h"

namespace velmora {

// An 8-bit RGBA image: straight alpha, row-major, top row first.
struct RasterImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};

// Draws the picture onto a transparent pixelWidth x pixelHeight image, its
// units (0..width, 0..height, y down) stretched onto the pixels, the ops in
// order with source-over blending. Edges are anti-aliased; fills use the
// non-zero winding rule. A fill's blur is a Gaussian of standard deviation
// blur / 2, so its edge fades over about `blur` units on either side. Text is
// drawn through glyphs, and skipped when glyphs is null. Safe to call from
// several threads at once with different glyph sources.
RasterImage Rasterize(const Picture& picture, int pixelWidth, int pixelHeight, GlyphSource* glyphs);

// Composites src over dst (source-over) with src's top-left pixel at (x, y),
// clipped to dst.
void BlendOnto(RasterImage& dst, const RasterImage& src, int x, int y);

}  // namespace velmora
