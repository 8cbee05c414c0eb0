#pragma once
// Text lines drawn by the browser in the page's font and read back as
// coverage masks, for the rasterizer's texts and the painter's text lines.

#include "platform/Glyphs.h"

namespace velmora {

class WebGlyphSource : public GlyphSource {
 public:
  GlyphRun Render(const std::string& utf8, float pixelSize, bool bold) override;
};

}  // namespace velmora
