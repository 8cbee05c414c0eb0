#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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
constexpr Uint32 kXrgb = SDL_PIXELFORMAT_RGB888, kArgb = SDL_PIXELFORMAT_ARGB8888;

// A software renderer over a surface, of a window's format by default.
struct WindowLike {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  explicit WindowLike(Uint32 format = kXrgb, int w = kW, int h = kH) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  }
  ~WindowLike() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  WindowLike(const WindowLike&) = delete;
  WindowLike& operator=(const WindowLike&) = delete;
  uint32_t& At(int x, int y) const {
    return static_cast<uint32_t*>(surface->pixels)[size_t(y) * size_t(surface->pitch / 4) + size_t(x)];
  }
  // Its pixels set to px, row by row.
  void Set(const std::vector<uint32_t>& px) const {
    for (int y = 0; y < surface->h; ++y) std::copy_n(&px[size_t(y) * size_t(surface->w)], surface->w, &At(0, y));
  }
};

// How many pixels of two targets differ in any byte (the top one too), and
// the first that does.
struct Differences {
  int64_t count = 0;
  std::string first;
};

Differences Compare(const WindowLike& a, const WindowLike& b) {
  Differences d;
  for (int y = 0; y < a.surface->h; ++y)
    for (int x = 0; x < a.surface->w; ++x) {
      if (x == 0 && std::equal(&a.At(0, y), &a.At(0, y) + a.surface->w, &b.At(0, y))) break;
      if (a.At(x, y) == b.At(x, y)) continue;
      if (d.count++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "at %d,%d: %08x against %08x", x, y, unsigned(a.At(x, y)),
                      unsigned(b.At(x, y)));
        d.first = text;
      }
    }
  return d;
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

// The copy as the renderer makes it, with the nearest pixel when stretched.
void RendererCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_FRect& to, SDL_Color mod, bool blend) {
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(t, mod.a);
  SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_RenderCopyF(r, t, nullptr, &to);
  SDL_RenderFlush(r);
}

struct CopyCase {
  const char* name;
  int srcW, srcH;
  SDL_FRect to;
  SDL_Color mod;
  bool blend;
};

const char* FormatName(Uint32 format) { return format == kXrgb ? "XRGB" : "ARGB"; }

