#include "platform/sdl/WindowPainter.h"

#include "platform/raster/CoverageCache.h"
#include "platform/sdl/PageFaults.h"

#include <SDL.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace velmora {

namespace {

// CLOCK_MONOTONIC in milliseconds: the clock a measuring script can read too.
double MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1.0e6;
}

SdlRenderer::Limits PooledLimits(TaskPool& pool) {
  SdlRenderer::Limits limits;
  limits.pool = &pool;
  return limits;
}

}  // namespace

size_t WindowPainter::CacheBytesFor(int width, int height) {
  const size_t screen = size_t(std::max(width, 1)) * size_t(std::max(height, 1)) * 4;
  return std::clamp(kCacheScreens * screen, kMinCacheBytes, kMaxCacheBytes);
}

WindowPainter::WindowPainter(SDL_Window* window, SDL_Renderer* renderer, bool software, GlyphSource* glyphs)
    : window_(window),
      sdl_(renderer),
      software_(software),
      renderer_(renderer, glyphs, PooledLimits(pool_)),
      frameLog_(std::getenv("VELMORA_FRAME_LOG") != nullptr) {}

WindowPainter::~WindowPainter() {
  if (canvas_) SDL_DestroyTexture(canvas_);
}

void WindowPainter::Invalidate() {
  // The software renderer's pixels are in the window's surface, which is
  // ours: lost ones on the screen only need showing again, not repainting
  // (a new surface is seen in Paint). A resize brings expose events over a
  // frame or two, and each whole repaint then costs tens of milliseconds.
  if (software_)
    presentAll_ = true;
  else
    damage_.Invalidate();
}

// A new window surface is fresh shared memory: faulted in from the pool
// rather than page by page during the frame's first clear.
void WindowPainter::FaultIn(SDL_Surface* s) {
  if (s->pixels) velmora::FaultIn(s->pixels, size_t(s->pitch) * size_t(s->h), pool_);
}

bool WindowPainter::SameSurface() {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  const bool same = s && s == surface_ && s->pixels == surfacePixels_ && s->w == surfaceW_ && s->h == surfaceH_;
  if (s && !same) FaultIn(s);
  surface_ = s;
  surfacePixels_ = s ? s->pixels : nullptr;
  surfaceW_ = s ? s->w : 0;
  surfaceH_ = s ? s->h : 0;
  return same;
}

void WindowPainter::DropTextures() {
  renderer_.DropTextures();
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  damage_.Invalidate();
}

void WindowPainter::FitCache(int width, int height) {
  if (width == width_ && height == height_) return;
  if (width_ > 0) {
    trimPending_ = true;
    coverageMark_ = raster::CoverageCache::Shared().BeginSize();
  }
  width_ = width;
  height_ = height;
  renderer_.SetCacheBytes(CacheBytesFor(width, height));
}

// The accelerated renderers' back buffers do not keep their pixels from one
// present to the next, so they paint into a texture that does.
bool WindowPainter::UseCanvas(int width, int height) {
  if (canvas_ && canvasW_ == width && canvasH_ == height) return true;
  if (canvas_) SDL_DestroyTexture(canvas_);
  canvas_ = nullptr;
  if (canvasFailed_) return false;
  canvas_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!canvas_) {
    canvasFailed_ = true;  // every frame is then painted whole
    return false;
  }
  canvasW_ = width;
  canvasH_ = height;
  damage_.Invalidate();
  return true;
}

void WindowPainter::Paint(const DrawList& items, int width, int height, Color clear) {
  const double start = frameLog_ ? MonotonicMs() : 0;
  FitCache(width, height);
  const bool kept = software_ ? SameSurface() : UseCanvas(width, height);
  if (software_) renderer_.SetSoftwareTarget(surface_);
  if (!kept) damage_.Invalidate();
  const Damage& damage = damage_.Update(items, width, height);
  if (!software_ && canvas_) SDL_SetRenderTarget(sdl_, canvas_);
  renderer_.Render(items, width, height, clear, damage);
  if (!software_ && canvas_) SDL_SetRenderTarget(sdl_, nullptr);
  Present();
  if (trimPending_ && !renderer_.NeedsRefresh()) {
    trimPending_ = false;
    renderer_.DropUndrawn();
    raster::CoverageCache::Shared().DropUnusedSince(coverageMark_);
    malloc_trim(0);  // the freed pixels go back to the system, not just to the heap
  }
  if (frameLog_) {
    const double end = MonotonicMs();
    std::fprintf(stderr,
                 "velmora: frame %dx%d at %.2f ms painted in %.2f ms, %lld pixels%s, cache %zu bytes, step %lld\n",
                 width, height, start, end - start, Repainted(), renderer_.NeedsRefresh() ? ", stand-ins" : "",
                 renderer_.CachedBytes(), step_);
  }
  // After the log: the frame is on the screen before the pool's work is
  // handed out (which makes the big pictures' textures here).
  renderer_.StartPoolWork();
}

void WindowPainter::Present() {
  if (!software_) {
    if (canvas_) SDL_RenderCopy(sdl_, canvas_, nullptr, nullptr);
    SDL_RenderPresent(sdl_);
    return;
  }
  // The software renderer draws into the window's surface: once its queued
  // copies are done, only the repainted rectangles go to the screen.
  const Damage& painted = renderer_.Painted();
  SDL_RenderFlush(sdl_);
  if (painted.full || presentAll_) {
    presentAll_ = false;
    SDL_UpdateWindowSurface(window_);
    return;
  }
  std::vector<SDL_Rect> rects;
  for (const PixelRect& r : painted.rects) rects.push_back({r.x, r.y, r.w, r.h});
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
}

}  // namespace velmora
