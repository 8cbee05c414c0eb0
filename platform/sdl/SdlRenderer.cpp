#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/TextLayout.h"
#include "platform/raster/TextureCache.h"
#include "platform/sdl/BandedFrame.h"
#include "platform/sdl/PageFaults.h"

namespace velmora {

namespace {

// The format of the usual window surfaces, so software copies take SDL's
// fast blitters and accelerated renderers upload without converting.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
// Largest texture side made for one picture; a bigger item is stretched.
constexpr int kMaxTextureSide = 8192;
// A damaged rectangle is split around an opaque item's body when that body
// covers at least this many of its pixels and a quarter of it; the parts
// around are split again this many levels deep.
constexpr int64_t kLeastOccluded = 32 * 32;
constexpr int kOcclusionDepth = 2;

// A pixel extent for a drawn size: rounded up, forgiving float noise just
// above a whole number.
int PixelExtent(float size) {
  if (!(size > 1)) return 1;
  return static_cast<int>(std::min(std::ceil(size - 0.01f), 1.0e6f));
}

Uint8 Channel(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

bool Unrotated(float degrees) {
  const float r = std::abs(std::fmod(degrees, 360.0f));
  return r < 0.01f || r > 359.99f;
}

// A texture of ARGB pixels, blended with straight alpha.
SDL_Texture* Upload(SDL_Renderer* renderer, const void* argb, int w, int h, int access) {
  SDL_Texture* t = SDL_CreateTexture(renderer, kTextureFormat, access, w, h);
  if (!t) return nullptr;
  if (SDL_UpdateTexture(t, nullptr, argb, w * 4) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

uint32_t ArgbOf(const uint8_t* rgba) {
  return uint32_t{rgba[3]} << 24 | uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
}

// In place: each pixel's four bytes become one ARGB word.
void ToArgb(uint8_t* rgba, size_t pixels) {
  size_t i = 0;
#if defined(__SSE2__)
  // On this little-endian processor a pixel's bytes read as the word
  // A<<24 | B<<16 | G<<8 | R: red and blue trade places, four pixels at a time.
  const __m128i stay = _mm_set1_epi32(int(0xff00ff00u)), low = _mm_set1_epi32(0xff);
  for (; i + 4 <= pixels; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(rgba + i * 4);
    const __m128i p = _mm_loadu_si128(at);
    const __m128i blue = _mm_and_si128(_mm_srli_epi32(p, 16), low), red = _mm_slli_epi32(_mm_and_si128(p, low), 16);
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(p, stay), _mm_or_si128(blue, red)));
  }
#endif
  for (; i < pixels; ++i) {
    const uint32_t px = ArgbOf(rgba + i * 4);
    std::memcpy(rgba + i * 4, &px, 4);
  }
}

std::vector<uint32_t> ArgbOf(const RasterImage& img) {
  std::vector<uint32_t> out(static_cast<size_t>(img.width) * img.height);
  std::memcpy(out.data(), img.rgba.data(), out.size() * 4);
  ToArgb(reinterpret_cast<uint8_t*>(out.data()), out.size());
  return out;
}

// White pixels whose alpha is the run's coverage; the tint colours them.
std::vector<uint32_t> ArgbOf(const GlyphRun& run) {
  std::vector<uint32_t> out(run.coverage.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = uint32_t{run.coverage[i]} << 24 | 0x00ffffffu;
  return out;
}

class SdlUploader : public TextureUploader {
 public:
  SdlUploader(SDL_Renderer* renderer, TaskPool* pool)
      : renderer_(renderer), pool_(pool), access_(AccessFor(renderer)) {}
  void* UploadImage(const RasterImage& img) override {
    return Upload(renderer_, ArgbOf(img).data(), img.width, img.height, access_);
  }
  void* UploadCoverage(const GlyphRun& run) override {
    return Upload(renderer_, ArgbOf(run).data(), run.width, run.height, access_);
  }
  bool ConvertPixels(uint8_t* rgba, size_t count) const override {
    ToArgb(rgba, count);
    return true;
  }
  void* UploadConverted(const RasterImage& img) override {
    return Upload(renderer_, img.rgba.data(), img.width, img.height, access_);
  }
  // A streaming texture, locked: the software renderer hands out the
  // texture's own pixels, others a buffer uploaded once it is unlocked.
  void* OpenWritable(int w, int h, uint8_t** pixels, int* pitch) override {
    SDL_Texture* t = nullptr;
    {
      const LentPool lent(pool_);
      t = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, w, h);
    }
    if (!t) return nullptr;
    void* p = nullptr;
    if (SDL_LockTexture(t, nullptr, &p, pitch) != 0) {
      SDL_DestroyTexture(t);
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    *pixels = static_cast<uint8_t*>(p);
    return t;
  }
  void CloseWritable(void* texture) override { SDL_UnlockTexture(static_cast<SDL_Texture*>(texture)); }
  void Destroy(void* texture) override { SDL_DestroyTexture(static_cast<SDL_Texture*>(texture)); }

 private:
  // A software renderer's textures are its own memory either way: streaming
  // ones can be locked and read, so that a frame can be composed from them
  // (see BandedFrame). Others keep static ones, which need no shadow copy.
  static int AccessFor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
  }

  SDL_Renderer* renderer_;
  TaskPool* pool_;
  int access_;
};

TextureCache::Limits CacheLimits(const SdlRenderer::Limits& l) {
  TextureCache::Limits limits;
  limits.cacheBytes = l.cacheBytes;
  limits.rasterSecondsPerFrame = l.rasterSecondsPerFrame;
  limits.pool = l.pool;
  return limits;
}

}  // namespace

struct SdlRenderer::Impl {
  Impl(SDL_Renderer* r, GlyphSource* g, Limits limits)
      : renderer(r), pool(limits.pool), uploader(r, limits.pool), cache(uploader, g, CacheLimits(limits)), layout(g) {}

