#include "platform/raster/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

bool AllOpaque(const RasterImage& img) {
  for (size_t i = 3; i < img.rgba.size(); i += 4)
    if (img.rgba[i] != 255) return false;
  return true;
}

}  // namespace

// In 8-bit fixed point: it runs once per soft picture and size, on the first
// frame too.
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

size_t TextureCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>{}(k.picture);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<std::string>{}(k.text));
  mix(static_cast<size_t>(k.a));
  mix(static_cast<size_t>(k.b));
  return h;
}

TextureCache::TextureCache(TextureUploader& uploader, GlyphSource* glyphs, Limits limits)
    : uploader_(uploader), glyphs_(glyphs), limits_(limits) {}

TextureCache::~TextureCache() { DropAll(); }

void TextureCache::BeginFrame() {
  ++frame_;
  made_ = 0;
  standIn_ = false;
  rasterSeconds_ = 0;
}

void TextureCache::EndFrame() { Evict(); }

TextureCache::Entry* TextureCache::Touch(const Key& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastFrame = frame_;
  lru_.splice(lru_.begin(), lru_, it->second.lruPos);
  return &it->second;
}

TextureCache::Entry* TextureCache::Store(Key key, void* texture, int w, int h, PictureRef keep) {
  if (!texture) return nullptr;
  if (key.picture) sizesOf_[key.picture].push_back({key.a, key.b});
  lru_.push_front(key);
  Entry& e = entries_[std::move(key)];
  e.shown = {texture, w, h, false};
  e.bytes = static_cast<size_t>(w) * h * 4;
  e.lastFrame = frame_;
  e.keepAlive = std::move(keep);
  e.lruPos = lru_.begin();
  bytes_ += e.bytes;
  ++made_;
  return &e;
}

void TextureCache::Remove(const Key& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  if (key.picture) {
    auto sizes = sizesOf_.find(key.picture);
    if (sizes != sizesOf_.end()) {
      std::erase(sizes->second, std::make_pair(key.a, key.b));
      if (sizes->second.empty()) sizesOf_.erase(sizes);
    }
  }
  uploader_.Destroy(it->second.shown.texture);
  bytes_ -= it->second.bytes;
  lru_.erase(it->second.lruPos);
  entries_.erase(it);
}

void TextureCache::Evict() {
  while (bytes_ > limits_.cacheBytes && !lru_.empty()) {
    const Key oldest = lru_.back();
    if (entries_.at(oldest).lastFrame == frame_) return;
    Remove(oldest);
  }
}

void TextureCache::DropUndrawn() {
  while (!lru_.empty() && entries_.at(lru_.back()).lastFrame != frame_) Remove(lru_.back());
}

void TextureCache::DropAll() {
  for (auto& [key, e] : entries_) uploader_.Destroy(e.shown.texture);
  entries_.clear();
  lru_.clear();
  sizesOf_.clear();
  bytes_ = 0;
}

TextureCache::Entry* TextureCache::NearestCachedSize(const velmora::Picture* picture, int w, int h) {
  auto it = sizesOf_.find(picture);
  if (it == sizesOf_.end() || it->second.empty()) return nullptr;
  std::pair<int, int> best = it->second.front();
  for (const auto& s : it->second)
    if (std::abs(s.first - w) + std::abs(s.second - h) < std::abs(best.first - w) + std::abs(best.second - h))
      best = s;
  return Touch({picture, {}, best.first, best.second});
}

const CachedTexture* TextureCache::Picture(const PictureRef& picture, int w, int h, bool* exact) {
  const Key key{picture.get(), {}, w, h};
  if (Entry* e = Touch(key)) return &e->shown;
  if (rasterSeconds_ > limits_.rasterSecondsPerFrame) {
    if (Entry* e = NearestCachedSize(picture.get(), w, h)) {
      standIn_ = true;
      *exact = false;
      return &e->shown;
    }
  }
  const auto start = Clock::now();
  const RasterImage img = RasterizeAt(*picture, w, h);
  Entry* e = nullptr;
  if (img.width > 0 && img.height > 0) {
    e = Store(key, uploader_.UploadImage(img), img.width, img.height, picture);
    if (e) e->shown.opaque = AllOpaque(img);
  }
  rasterSeconds_ += std::chrono::duration<double>(Clock::now() - start).count();
  return e ? &e->shown : nullptr;
}

// A soft picture is rasterized small and enlarged once, so that every frame
// after copies it one to one (the fast path of a software renderer).
RasterImage TextureCache::RasterizeAt(const velmora::Picture& picture, int w, int h) {
  const float scale = std::clamp(picture.rasterScale, 0.01f, 1.0f);
  if (scale >= 1.0f) return Rasterize(picture, w, h, glyphs_);
  const RasterImage small = Rasterize(picture, std::max(1, int(std::ceil(w * scale))),
                                      std::max(1, int(std::ceil(h * scale))), glyphs_);
  return Enlarge(small, w, h);
}

const CachedTexture* TextureCache::Line(const std::string& line, int px, bool bold) {
  const Key key{nullptr, line, px, bold ? 1 : 0};
  if (Entry* e = Touch(key)) return &e->shown;
  if (!glyphs_) return nullptr;
  const GlyphRun run = glyphs_->Render(line, static_cast<float>(px), bold);
  if (run.width <= 0 || run.height <= 0) return nullptr;
  Entry* e = Store(key, uploader_.UploadCoverage(run), run.width, run.height, nullptr);
  return e ? &e->shown : nullptr;
}

}  // namespace velmora
