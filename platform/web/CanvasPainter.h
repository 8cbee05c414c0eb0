#pragma once
// Draw lists painted on the page's canvas: each picture rasterized by our
// rasterizer at its on-screen pixel size once and each text line drawn by
// the browser once, both kept by the loader as textures; a frame is a list
// of texture draws with their transforms, painted by the canvas itself.

#include <memory>
#include <vector>

#include "platform/Damage.h"
#include "platform/Draw.h"
#include "platform/Glyphs.h"

namespace velmora {

class CanvasPainter : public Renderer {
 public:
  explicit CanvasPainter(GlyphSource* glyphs);
  ~CanvasPainter() override;
  CanvasPainter(const CanvasPainter&) = delete;
  CanvasPainter& operator=(const CanvasPainter&) = delete;

  void Render(const DrawList& items, int width, int height, Color clear) override;
  // Repaints only the damage (all of it when full), leaving the rest of the
  // canvas as the last frame left it.
  void Render(const DrawList& items, int width, int height, Color clear, const Damage& damage);
  // True when the last frame drew a stretched stand-in: painting the same
  // list again draws it exactly.
  bool NeedsRefresh() const;
  // Draws sent by the last frame.
  int LastDraws() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
