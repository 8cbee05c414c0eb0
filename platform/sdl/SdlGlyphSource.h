#pragma once
// Text for the rasterizer from the system's DejaVu Sans through SDL_ttf.

#include <memory>
#include <string>

#include "platform/Glyphs.h"

namespace velmora {

// A GlyphSource backed by SDL_ttf. Works without a display (it needs no SDL
// video) and may be used from several threads: rendering is serialised.
class SdlGlyphSource : public GlyphSource {
 public:
  // Finds DejaVu Sans (regular and bold) through fontconfig, falling back to
  // the usual Debian paths; null with a reason in error if no font opens.
  static std::unique_ptr<SdlGlyphSource> Create(std::string* error = nullptr);
  ~SdlGlyphSource() override;
  SdlGlyphSource(const SdlGlyphSource&) = delete;
  SdlGlyphSource& operator=(const SdlGlyphSource&) = delete;

  // Renders at the em size rounded to whole pixels; baseline is the font's ascent.
  GlyphRun Render(const std::string& utf8, float pixelSize, bool bold) override;

 private:
  struct Fonts;
  explicit SdlGlyphSource(std::unique_ptr<Fonts> fonts);
  std::unique_ptr<Fonts> fonts_;
};

}  // namespace velmora