  SDL_Renderer* renderer;
  TaskPool* pool;
  SdlUploader uploader;
  TextureCache cache;
  TextLayout layout;

  // The frame being drawn.
  int width = 0;
  int height = 0;
  // The items' bounds (the painted damage's).
  const std::vector<PixelRect>* bounds = nullptr;
  // Where stand-ins were drawn: the next frame repaints them exactly.
  std::vector<PixelRect> standIns, refresh;
  // Textures set to nearest scaling while they stand in for another size.
  std::unordered_set<SDL_Texture*> nearest;
  // What the last Render repainted: its damage and the stand-ins it refreshed.
  Damage painted;
  // The software renderer's target memory, and a whole frame held back to
  // be composed there.
  SDL_Surface* target = nullptr;
  BandedFrame held;
  bool composed = false;

  bool OffScreen(Vec2 center, Vec2 size) const {
    const float r = 0.5f * std::hypot(size.x, size.y);
    return center.x + r < 0 || center.x - r > width || center.y + r < 0 || center.y - r > height;
  }

  // Where an unturned copy of w x h pixels centred at a world point (y up)
  // puts its top left pixel: on whole pixels, which keep unscaled copies
  // exact (and on the fast path).
  SDL_Point CopyOrigin(Vec2 center, float w, float h) const {
    return {int(std::round(center.x - w / 2)), int(std::round(static_cast<float>(height) - center.y - h / 2))};
  }

  // Copies t with its centre at a world point (y up), w x h pixels, turned
  // counter-clockwise by rotation degrees, tinted by c.
  // Opaque here: only t's opaque pixels fall inside the clip.
  void Blit(const CachedTexture& t, Vec2 center, float w, float h, float rotation, Color c, bool opaqueHere = false) {
    const Uint8 alpha = Channel(c.a);
    if (alpha == 0) return;
    auto* texture = static_cast<SDL_Texture*>(t.texture);
    SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(texture, alpha);
    // Copying an opaque picture is far cheaper than blending it.
    SDL_SetTextureBlendMode(texture,
                            (t.opaque || opaqueHere) && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const float x = center.x - w / 2, y = static_cast<float>(height) - center.y - h / 2;
    if (Unrotated(rotation)) {
      const SDL_Point at = CopyOrigin(center, w, h);
      const SDL_FRect dst{float(at.x), float(at.y), w, h};
      if (held.Holding()) {
        const bool blend = !((t.opaque || opaqueHere) && alpha == 255);
        return held.AddCopy(texture, dst, {Channel(c.r), Channel(c.g), Channel(c.b), alpha}, blend);
      }
      SDL_RenderCopyF(renderer, texture, nullptr, &dst);
    } else {
      // Turned copies are not composed: the held ones go first.
      if (held.Holding()) held.Release(renderer);
      // SDL turns clockwise on its y-down screen.
      const SDL_FRect dst{x, y, w, h};
      SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -rotation, nullptr, SDL_FLIP_NONE);
    }
  }

  void DrawPicture(const DrawItem& it, bool opaqueHere = false) {
    if (!it.picture || OffScreen(it.center, it.size)) return;
    const int w = PixelExtent(it.size.x), h = PixelExtent(it.size.y);
    const int tw = std::min(w, kMaxTextureSide), th = std::min(h, kMaxTextureSide);
    bool exact = tw == w && th == h;
    const CachedTexture* t = cache.Picture(it.picture, tw, th, &exact);
    if (!t) return;
    // An exact texture is copied one to one; a stand-in is stretched, with
    // the nearest pixel: it shows for a frame or two, and smoothing a whole
    // screen of stretched pictures would cost the first frame at a new size
    // several frames' time.
    ScaleFor(*t, exact);
    const float dw = exact ? static_cast<float>(t->width) : it.size.x;
    const float dh = exact ? static_cast<float>(t->height) : it.size.y;
    Blit(*t, it.center, dw, dh, it.rotation, it.color, opaqueHere && exact);
    if (!exact) standIns.push_back(ItemBounds(it, height));
  }

