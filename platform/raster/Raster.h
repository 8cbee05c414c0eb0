#pragma once
// Pictures to pixels: the software rasterizer every host draws pictures with.

#include <cstddef>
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
// order with source-over blending. Fills use the non-zero winding rule and
// each pixel gets the exact area it has inside the outlines. Colours are
// clamped to 0..1 (so alpha above 1 counts as 1), and gradients blend their
// premultiplied colours, clamped beyond their ends; a gradient of no length
// or radius shows its end colour. A fill's blur is a Gaussian of standard
// deviation blur / 2, so its edge fades over about `blur` units on either
// side. Strokes have round joins. Text is drawn through glyphs at size times
// the vertical scale, on whole pixels, and skipped when glyphs is null.
// The coverage of outlines it fills or strokes again and again at the same
// scale is kept (raster::CoverageCache) and replayed, giving the pixels a
// fresh scan would; threads may rasterize at once
// (sharing a glyph source only if it allows that, as SdlGlyphSource does).
RasterImage Rasterize(const Picture& picture, int pixelWidth, int pixelHeight, GlyphSource* glyphs);

// The rows [top, bottom) of that image into out ((bottom - top) rows of
// pixelWidth * 4 bytes, every byte written): bands made apart, on threads
// of their own, put together are the whole raster to the bit.
void RasterizeRows(const Picture& picture, int pixelWidth, int pixelHeight, int top, int bottom, GlyphSource* glyphs,
                   uint8_t* out);

// Whether this thread keeps the rasterizer's buffers from picture to picture
// (not by default): a pool thread, whose pictures come in bursts, turns it on
// and frees them with ReleaseRasterScratch when the pool runs out of work, so
// that an idle pool holds no scratch memory.
void KeepRasterScratch(bool keep);
void ReleaseRasterScratch();
// The bytes of the rasterizer's buffers this thread keeps now.
size_t RasterScratchBytes();

// Composites src over dst (source-over) with src's top-left pixel at (x, y),
// clipped to dst.
void BlendOnto(RasterImage& dst, const RasterImage& src, int x, int y);

}  // namespace velmora
