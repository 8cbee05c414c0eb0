#pragma once
// Text as coverage masks. The rasterizer draws the text of pictures through
// this interface; a host provides it from a real font.

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// One rendered line of text: an 8-bit coverage mask.
struct GlyphRun {
  int width = 0;
  int height = 0;
  int baseline = 0;  // rows from the top of the mask to the baseline
  std::vector<uint8_t> coverage;  // width * height, row-major, top row first
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // Renders utf8 at an em size of pixelSize pixels; an empty run for empty text.
  virtual GlyphRun Render(const std::string& utf8, float pixelSize, bool bold) = 0;
};

}  // namespace velmora
