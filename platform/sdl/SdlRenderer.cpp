#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/raster/Raster.h"

namespace velmora {

namespace {

// The format of the usual window surfaces, so software copies take SDL's
// fast blitters and accelerated renderers upload without converting.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
// Largest texture side made for one picture; a bigger item is stretched.
constexpr int kMaxTextureSide = 8192;
constexpr int kMaxFontPx = 2048;
// Cached line breakings and measured widths; each cache restarts when full.
constexpr size_t kMaxLayouts = 1024;
constexpr size_t kMaxWidths = 8192;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

using Clock = std::chrono::steady_clock;

// Identifies a cached texture, line breaking or width. Pictures use
// (picture, pixel width, pixel height); text uses (text, pixel size, bold,
// wrap width).
struct Key {
  const Picture* picture = nullptr;
  std::string text;
  int a = 0;
  int b = 0;
  int c = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

struct KeyHash {
  size_t operator()(const Key& k) const {
    size_t h = std::hash<const void*>{}(k.picture);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(k.text));
    mix(static_cast<size_t>(k.a));
    mix(static_cast<size_t>(k.b));
    mix(static_cast<size_t>(k.c));
    return h;
  }
};

struct CachedTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  size_t bytes = 0;
  int64_t lastFrame = 0;
  // Every pixel opaque: drawn without blending unless the tint fades it.
  bool opaque = false;
  // Holds the picture so that its address, part of the key, is not reused.
  PictureRef keepAlive;
  std::list<Key>::iterator lruPos;
};

// A pixel extent for a drawn size: rounded up, forgiving float noise just
// above a whole number.
int PixelExtent(float size) {
  if (!(size > 1)) return 1;
  return static_cast<int>(std::min(std::ceil(size - 0.01f), 1.0e6f));
}

// Bilinear resampling of a straight-alpha image to w x h, in 8-bit fixed
// point (it runs once per soft picture and size, on the first frame too).
RasterImage Enlarge(const RasterImage& src, int w, int h) {
  RasterImage out;
  if (src.width <= 0 || src.height <= 0) return out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  struct Tap {
    int i0, i1;
    uint32_t t;  // weight of i1, 0..256
  };
  auto taps = [](int from, int to) {
    std::vector<Tap> v(static_cast<size_t>(to));
    const float step = float(from) / float(to);
    for (int i = 0; i < to; ++i) {
      const float f = std::clamp((float(i) + 0.5f) * step - 0.5f, 0.0f, float(from - 1));
      const int i0 = int(f);
      v[size_t(i)] = {i0, std::min(i0 + 1, from - 1), uint32_t(std::lround((f - float(i0)) * 256))};
    }
    return v;
  };
  const std::vector<Tap> xs = taps(src.width, w), ys = taps(src.height, h);
  const size_t stride = static_cast<size_t>(src.width) * 4;
  for (int y = 0; y < h; ++y) {
    const Tap& ty = ys[size_t(y)];
    const uint8_t* r0 = &src.rgba[size_t(ty.i0) * stride];
    const uint8_t* r1 = &src.rgba[size_t(ty.i1) * stride];
    uint8_t* dst = &out.rgba[size_t(y) * w * 4];
    for (int x = 0; x < w; ++x) {
      const Tap& tx = xs[size_t(x)];
      const uint8_t* a = r0 + tx.i0 * 4;
      const uint8_t* b = r0 + tx.i1 * 4;
      const uint8_t* c = r1 + tx.i0 * 4;
      const uint8_t* d = r1 + tx.i1 * 4;
      for (int k = 0; k < 4; ++k) {
        const uint32_t top = a[k] * (256 - tx.t) + b[k] * tx.t;
        const uint32_t bottom = c[k] * (256 - tx.t) + d[k] * tx.t;
        dst[x * 4 + k] = static_cast<uint8_t>((top * (256 - ty.t) + bottom * ty.t + 32768) >> 16);
      }
    }
  }
  return out;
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

// v turned counter-clockwise by degrees (y up).
Vec2 Turn(Vec2 v, float degrees) {
  if (Unrotated(degrees)) return v;
  const float r = degrees * kDegToRad, cs = std::cos(r), sn = std::sin(r);
  return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

std::vector<std::string> SplitParagraphs(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) return out;
    start = nl + 1;
  }
}

std::vector<std::string> SplitWords(const std::string& paragraph) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < paragraph.size()) {
    const size_t sp = paragraph.find(' ', start);
    const size_t end = sp == std::string::npos ? paragraph.size() : sp;
    if (end > start) words.push_back(paragraph.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// A static texture of ARGB pixels, blended with straight alpha.
SDL_Texture* Upload(SDL_Renderer* renderer, const std::vector<uint32_t>& argb, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  if (SDL_UpdateTexture(t, nullptr, argb.data(), w * 4) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

bool AllOpaque(const RasterImage& img) {
  for (size_t i = 3; i < img.rgba.size(); i += 4)
    if (img.rgba[i] != 255) return false;
  return true;
}

std::vector<uint32_t> ArgbOf(const RasterImage& img) {
  std::vector<uint32_t> out(static_cast<size_t>(img.width) * img.height);
  const uint8_t* p = img.rgba.data();
  for (uint32_t& px : out) {
    px = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    p += 4;
  }
  return out;
}

// White pixels whose alpha is the run's coverage; the tint colours them.
std::vector<uint32_t> ArgbOf(const GlyphRun& run) {
  std::vector<uint32_t> out(run.coverage.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = uint32_t{run.coverage[i]} << 24 | 0x00ffffffu;
  return out;
}

}  // namespace

struct SdlRenderer::Impl {
  SDL_Renderer* renderer = nullptr;
  GlyphSource* glyphs = nullptr;
  Limits limits;

  std::unordered_map<Key, CachedTexture, KeyHash> textures;
  std::list<Key> lru;  // most recently drawn first
  std::unordered_map<const Picture*, std::vector<std::pair<int, int>>> sizesOf;
  std::unordered_map<Key, std::vector<std::string>, KeyHash> layouts;
  std::unordered_map<Key, int, KeyHash> widths;
  size_t bytes = 0;

  // The frame being drawn.
  int64_t frame = 0;
  int width = 0;
  int height = 0;
  int made = 0;
  bool standIn = false;
  double rasterSeconds = 0;

  ~Impl() { DropAll(); }

  void BeginFrame(int w, int h) {
    ++frame;
    width = w;
    height = h;
    made = 0;
    standIn = false;
    rasterSeconds = 0;
  }

  CachedTexture* Touch(const Key& key) {
    auto it = textures.find(key);
    if (it == textures.end()) return nullptr;
    it->second.lastFrame = frame;
    lru.splice(lru.begin(), lru, it->second.lruPos);
    return &it->second;
  }

  CachedTexture* Store(Key key, SDL_Texture* texture, int w, int h, PictureRef keep) {
    if (!texture) return nullptr;
    if (key.picture) sizesOf[key.picture].push_back({key.a, key.b});
    lru.push_front(key);
    CachedTexture& t = textures[std::move(key)];
    t.texture = texture;
    t.width = w;
    t.height = h;
    t.bytes = static_cast<size_t>(w) * h * 4;
    t.lastFrame = frame;
    t.keepAlive = std::move(keep);
    t.lruPos = lru.begin();
    bytes += t.bytes;
    ++made;
    return &t;
  }

  void Remove(const Key& key) {
    auto it = textures.find(key);
    if (it == textures.end()) return;
    if (key.picture) {
      auto sizes = sizesOf.find(key.picture);
      if (sizes != sizesOf.end()) {
        std::erase(sizes->second, std::make_pair(key.a, key.b));
        if (sizes->second.empty()) sizesOf.erase(sizes);
      }
    }
    SDL_DestroyTexture(it->second.texture);
    bytes -= it->second.bytes;
    lru.erase(it->second.lruPos);
    textures.erase(it);
  }

  // Drops the least recently drawn textures past the budget, never one this
  // frame drew.
  void Evict() {
    while (bytes > limits.cacheBytes && !lru.empty()) {
      const Key oldest = lru.back();
      if (textures.at(oldest).lastFrame == frame) return;
      Remove(oldest);
    }
  }

  void DropAll() {
    for (auto& [key, t] : textures) SDL_DestroyTexture(t.texture);
    textures.clear();
    lru.clear();
    sizesOf.clear();
    bytes = 0;
  }

  // The cached size of the picture nearest to w x h, if any.
  CachedTexture* NearestCachedSize(const Picture* picture, int w, int h) {
    auto it = sizesOf.find(picture);
    if (it == sizesOf.end() || it->second.empty()) return nullptr;
    std::pair<int, int> best = it->second.front();
    for (const auto& s : it->second)
      if (std::abs(s.first - w) + std::abs(s.second - h) < std::abs(best.first - w) + std::abs(best.second - h))
        best = s;
    return Touch({picture, {}, best.first, best.second, 0});
  }

  CachedTexture* PictureTexture(const PictureRef& picture, int w, int h, bool* exact) {
    const Key key{picture.get(), {}, w, h, 0};
    if (CachedTexture* t = Touch(key)) return t;
    if (rasterSeconds > limits.rasterSecondsPerFrame) {
      if (CachedTexture* t = NearestCachedSize(picture.get(), w, h)) {
        standIn = true;
        *exact = false;
        return t;
      }
    }
    const auto start = Clock::now();
    const RasterImage img = RasterizeAt(*picture, w, h);
    CachedTexture* t = nullptr;
    if (img.width > 0 && img.height > 0) {
      t = Store(key, Upload(renderer, ArgbOf(img), img.width, img.height), img.width, img.height, picture);
      if (t) t->opaque = AllOpaque(img);
    }
    rasterSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    return t;
  }

  // A soft picture is rasterized small and enlarged once, so that every frame
  // after copies it one to one (the fast path of the software renderer).
  RasterImage RasterizeAt(const Picture& picture, int w, int h) {
    const float scale = std::clamp(picture.rasterScale, 0.01f, 1.0f);
    if (scale >= 1.0f) return Rasterize(picture, w, h, glyphs);
    const RasterImage small = Rasterize(picture, std::max(1, int(std::ceil(w * scale))),
                                        std::max(1, int(std::ceil(h * scale))), glyphs);
    return Enlarge(small, w, h);
  }

  CachedTexture* LineTexture(const std::string& line, int px, bool bold) {
    const Key key{nullptr, line, px, bold ? 1 : 0, 0};
    if (CachedTexture* t = Touch(key)) return t;
    const GlyphRun run = glyphs->Render(line, static_cast<float>(px), bold);
    if (run.width <= 0 || run.height <= 0) return nullptr;
    return Store(key, Upload(renderer, ArgbOf(run), run.width, run.height), run.width, run.height, nullptr);
  }

  int LineWidth(const std::string& line, int px, bool bold) {
    const Key key{nullptr, line, px, bold ? 1 : 0, 0};
    if (auto it = widths.find(key); it != widths.end()) return it->second;
    if (widths.size() >= kMaxWidths) widths.clear();
    const int w = glyphs->Render(line, static_cast<float>(px), bold).width;
    widths.emplace(key, w);
    return w;
  }

  // Greedy breaking at spaces; a word wider than the width keeps a line of
  // its own.
  void WrapParagraph(const std::string& paragraph, int px, bool bold, int maxWidth, std::vector<std::string>& out) {
    std::string line;
    for (std::string& word : SplitWords(paragraph)) {
      if (line.empty()) {
        line = std::move(word);
        continue;
      }
      std::string candidate = line + ' ' + word;
      if (LineWidth(candidate, px, bold) <= maxWidth) {
        line = std::move(candidate);
      } else {
        out.push_back(std::move(line));
        line = std::move(word);
      }
    }
    out.push_back(std::move(line));
  }

  const std::vector<std::string>& Lines(const DrawItem& it, int px) {
    const int maxWidth = it.wrap ? std::max(1, static_cast<int>(std::floor(it.size.x + 0.01f))) : 0;
    const Key key{nullptr, it.text, px, it.bold ? 1 : 0, maxWidth};
    if (auto found = layouts.find(key); found != layouts.end()) return found->second;
    if (layouts.size() >= kMaxLayouts) layouts.clear();
    std::vector<std::string> lines;
    for (const std::string& paragraph : SplitParagraphs(it.text)) {
      if (maxWidth > 0)
        WrapParagraph(paragraph, px, it.bold, maxWidth, lines);
      else
        lines.push_back(paragraph);
    }
    return layouts.emplace(key, std::move(lines)).first->second;
  }

  bool OffScreen(Vec2 center, Vec2 size) const {
    const float r = 0.5f * std::hypot(size.x, size.y);
    return center.x + r < 0 || center.x - r > width || center.y + r < 0 || center.y - r > height;
  }

  // Copies t with its centre at a world point (y up), w x h pixels, turned
  // counter-clockwise by rotation degrees, tinted by c.
  void Blit(const CachedTexture& t, Vec2 center, float w, float h, float rotation, Color c) {
    const Uint8 alpha = Channel(c.a);
    if (alpha == 0) return;
    SDL_SetTextureColorMod(t.texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(t.texture, alpha);
    // Copying an opaque picture is far cheaper than blending it.
    SDL_SetTextureBlendMode(t.texture, t.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const float x = center.x - w / 2, y = static_cast<float>(height) - center.y - h / 2;
    if (Unrotated(rotation)) {
      // Whole pixels keep unscaled copies exact (and on the fast path).
      const SDL_FRect dst{std::round(x), std::round(y), w, h};
      SDL_RenderCopyF(renderer, t.texture, nullptr, &dst);
    } else {
      // SDL turns clockwise on its y-down screen.
      const SDL_FRect dst{x, y, w, h};
      SDL_RenderCopyExF(renderer, t.texture, nullptr, &dst, -rotation, nullptr, SDL_FLIP_NONE);
    }
  }

  void DrawPicture(const DrawItem& it) {
    if (!it.picture || OffScreen(it.center, it.size)) return;
    const int w = PixelExtent(it.size.x), h = PixelExtent(it.size.y);
    const int tw = std::min(w, kMaxTextureSide), th = std::min(h, kMaxTextureSide);
    bool exact = tw == w && th == h;
    CachedTexture* t = PictureTexture(it.picture, tw, th, &exact);
    if (!t) return;
    // An exact texture is copied one to one; a stand-in is stretched.
    const float dw = exact ? static_cast<float>(t->width) : it.size.x;
    const float dh = exact ? static_cast<float>(t->height) : it.size.y;
    Blit(*t, it.center, dw, dh, it.rotation, it.color);
  }

  void DrawText(const DrawItem& it) {
    if (!glyphs || !(it.fontPx > 0)) return;
    const int px = static_cast<int>(std::lround(std::min(it.fontPx, static_cast<float>(kMaxFontPx))));
    if (px < 1) return;
    const std::vector<std::string>& lines = Lines(it, px);
    std::vector<CachedTexture*> textures(lines.size(), nullptr);
    int lineHeight = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!lines[i].empty()) textures[i] = LineTexture(lines[i], px, it.bold);
      if (textures[i]) lineHeight = std::max(lineHeight, textures[i]->height);
    }
    if (lineHeight == 0) return;
    const float advance = it.lineSpacing * it.fontPx;
    const float block = static_cast<float>(lineHeight) + advance * static_cast<float>(lines.size() - 1);
    float top = 0;  // from the rectangle's top edge, downwards
    if (it.valign == VAlign::Middle) top = (it.size.y - block) / 2;
    if (it.valign == VAlign::Bottom) top = it.size.y - block;
    for (size_t i = 0; i < lines.size(); ++i) {
      const CachedTexture* t = textures[i];
      if (!t) continue;
      const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
      float left = 0;
      if (it.align == TextAlign::Center) left = (it.size.x - w) / 2;
      if (it.align == TextAlign::Right) left = it.size.x - w;
      const float lineTop = top + advance * static_cast<float>(i);
      // The line's centre relative to the rectangle's centre, y up.
      const Vec2 offset{left + w / 2 - it.size.x / 2, it.size.y / 2 - (lineTop + h / 2)};
      Blit(*t, it.center + Turn(offset, it.rotation), w, h, it.rotation, it.color);
    }
  }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, GlyphSource* glyphs) : SdlRenderer(renderer, glyphs, Limits{}) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, GlyphSource* glyphs, Limits limits)
    : impl_(std::make_unique<Impl>()) {
  impl_->renderer = renderer;
  impl_->glyphs = glyphs;
  impl_->limits = limits;
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Render(const DrawList& items, int width, int height, Color clear) {
  Impl& m = *impl_;
  m.BeginFrame(width, height);
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m.renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
  SDL_RenderClear(m.renderer);
  const std::vector<bool> hidden = HiddenItems(items, width, height);
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    if (hidden[i]) continue;
    if (it.kind == DrawItem::Kind::Picture)
      m.DrawPicture(it);
    else
      m.DrawText(it);
  }
  m.Evict();
}

size_t SdlRenderer::CachedTextures() const { return impl_->textures.size(); }
size_t SdlRenderer::CachedBytes() const { return impl_->bytes; }
int SdlRenderer::RasterizedThisFrame() const { return impl_->made; }
bool SdlRenderer::NeedsRefresh() const { return impl_->standIn; }

void SdlRenderer::DropTextures() {
  impl_->DropAll();
  impl_->layouts.clear();
  impl_->widths.clear();
}

}  // namespace velmora
