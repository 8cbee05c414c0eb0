#include "platform/sdl/OffscreenShot.h"

#include <SDL.h>

#include "platform/raster/Png.h"
#include "platform/sdl/SdlRenderer.h"

namespace velmora {

namespace {

constexpr int kMaxSide = 16384;

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + SDL_GetError();
  return false;
}

}  // namespace

bool RenderOffscreen(const DrawList& list, int width, int height, Color clear, GlyphSource* glyphs, RasterImage& out,
                     std::string* error) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    if (error) *error = "screenshot size out of range: " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return Fail(error, "cannot make a screenshot surface");
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return Fail(error, "cannot make a software renderer");
  }
  RasterImage img;
  img.width = width;
  img.height = height;
  img.rgba.resize(static_cast<size_t>(width) * height * 4);
  bool ok = true;
  {
    SdlRenderer painter(renderer, glyphs);
    painter.Render(list, width, height, clear);
    ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), width * 4) == 0;
  }
  if (!ok) Fail(error, "cannot read the screenshot's pixels");
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  if (ok) out = std::move(img);
  return ok;
}

bool WriteScreenshot(const DrawList& list, int width, int height, Color clear, GlyphSource* glyphs,
                     const std::string& path, std::string* error) {
  RasterImage img;
  if (!RenderOffscreen(list, width, height, clear, glyphs, img, error)) return false;
  return WritePng(path, img, error);
}

}  // namespace velmora
