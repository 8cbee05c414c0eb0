/*
 * Paints draw lists into an SDL surface in memory through a software renderer, then copies the
 * pixels out as RGBA or a PNG. Create builds surface, renderer and painter in that order, each on
 * top of the one before, and the canvas owns all three. Paint draws into the surface and Read
 * copies out what the paints so far have left there. The two free functions at the end make a
 * canvas for a single paint and drop it on return.
 */
#include "platform/sdl/OffscreenShot.h"

#include <SDL.h>

#include <limits>

#include "platform/raster/Png.h"
#include "platform/sdl/SdlRenderer.h"

namespace velmora {

namespace {

// At this limit a row is 16384 * 4 = 65536 bytes and a whole image 2^30 bytes, so the int
// arithmetic on sides and pitches here cannot overflow.
constexpr int kMaxSide = 16384;

// Call it right after the SDL call that failed, since SDL_GetError gives the latest message. A
// null error is allowed.
bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + SDL_GetError();
  return false;
}

}  // namespace

struct OffscreenCanvas::Impl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderer> painter;
  ~Impl() {
    painter.reset();  // its textures belong to the renderer
    // The renderer draws into the surface without owning it, so the surface is freed last. The
    // null checks let a half-built Impl be destroyed when Create returns early.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::Create(int width, int height, GlyphSource* glyphs,
                                                         std::string* error) {
  return Create(width, height, glyphs, SdlRenderer::Limits{}, error);
}

std::unique_ptr<OffscreenCanvas> OffscreenCanvas::Create(int width, int height, GlyphSource* glyphs,
                                                         SdlRenderer::Limits limits, std::string* error) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    if (error) *error = "screenshot size out of range: " + std::to_string(width) + "x" + std::to_string(height);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!impl->surface) {
    Fail(error, "cannot make a screenshot surface");
    return nullptr;
  }
  impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->renderer) {
    Fail(error, "cannot make a software renderer");
    return nullptr;
  }
  impl->painter = std::make_unique<SdlRenderer>(impl->renderer, glyphs, limits);
  return std::unique_ptr<OffscreenCanvas>(new OffscreenCanvas(std::move(impl)));
}

OffscreenCanvas::OffscreenCanvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
OffscreenCanvas::~OffscreenCanvas() = default;
int OffscreenCanvas::Width() const { return impl_->surface->w; }
int OffscreenCanvas::Height() const { return impl_->surface->h; }

void OffscreenCanvas::Paint(const DrawList& list, Color clear) {
  impl_->painter->Render(list, Width(), Height(), clear);
  impl_->painter->StartPoolWork();
}

void OffscreenCanvas::Paint(const DrawList& list, Color clear, const Damage& damage) {
  impl_->painter->Render(list, Width(), Height(), clear, damage);
  impl_->painter->StartPoolWork();
}

bool OffscreenCanvas::NeedsRefresh() const { return impl_->painter->NeedsRefresh(); }
bool OffscreenCanvas::RefreshDue() const { return impl_->painter->RefreshDue(); }

bool OffscreenCanvas::Read(RasterImage& out, std::string* error) {
  RasterImage img;
  img.width = Width();
  img.height = Height();
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  // Reads into a local image with tightly packed rows, so a failure leaves out untouched.
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) != 0)
    return Fail(error, "cannot read the screenshot's pixels");
  out = std::move(img);
  return true;
}

bool RenderOffscreen(const DrawList& list, int width, int height, Color clear, GlyphSource* glyphs, RasterImage& out,
                     std::string* error) {
  // A screenshot is always the exact picture: no time limit on rasterizing,
  // so no picture is stood in for by another size of it, however slow the machine.
  SdlRenderer::Limits exact;
  exact.rasterSecondsPerFrame = std::numeric_limits<double>::infinity();
  auto canvas = OffscreenCanvas::Create(width, height, glyphs, exact, error);
  if (!canvas) return false;
  canvas->Paint(list, clear);
  return canvas->Read(out, error);
}

bool WriteScreenshot(const DrawList& list, int width, int height, Color clear, GlyphSource* glyphs,
                     const std::string& path, std::string* error) {
  RasterImage img;
  // A failed paint returns before the file at path is touched.
  if (!RenderOffscreen(list, width, height, clear, glyphs, img, error)) return false;
  return WritePng(path, img, error);
}

}  // namespace velmora
