#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/raster/Compose.h"
#include "platform/sdl/BandedFrame.h"
#include "platform/sdl/SdlGlyphSource.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/ThreadPool.h"

namespace {

using namespace velmora;

constexpr int kW = 240, kH = 180;

// A software renderer over an XRGB surface, as a window's is.
struct WindowLike {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  WindowLike() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  }
  ~WindowLike() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  uint32_t At(int x, int y) const {
    return static_cast<const uint32_t*>(surface->pixels)[size_t(y) * size_t(surface->pitch / 4) + size_t(x)];
  }
};

// The largest difference of a colour channel between two XRGB surfaces.
int LargestDifference(const WindowLike& a, const WindowLike& b) {
  int most = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(int((a.At(x, y) >> shift) & 0xff) - int((b.At(x, y) >> shift) & 0xff)));
  return most;
}

// Pixels of every alpha, transparent and opaque ones among them.
std::vector<uint32_t> Speckled(int w, int h, unsigned seed) {
  std::vector<uint32_t> px(size_t(w) * size_t(h));
  for (uint32_t& p : px) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t alpha[] = {0, 255, 255, (seed >> 8) & 0xff};
    p = alpha[(seed >> 20) & 3] << 24 | (seed >> 4 & 0xffffff);
  }
  return px;
}

SDL_Texture* Texture(SDL_Renderer* r, const std::vector<uint32_t>& px, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (t) SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
  return t;
}

struct CopyCase {
  const char* name;
  int srcW, srcH;
  SDL_FRect to;
  SDL_Color mod;
  bool blend;
  // The renderer's own blitter for untinted copies one to one (and for one
  // stretched past the target's edge, which it stretches into a surface of
  // its own first) rounds its blending differently: up to two units.
  int tolerance;
};

// The renderer's own copies and the composed ones of the same steps: a
// stretched copy, tinted, faded or not, blended or not, partly off the
// target; and copies one to one. Where the renderer takes its generic
// blitter they match to the bit.
TEST(BandedFrame, ComposesWhatTheRendererWouldCopy) {
  const CopyCase cases[] = {
      {"stretched, blended", 37, 23, {10, 12, 150, 97}, {255, 255, 255, 255}, true, 0},
      {"stretched, tinted and faded", 37, 23, {3, 40, 201, 120}, {200, 120, 60, 170}, true, 0},
      {"stretched, unblended", 64, 48, {0, 0, float(kW), float(kH)}, {255, 255, 255, 255}, false, 0},
      {"stretched past the edges", 37, 23, {-31, 150, 120, 80}, {255, 255, 255, 255}, true, 2},
      {"shrunk, tinted", 90, 70, {20, 30, 45, 35}, {90, 255, 30, 255}, true, 0},
      {"one to one, tinted", 50, 40, {60, 70, 50, 40}, {180, 200, 220, 255}, true, 0},
      {"one to one", 50, 40, {60, 70, 50, 40}, {255, 255, 255, 255}, true, 2},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    WindowLike sdl, composed;
    ASSERT_TRUE(sdl.renderer && composed.renderer) << SDL_GetError();
    const std::vector<uint32_t> back = Speckled(11, 7, 1), front = Speckled(c.srcW, c.srcH, 2);
    SDL_Texture* sdlBack = Texture(sdl.renderer, back, 11, 7);
    SDL_Texture* sdlFront = Texture(sdl.renderer, front, c.srcW, c.srcH);
    SDL_SetTextureBlendMode(sdlBack, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(sdlBack, SDL_ScaleModeNearest);
    SDL_SetTextureScaleMode(sdlFront, SDL_ScaleModeNearest);
    SDL_SetTextureColorMod(sdlFront, c.mod.r, c.mod.g, c.mod.b);
    SDL_SetTextureAlphaMod(sdlFront, c.mod.a);
    SDL_SetTextureBlendMode(sdlFront, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(sdl.renderer, sdlBack, nullptr, nullptr);
    SDL_RenderCopyF(sdl.renderer, sdlFront, nullptr, &c.to);
    SDL_RenderFlush(sdl.renderer);

    SDL_Texture* ownBack = Texture(composed.renderer, back, 11, 7);
    SDL_Texture* ownFront = Texture(composed.renderer, front, c.srcW, c.srcH);
    BandedFrame frame;
    frame.Begin();
    frame.AddCopy(ownBack, {0, 0, float(kW), float(kH)}, {255, 255, 255, 255}, false);
    frame.AddCopy(ownFront, c.to, c.mod, c.blend);
    ThreadPool pool(3);
    ASSERT_TRUE(frame.Compose(composed.renderer, composed.surface, &pool));
    EXPECT_LE(LargestDifference(sdl, composed), c.tolerance);
    // Bands of other heights meet without a seam: the same pixels.
    WindowLike alone;
    frame.Begin();
    frame.AddCopy(ownBack, {0, 0, float(kW), float(kH)}, {255, 255, 255, 255}, false);
    frame.AddCopy(ownFront, c.to, c.mod, c.blend);
    ASSERT_TRUE(frame.Compose(composed.renderer, alone.surface, nullptr));
    EXPECT_EQ(LargestDifference(alone, composed), 0);
    SDL_DestroyTexture(sdlBack);
    SDL_DestroyTexture(sdlFront);
    SDL_DestroyTexture(ownBack);
    SDL_DestroyTexture(ownFront);
  }
}

// A target of another format, or a texture that cannot be read, is left
// to the renderer: nothing is composed, and released, the steps draw.
TEST(BandedFrame, LeavesToTheRendererWhatItCannotCompose) {
  WindowLike window;
  ASSERT_TRUE(window.renderer) << SDL_GetError();
  const std::vector<uint32_t> red(16, 0xffff0000u);
  SDL_Texture* readable = Texture(window.renderer, red, 4, 4);
  SDL_Texture* unreadable =
      SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  ASSERT_TRUE(readable && unreadable);
  SDL_UpdateTexture(unreadable, nullptr, red.data(), 16);
  SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(rgba, nullptr);
  BandedFrame frame;
  frame.Begin();
  frame.AddClear({0, 0, 255, 255});
  frame.AddCopy(readable, {10, 10, 40, 40}, {255, 255, 255, 255}, true);
  EXPECT_FALSE(frame.Compose(window.renderer, rgba, nullptr)) << "not a window's format";
  frame.AddCopy(unreadable, {100, 10, 40, 40}, {255, 255, 255, 255}, true);
  EXPECT_FALSE(frame.Compose(window.renderer, window.surface, nullptr)) << "a static texture";
  EXPECT_TRUE(frame.Holding());
  frame.Release(window.renderer);
  EXPECT_FALSE(frame.Holding());
  SDL_RenderFlush(window.renderer);
  EXPECT_EQ(window.At(20, 20) & 0xffffff, 0xff0000u);
  EXPECT_EQ(window.At(110, 20) & 0xffffff, 0xff0000u);
  EXPECT_EQ(window.At(200, 100) & 0xffffff, 0x0000ffu);
  SDL_FreeSurface(rgba);
  SDL_DestroyTexture(readable);
  SDL_DestroyTexture(unreadable);
}

}  // namespace
