#pragma once
// Screenshots without a window: a draw list painted by the window's own
// renderer code into memory. Needs no display and no SDL video.

#include <string>

#include "platform/Draw.h"
#include "platform/Glyphs.h"
#include "platform/raster/Raster.h"

namespace velmora {

// Paints the list over `clear` into a width x height RGBA image, exactly as
// the window's software renderer would. False with a reason on failure.
bool RenderOffscreen(const DrawList& list, int width, int height, Color clear, GlyphSource* glyphs, RasterImage& out,
                     std::string* error = nullptr);

// Paints the list as RenderOffscreen does and writes it as a PNG file.
bool WriteScreenshot(const DrawList& list, int width, int height, Color clear, GlyphSource* glyphs,
                     const std::string& path, std::string* error = nullptr);

}  // namespace velmora