  void ScaleFor(const CachedTexture& t, bool exact) {
    auto* texture = static_cast<SDL_Texture*>(t.texture);
    if (exact == (nearest.count(texture) == 0)) return;
    SDL_SetTextureScaleMode(texture, exact ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (exact)
      nearest.erase(texture);
    else
      nearest.insert(texture);
  }

  void DrawText(const DrawItem& it) {
    const int px = TextPixelSize(it);
    if (px < 1) return;
    for (const PlacedLine& line : PlaceTextLines(it, px, layout, cache)) {
      const CachedTexture& t = *line.texture;
      Blit(t, line.centre, float(t.width), float(t.height), it.rotation, it.color);
    }
  }

  void Draw(const DrawItem& it) {
    if (it.kind == DrawItem::Kind::Picture)
      DrawPicture(it);
    else
      DrawText(it);
  }

  void Fill(const SDL_Rect* r, Color clear) {
    if (!r && held.Holding())
      return held.AddClear({Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a)});
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
    if (r)
      SDL_RenderFillRect(renderer, r);
    else
      SDL_RenderClear(renderer);
  }

  void Paint(const DrawList& items, const std::vector<bool>& hidden, const Damage& damage, Color clear);

  // The screen pixels where the item alone decides what shows: its
  // texture's opaque core, copied one to one, unturned and unfaded. Empty
  // for anything else. The item is drawn this frame anyway: looking its
  // texture up early makes nothing it would not make.
  PixelRect OpaqueBody(const DrawItem& it) {
    if (it.kind != DrawItem::Kind::Picture || !it.picture || Channel(it.color.a) != 255 || !Unrotated(it.rotation) ||
        OffScreen(it.center, it.size))
      return {};
    const int w = PixelExtent(it.size.x), h = PixelExtent(it.size.y);
    if (w > kMaxTextureSide || h > kMaxTextureSide) return {};
    bool exact = true;
    const CachedTexture* t = cache.Picture(it.picture, w, h, &exact);
    if (!t || !exact || t->core.Empty()) return {};
    const SDL_Point at = CopyOrigin(it.center, float(t->width), float(t->height));
    return {at.x + t->core.x, at.y + t->core.y, t->core.w, t->core.h};
  }

  // Clears r and paints, clipped to it, every item from the first on that
  // may touch it, in order.
  // Without a clear colour the first item's opaque body covers r: it is
  // copied there, not blended.
  void PaintPiece(const DrawList& items, const std::vector<bool>& hidden, const PixelRect& r, size_t first,
                  const Color* clear) {
    const SDL_Rect clip{r.x, r.y, r.w, r.h};
    SDL_RenderSetClipRect(renderer, &clip);
    if (clear)
      Fill(&clip, *clear);
    else
      DrawPicture(items[first], true);
    for (size_t i = clear ? first : first + 1; i < items.size(); ++i)
      if (!hidden[i] && (*bounds)[i].Intersects(r)) Draw(items[i]);
  }

  // Repaints r as a whole paint would leave it. Nothing under an opaque
  // body shows: where the topmost item with one covers all of r, r gets
  // only that item and those above it (the table's background needs no
  // clear under it); where it covers a good part of r, that part does (a
  // dragged card: none of its shadow, the cards under it and the table)
  // and the rest of r is repainted the same way, a level less deep.
  void RepaintRect(const DrawList& items, const std::vector<bool>& hidden, const PixelRect& r, Color clear, int depth) {
    for (size_t i = items.size(); i-- > 0;) {
      if (hidden[i] || !(*bounds)[i].Intersects(r)) continue;
      const PixelRect body = OpaqueBody(items[i]).Intersection(r);
      if (body == r) return PaintPiece(items, hidden, r, i, nullptr);
      if (depth == 0 || body.Area() < kLeastOccluded || body.Area() * 4 < r.Area()) continue;
      PaintPiece(items, hidden, body, i, nullptr);
      for (const PixelRect& rest : Around(r, body)) RepaintRect(items, hidden, rest, clear, depth - 1);
      return;
    }
    PaintPiece(items, hidden, r, 0, &clear);
  }