// The renderer's own copies and the composed ones of the same steps, to the
// bit, the top byte too, on either target format: a copy stretched, tinted,
// faded or not, blended or not, within the target or past its edges (which
// the renderer stretches into a picture of its own first); shrunk; one to
// one (which the renderer blends with a fast blitter of its own rounding
// when untinted); on a place of fractions of a pixel. Bands of any height
// give the same bytes.
TEST(BandedFrame, ComposesWhatTheRendererWouldCopy) {
  constexpr SDL_Color kPlain{255, 255, 255, 255};
  const CopyCase cases[] = {
      {"stretched, blended", 37, 23, {10, 12, 150, 97}, kPlain, true},
      {"stretched, tinted and faded", 37, 23, {3, 40, 201, 120}, {200, 120, 60, 170}, true},
      {"stretched, unblended", 64, 48, {0, 0, float(kW), float(kH)}, kPlain, false},
      {"stretched past the edges", 37, 23, {-31, 150, 120, 80}, kPlain, true},
      {"stretched past the edges, tinted", 37, 23, {200, -9, 120, 80}, {90, 200, 255, 230}, true},
      {"stretched past every edge", 37, 23, {-40, -30, 340, 260}, kPlain, true},
      {"stretched onto the right and bottom edges", 37, 23, {90, 80, 150, 100}, kPlain, true},
      {"stretched a pixel past the right edge", 37, 23, {91, 80, 150, 100}, kPlain, true},
      {"stretched on fractions of a pixel", 37, 23, {10.6f, 12.4f, 150.7f, 97.2f}, kPlain, true},
      {"stretched from a fraction left of the target", 37, 23, {-0.5f, 3, 150, 97}, kPlain, true},
      {"shrunk, tinted", 90, 70, {20, 30, 45, 35}, {90, 255, 30, 255}, true},
      {"shrunk, unblended", 90, 70, {20, 30, 45, 35}, kPlain, false},
      {"one to one, tinted", 50, 40, {60, 70, 50, 40}, {180, 200, 220, 255}, true},
      {"one to one", 50, 40, {60, 70, 50, 40}, kPlain, true},
      {"one to one past the edges", 50, 40, {-5, 150, 50, 40}, kPlain, true},
      {"one to one on fractions of a pixel", 50, 40, {60.7f, 70.2f, 50.9f, 40.5f}, kPlain, true},
      {"one to one, unblended and faded", 50, 40, {60, 70, 50, 40}, {255, 255, 255, 100}, false},
      {"outside the target", 37, 23, {-200, 5, 100, 50}, kPlain, true},
  };
  for (Uint32 format : {kXrgb, kArgb})
    for (const CopyCase& c : cases) {
      SCOPED_TRACE(std::string(FormatName(format)) + ", " + c.name);
      WindowLike sdl(format), composed(format), alone(format);
      ASSERT_TRUE(sdl.renderer && composed.renderer && alone.renderer) << SDL_GetError();
      // Behind the copy: pixels of every alpha, so that the top byte shows.
      const std::vector<uint32_t> back = Speckled(kW, kH, 1), front = Speckled(c.srcW, c.srcH, 2);
      for (WindowLike* w : {&sdl, &composed, &alone}) w->Set(back);
      SDL_Texture* sdlFront = Texture(sdl.renderer, front, c.srcW, c.srcH);
      RendererCopy(sdl.renderer, sdlFront, c.to, c.mod, c.blend);

      SDL_Texture* ownFront = Texture(composed.renderer, front, c.srcW, c.srcH);
      SDL_SetTextureScaleMode(ownFront, SDL_ScaleModeNearest);
      BandedFrame frame;
      frame.Begin();
      frame.AddCopy(ownFront, c.to, c.mod, c.blend);
      ThreadPool pool(3);
      ASSERT_TRUE(frame.Compose(composed.renderer, composed.surface, &pool));
      const Differences d = Compare(sdl, composed);
      EXPECT_EQ(d.count, 0) << d.first;
      // Bands of other heights meet without a seam: the same pixels.
      frame.Begin();
      frame.AddCopy(ownFront, c.to, c.mod, c.blend);
      ASSERT_TRUE(frame.Compose(composed.renderer, alone.surface, nullptr));
      EXPECT_EQ(Compare(alone, composed).count, 0);
      SDL_DestroyTexture(sdlFront);
      SDL_DestroyTexture(ownFront);
    }
}

// A copy one to one of a kSide x kSide / 2 picture over a target of as
// many pixels, as the renderer makes it and composed; the pixels that differ.
constexpr int kSide = 256;
struct Exhaustive {
  static constexpr int kRows = kSide / 2;
  WindowLike sdl, composed;
  SDL_Texture* sdlTexture = nullptr;
  SDL_Texture* ownTexture = nullptr;
  explicit Exhaustive(Uint32 format) : sdl(format, kSide, kRows), composed(format, kSide, kRows) {
    sdlTexture = SDL_CreateTexture(sdl.renderer, kArgb, SDL_TEXTUREACCESS_STREAMING, kSide, kRows);
    ownTexture = SDL_CreateTexture(composed.renderer, kArgb, SDL_TEXTUREACCESS_STREAMING, kSide, kRows);
  }
  ~Exhaustive() {
    SDL_DestroyTexture(sdlTexture);
    SDL_DestroyTexture(ownTexture);
  }
  bool Ready() const { return sdlTexture && ownTexture; }
  Differences Copy(const std::vector<uint32_t>& from, const std::vector<uint32_t>& onto, SDL_Color mod, bool blend) {
    sdl.Set(onto);
    composed.Set(onto);
    SDL_UpdateTexture(sdlTexture, nullptr, from.data(), kSide * 4);
    SDL_UpdateTexture(ownTexture, nullptr, from.data(), kSide * 4);
    const SDL_FRect all{0, 0, float(kSide), float(kRows)};
    RendererCopy(sdl.renderer, sdlTexture, all, mod, blend);
    BandedFrame frame;
    frame.Begin();
    frame.AddCopy(ownTexture, all, mod, blend);
    if (!frame.Compose(composed.renderer, composed.surface, nullptr)) return {1, "not composed"};
    return Compare(sdl, composed);
  }
};

// Pixel (x, y) of a grid in which red and green together pair x with every
// byte: red with y, green with y + 128 (blue with something else again).
uint32_t Pairs(int x, int y, uint32_t top) {
  return top << 24 | uint32_t(x) << 16 | uint32_t(x) << 8 | uint32_t(x ^ y);
}
uint32_t Partners(int x, int y, uint32_t top) {
  return top << 24 | uint32_t(y) << 16 | uint32_t(y + 128) << 8 | uint32_t(x + y) % 256;
}

