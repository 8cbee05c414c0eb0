#pragma once
// Draw lists painted with an SDL renderer: the window's, or a software one
// over a memory surface for screenshots. The same code serves both, so a
// screenshot shows what the window shows.

#include <cstddef>
#include <memory>

#include "platform/Damage.h"
#include "platform/Draw.h"
#include "platform/Glyphs.h"
#include "platform/TaskPool.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace velmora {

// Paints draw lists through an SDL_Renderer. Pictures and text lines are
// kept as textures (see TextureCache), so a frame of an unchanged table is
// only texture copies; a frame may repaint only its damage, leaving the
// rest of the target as the last frame left it. Destroy it before its
// SDL_Renderer.
class SdlRenderer : public Renderer {
 public:
  struct Limits {
    // Texture memory kept between frames; a frame keeps all it draws even
    // past this.
    size_t cacheBytes = size_t{64} << 20;
    // Rasterizing time a frame may spend before a picture whose new size is
    // not cached yet is drawn from another cached size (stretched) instead;
    // the exact one follows in a later frame (see NeedsRefresh).
    double rasterSecondsPerFrame = 0.008;
    // Threads that make the pictures a frame has no time for (a resize's):
    // frames show them as they become ready. Null: all are made on frames.
    TaskPool* pool = nullptr;
  };

  SdlRenderer(SDL_Renderer* renderer, GlyphSource* glyphs);
  SdlRenderer(SDL_Renderer* renderer, GlyphSource* glyphs, Limits limits);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears the renderer's target and paints the list; does not present.
  void Render(const DrawList& items, int width, int height, Color clear) override;
  // Clears and repaints only the damage's rectangles (the whole target when
  // it is full), clipped to each; does not present. The damage's hidden
  // flags are taken as the list's when there is one per item.
  void Render(const DrawList& items, int width, int height, Color clear, const Damage& damage);

  // What the last Render repainted (its damage, with the places of the
  // last frame's stand-ins): what a host presents.
  const Damage& Painted() const;

  // Texture memory kept between frames (see Limits::cacheBytes).
  void SetCacheBytes(size_t bytes);

  // Textures held in the cache (pictures and text lines).
  size_t CachedTextures() const;
  size_t CachedBytes() const;
  // Pictures rasterized and text lines rendered by the last Render.
  int RasterizedThisFrame() const;
  // True when the last Render drew a stretched stand-in for some picture:
  // rendering the same list again draws it exactly.
  bool NeedsRefresh() const;
  // NeedsRefresh, and rendering again now would show more exact pictures
  // (some made on the pool are ready, or none is under way there).
  bool RefreshDue() const;
  // Hands the pool the pictures the last Render asked it to make: a host
  // calls this once the frame is shown (the next Render does it anyway).
  void StartPoolWork();
  // Uploads what the pool has made so far (between frames, so that the
  // frame showing it only copies); then RefreshDue.
  bool UploadPoolWork();
  // Forgets every texture, for when the renderer lost them (device reset).
  void DropTextures();
  // Frees the textures the last Render did not draw.
  void DropUndrawn();
  // The memory a software renderer draws into (a window's surface; null:
  // none known). A whole frame is then composed there directly, in bands
  // over the pool, rather than copy by copy, to the same pixels.
  void SetSoftwareTarget(SDL_Surface* surface);
  // Whether the last Render composed its frame so (see SetSoftwareTarget).
  bool Composed() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