  // The parts of r outside inner (which lies within r): the bands above and
  // below it, and beside it.
  static std::vector<PixelRect> Around(const PixelRect& r, const PixelRect& inner) {
    std::vector<PixelRect> out;
    const PixelRect parts[] = {{r.x, r.y, r.w, inner.y - r.y},
                               {r.x, inner.y + inner.h, r.w, r.y + r.h - inner.y - inner.h},
                               {r.x, inner.y, inner.x - r.x, inner.h},
                               {inner.x + inner.w, inner.y, r.x + r.w - inner.x - inner.w, inner.h}};
    for (const PixelRect& p : parts)
      if (!p.Empty()) out.push_back(p);
    return out;
  }

  // A whole frame is composed in bands, to the renderer's own pixels; what
  // cannot be goes to the renderer as usual.
  void ComposeHeld() {
    const bool fits = target->w == width && target->h == height;
    composed = fits && held.Compose(renderer, target, pool);
    if (!composed) held.Release(renderer);
  }

  // Each damaged rectangle is repainted (see RepaintRect).
  void Repaint(const DrawList& items, const std::vector<bool>& hidden, const Damage& damage, Color clear) {
    bounds = &damage.bounds;
    for (const PixelRect& r : damage.rects) RepaintRect(items, hidden, r, clear, kOcclusionDepth);
    SDL_RenderSetClipRect(renderer, nullptr);
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, GlyphSource* glyphs) : SdlRenderer(renderer, glyphs, Limits{}) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, GlyphSource* glyphs, Limits limits)
    : impl_(std::make_unique<Impl>(renderer, glyphs, limits)) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Render(const DrawList& items, int width, int height, Color clear) {
  Damage all;
  all.full = true;
  Render(items, width, height, clear, all);
}

void SdlRenderer::Render(const DrawList& items, int width, int height, Color clear, const Damage& damage) {
  Impl& m = *impl_;
  // While the pool has nothing new, the stand-ins' places would only get
  // the same stand-ins again: they wait for a frame that has more.
  const bool refine = m.cache.MadeOffFrame();
  m.cache.BeginFrame();
  m.width = width;
  m.height = height;
  m.refresh.clear();
  if (refine) m.refresh.swap(m.standIns);
  m.painted = damage;
  if (m.painted.hidden.size() != items.size()) m.painted.hidden = HiddenItems(items, width, height);
  if (!damage.full && m.painted.bounds.size() != items.size()) {
    m.painted.bounds.clear();
    for (const DrawItem& it : items) m.painted.bounds.push_back(ItemBounds(it, height));
  }
  const std::vector<bool>& hidden = m.painted.hidden;
  if (damage.full) {
    m.painted.rects.assign(1, PixelRect{0, 0, width, height});
  } else if (!m.refresh.empty()) {
    m.painted.rects.insert(m.painted.rects.end(), m.refresh.begin(), m.refresh.end());
    MergeDamage(m.painted, width, height);
  }
  m.Paint(items, hidden, m.painted, clear);
  m.cache.EndFrame();
}

void SdlRenderer::Impl::Paint(const DrawList& items, const std::vector<bool>& hidden, const Damage& damage,
                              Color clear) {
  Impl& m = *this;
  m.composed = false;
  if (damage.full) {
    SDL_RenderSetClipRect(m.renderer, nullptr);
    if (m.target && m.pool) m.held.Begin();
    m.Fill(nullptr, clear);
    for (size_t i = 0; i < items.size(); ++i)
      if (!hidden[i]) m.Draw(items[i]);
    if (m.held.Holding()) m.ComposeHeld();
  } else {
    m.Repaint(items, hidden, damage, clear);
  }
}

const Damage& SdlRenderer::Painted() const { return impl_->painted; }
void SdlRenderer::SetCacheBytes(size_t bytes) { impl_->cache.SetBudget(bytes); }
size_t SdlRenderer::CachedTextures() const { return impl_->cache.Count(); }
size_t SdlRenderer::CachedBytes() const { return impl_->cache.Bytes(); }
int SdlRenderer::RasterizedThisFrame() const { return impl_->cache.MadeThisFrame(); }
bool SdlRenderer::NeedsRefresh() const { return !impl_->standIns.empty() || impl_->cache.StandInThisFrame(); }
bool SdlRenderer::RefreshDue() const { return NeedsRefresh() && impl_->cache.MadeOffFrame(); }

void SdlRenderer::StartPoolWork() { impl_->cache.StartQueued(); }

bool SdlRenderer::UploadPoolWork() {
  impl_->cache.UploadMade();
  return RefreshDue();
}

void SdlRenderer::DropUndrawn() { impl_->cache.DropUndrawn(); }
void SdlRenderer::SetSoftwareTarget(SDL_Surface* surface) { impl_->target = surface; }
bool SdlRenderer::Composed() const { return impl_->composed; }

void SdlRenderer::DropTextures() {
  impl_->cache.DropAll();
  impl_->nearest.clear();
  impl_->layout.Clear();
}

}  // namespace velmora
