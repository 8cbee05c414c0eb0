#pragma once
// Screenshots without a window: a draw list painted by the window's own
// renderer code into memory. Needs no display and no SDL video.

#include <memory>
#include <string>

#include "platform/Damage.h"
#include "platform/Draw.h"
#include "platform/Glyphs.h"
#include "platform/raster/Raster.h"
#include "platform/sdl/SdlRenderer.h"

namespace velmora {

// A screen in memory, painted by the same renderer as the window; its
// textures stay cached from one paint to the next.
class OffscreenCanvas {
 public:
  // Null (with a message) when the size is out of range or SDL cannot make it.
  static std::unique_ptr<OffscreenCanvas> Create(int width, int height, GlyphSource* glyphs, std::string* error);
  // The same with the renderer's limits given (the window's by default).
  static std::unique_ptr<OffscreenCanvas> Create(int width, int height, GlyphSource* glyphs,
                                                 SdlRenderer::Limits limits, std::string* error);
  ~OffscreenCanvas();
  void Paint(const DrawList& list, Color clear);
  // Repaints only the damage, over what the last paints left.
  void Paint(const DrawList& list, Color clear, const Damage& damage);
  // The last paint drew a stand-in: painting again draws more exactly.
  bool NeedsRefresh() const;
  // NeedsRefresh, and painting now would show more exact pictures.
  bool RefreshDue() const;
  bool Read(RasterImage& out, std::string* error = nullptr);
  int Width() const;
  int Height() const;

  struct Impl;

 private:
  explicit OffscreenCanvas(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Paints the list over `clear` into a width x height RGBA image, as the
// window's software renderer would given all the time it needs: every picture
// at its exact size. False with a reason on failure.
bool RenderOffscreen(const DrawList& list, int width, int height, Color clear, GlyphSource* glyphs, RasterImage& out,
                     std::string* error = nullptr);

// Paints the list as RenderOffscreen does and writes it as a PNG file.
bool WriteScreenshot(const DrawList& list, int width, int height, Color clear, GlyphSource* glyphs,
                     const std::string& path, std::string* error = nullptr);

}  // namespace velmora