// Every source alpha, over every pair of a source and a target value in a
// channel and over targets of every top byte: blended with the renderer's
// fast blitter (untinted) or its generic one (tinted, faded), or replacing
// what is there, composed to the bit.
TEST(BandedFrame, BlendsEveryValueAsTheRendererDoes) {
  struct Case {
    const char* name;
    SDL_Color mod;
    bool blend;
  };
  const Case cases[] = {
      {"blended", {255, 255, 255, 255}, true},    {"tinted", {200, 120, 60, 255}, true},
      {"faded", {255, 255, 255, 170}, true},      {"tinted and faded to almost nothing", {1, 254, 0, 1}, true},
      {"replacing", {255, 255, 255, 255}, false}, {"replacing, tinted and faded", {90, 255, 30, 128}, false},
  };
  const int rows = Exhaustive::kRows;
  std::vector<uint32_t> onto(size_t(kSide) * rows), from(onto.size());
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < kSide; ++x)
      onto[size_t(y) * kSide + size_t(x)] = Partners(x, y, uint32_t(x * 7 + y * 13) % 256);
  for (Uint32 format : {kXrgb, kArgb})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(FormatName(format)) + ", " + c.name);
      Exhaustive run(format);
      ASSERT_TRUE(run.Ready()) << SDL_GetError();
      for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        for (int y = 0; y < rows; ++y)
          for (int x = 0; x < kSide; ++x) from[size_t(y) * kSide + size_t(x)] = Pairs(x, y, alpha);
        const Differences d = run.Copy(from, onto, c.mod, c.blend);
        ASSERT_EQ(d.count, 0) << "source alpha " << alpha << ": " << d.first;
      }
    }
}

// Every value tinted by every modulation, alpha too, replacing the target.
TEST(BandedFrame, TintsEveryValueAsTheRendererDoes) {
  const int rows = Exhaustive::kRows;
  std::vector<uint32_t> from(size_t(kSide) * rows), onto(from.size(), 0x5a3c7e21u);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < kSide; ++x) from[size_t(y) * kSide + size_t(x)] = Partners(x, y, uint32_t(x));
  for (Uint32 format : {kXrgb, kArgb}) {
    SCOPED_TRACE(FormatName(format));
    Exhaustive run(format);
    ASSERT_TRUE(run.Ready()) << SDL_GetError();
    for (int m = 0; m < 256; ++m) {
      const Uint8 v = Uint8(m);
      const Differences d = run.Copy(from, onto, {v, v, v, v}, false);
      ASSERT_EQ(d.count, 0) << "modulation " << m << ": " << d.first;
    }
  }
}

// A target of another format, a texture that cannot be read, or one
// stretched smoothly, is left to the renderer: nothing is composed, and
// released, the steps draw. A smooth texture copied one to one is composed.
TEST(BandedFrame, LeavesToTheRendererWhatItCannotCompose) {
  WindowLike window;
  ASSERT_TRUE(window.renderer) << SDL_GetError();
  const std::vector<uint32_t> red(16, 0xffff0000u);
  SDL_Texture* readable = Texture(window.renderer, red, 4, 4);
  SDL_Texture* unreadable =
      SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
  ASSERT_TRUE(readable && unreadable);
  SDL_SetTextureScaleMode(readable, SDL_ScaleModeNearest);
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

  SDL_Texture* smooth = Texture(window.renderer, red, 4, 4);
  ASSERT_NE(smooth, nullptr);
  SDL_SetTextureScaleMode(smooth, SDL_ScaleModeLinear);
  frame.Begin();
  frame.AddCopy(smooth, {10, 10, 40, 40}, {255, 255, 255, 255}, true);
  EXPECT_FALSE(frame.Compose(window.renderer, window.surface, nullptr)) << "stretched smoothly";
  frame.Begin();
  frame.AddCopy(smooth, {10, 10, 4, 4}, {255, 255, 255, 255}, true);
  EXPECT_TRUE(frame.Compose(window.renderer, window.surface, nullptr)) << "one to one";
  SDL_FreeSurface(rgba);
  SDL_DestroyTexture(readable);
  SDL_DestroyTexture(unreadable);
  SDL_DestroyTexture(smooth);
}

}  // namespace
