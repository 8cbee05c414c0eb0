#pragma once
// Paints a window's frames by their damage: only the rectangles that
// changed since the frame on screen are repainted and presented. The
// software renderer paints straight into the window's surface and presents
// just those rectangles; an accelerated one repaints them into a canvas
// texture kept between frames, which it then shows whole. A new size, lost
// pixels or a frame that changes most of the screen repaint everything.

#include <cstddef>
#include <cstdint>

#include "platform/Damage.h"
#include "platform/Draw.h"
#include "platform/Glyphs.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/ThreadPool.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace velmora {

class WindowPainter {
 public:
  // Texture memory kept between frames, in screens of 4-byte pixels, and
  // bounds for tiny and huge windows.
  static constexpr size_t kCacheScreens = 6;
  static constexpr size_t kMinCacheBytes = size_t{16} << 20;
  static constexpr size_t kMaxCacheBytes = size_t{256} << 20;
  static size_t CacheBytesFor(int width, int height);

  WindowPainter(SDL_Window* window, SDL_Renderer* renderer, bool software, GlyphSource* glyphs);
  ~WindowPainter();
  WindowPainter(const WindowPainter&) = delete;
  WindowPainter& operator=(const WindowPainter&) = delete;

  // Paints and presents the list on the width x height output.
  void Paint(const DrawList& items, int width, int height, Color clear);
  // The window's pixels on the screen were lost: the next Paint shows them
  // all again.
  void Invalidate();
  // The renderer lost its textures.
  void DropTextures();
  // The last frame drew a stand-in: painting again draws it exactly, once
  // the pool has made it.
  bool NeedsRefresh() const { return renderer_.NeedsRefresh(); }
  // Painting now would show more exact pictures than the last frame.
  bool RefreshDue() const { return renderer_.RefreshDue(); }
  // Uploads the pictures the pool has made so far; then RefreshDue.
  bool UploadPoolWork() { return renderer_.UploadPoolWork(); }
  // The pixels the last Paint repainted.
  long long Repainted() const { return renderer_.Painted().Area(); }
  // The engine step the next Paint shows, for the frame log.
  void SetStep(long long step) { step_ = step; }

 private:
  bool UseCanvas(int width, int height);
  void FaultIn(SDL_Surface* surface);
  // Whether the software renderer still draws into the surface it drew
  // into last (so the pixels there are the last frame's).
  bool SameSurface();
  void Present();
  void FitCache(int width, int height);

  SDL_Window* window_;
  SDL_Renderer* sdl_;
  bool software_;
  // Makes a new size's pictures; outlives the renderer, whose cache waits
  // for what it has under way.
  ThreadPool pool_;
  SdlRenderer renderer_;
  DamageTracker damage_;
  SDL_Texture* canvas_ = nullptr;
  int canvasW_ = 0, canvasH_ = 0;
  bool canvasFailed_ = false;
  SDL_Surface* surface_ = nullptr;
  const void* surfacePixels_ = nullptr;
  int surfaceW_ = 0, surfaceH_ = 0;
  // The next software present shows the whole surface.
  bool presentAll_ = false;
  int width_ = 0, height_ = 0;
  // After a resize, what the old size left in the cache goes once the new
  // size is drawn exactly, with the outline coverage not used since the
  // size changed (the coverage cache's uses then).
  bool trimPending_ = false;
  uint64_t coverageMark_ = 0;
  // VELMORA_FRAME_LOG set: each frame's size, paint time and repainted
  // pixels go to standard error, for measuring.
  bool frameLog_;
  long long step_ = 0;
};

}  // namespace velmora
