#include "platform/raster/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;

bool Soft(const Picture& picture) { return picture.rasterScale < 1.0f; }

// The size a picture drawn at w x h is rasterized at: a soft one's is small.
std::pair<int, int> RasterSize(const Picture& picture, int w, int h) {
  if (!Soft(picture)) return {w, h};
  const float scale = std::max(picture.rasterScale, 0.01f);
  return {std::max(1, int(std::ceil(w * scale))), std::max(1, int(std::ceil(h * scale)))};
}

RasterImage RasterizeSmall(const Picture& picture, int w, int h, GlyphSource* glyphs) {
  const auto [rw, rh] = RasterSize(picture, w, h);
  return Rasterize(picture, rw, rh, glyphs);
}

// Rows of a band of a small raster: fewer would scan every op's outline
// for too little (each band sets up all its edges).
constexpr int kLeastRasterBandRows = 24;

bool AllOpaque(const RasterImage& img) {
  for (size_t i = 3; i < img.rgba.size(); i += 4)
    if (img.rgba[i] != 255) return false;
  return true;
}

// A soft picture is made small and enlarged to w x h: all of it is opaque
// when all its small image is, and of a part nothing is known.
TextureArea CoreOf(const velmora::Picture& picture, const RasterImage& img, bool opaque, int w, int h) {
  if (!Soft(picture)) return OpaqueCore(img);
  return opaque ? TextureArea{0, 0, w, h} : TextureArea{};
}

}  // namespace

TextureArea OpaqueCore(const RasterImage& img) {
  const int w = img.width, h = img.height;
  // Too small to spare any drawing under it.
  constexpr int kSmallest = 8;
  if (w < kSmallest || h < kSmallest || img.rgba.size() < size_t(w) * size_t(h) * 4) return {};
  const int cx = w / 2;
  const auto opaqueAt = [&](int x, int y) { return img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] == 255; };
  // The opaque run of row y around the middle column, [left, right).
  const auto run = [&](int y) {
    std::pair<int, int> lr{cx, cx};
    if (!opaqueAt(cx, y)) return lr;
    while (lr.first > 0 && opaqueAt(lr.first - 1, y)) --lr.first;
    lr.second = cx + 1;
    while (lr.second < w && opaqueAt(lr.second, y)) ++lr.second;
    return lr;
  };
  int top = h / 2, bottom = top + 1;  // rows [top, bottom)
  const std::pair<int, int> middle = run(top);
  int left = middle.first, right = middle.second;
  TextureArea best{left, top, right - left, 1};
  std::pair<int, int> up = top > 0 ? run(top - 1) : std::pair{0, 0};
  std::pair<int, int> down = bottom < h ? run(bottom) : std::pair{0, 0};
  const auto width = [&](std::pair<int, int> lr) { return std::min(right, lr.second) - std::max(left, lr.first); };
  while (right > left) {
    const int wu = top > 0 ? width(up) : 0, wd = bottom < h ? width(down) : 0;
    if (wu <= 0 && wd <= 0) break;
    const std::pair<int, int> next = wu >= wd ? up : down;
    left = std::max(left, next.first);
    right = std::min(right, next.second);
    if (wu >= wd) {
      --top;
      up = top > 0 ? run(top - 1) : std::pair{0, 0};
    } else {
      ++bottom;
      down = bottom < h ? run(bottom) : std::pair{0, 0};
    }
    if (int64_t{right - left} * (bottom - top) > int64_t{best.w} * best.h)
      best = {left, top, right - left, bottom - top};
  }
  return best.w * best.h >= kSmallest * kSmallest ? best : TextureArea{};
}

namespace {

// dst[i] = (top[i] * wt + bottom[i] * wb + 32768) >> 16, for widened rows
// (channels times 256) and weights wt + wb = 256.
void MixRows(const uint16_t* top, const uint16_t* bottom, uint32_t wt, uint32_t wb, uint8_t* dst, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  // The same sums in 32-bit lanes, sixteen channels at a time.
  const __m128i vt = _mm_set1_epi16(static_cast<short>(wt)), vb = _mm_set1_epi16(static_cast<short>(wb));
  const __m128i half = _mm_set1_epi32(32768);
  auto eight = [&](size_t at) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + at));
    const __m128i tl = _mm_mullo_epi16(t, vt), th = _mm_mulhi_epu16(t, vt);
    const __m128i bl = _mm_mullo_epi16(b, vb), bh = _mm_mulhi_epu16(b, vb);
    const __m128i lo = _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(tl, th), _mm_unpacklo_epi16(bl, bh)), half);
    const __m128i hi = _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(tl, th), _mm_unpackhi_epi16(bl, bh)), half);
    return _mm_packs_epi32(_mm_srli_epi32(lo, 16), _mm_srli_epi32(hi, 16));
  };
  for (; i + 16 <= n; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(eight(i), eight(i + 8)));
#endif
  for (; i < n; ++i) dst[i] = static_cast<uint8_t>((top[i] * wt + bottom[i] * wb + 32768) >> 16);
}

}  // namespace

// In 8-bit fixed point: it runs once per soft picture and size, on the first
// frame too. Separable: each source row is widened once (once per band),
// and every output row blends two widened rows.
void EnlargeInto(const RasterImage& src, int w, int h, uint8_t* out, size_t pitch, TaskPool* pool,
                 const std::function<void(uint8_t* row, int pixels)>& finish) {
  if (src.width <= 0 || src.height <= 0 || w <= 0 || h <= 0) return;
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
  const size_t stride = static_cast<size_t>(src.width) * 4, wide = static_cast<size_t>(w) * 4;
  // A source row widened to w pixels, each channel times 256 (at most 65280).
  auto widen = [&](int row, std::vector<uint16_t>& dst) {
    const uint8_t* r = &src.rgba[size_t(row) * stride];
    dst.resize(wide);
    for (int x = 0; x < w; ++x) {
      const Tap& tx = xs[size_t(x)];
      const uint8_t* a = r + tx.i0 * 4;
      const uint8_t* b = r + tx.i1 * 4;
      for (int k = 0; k < 4; ++k) dst[size_t(x) * 4 + k] = static_cast<uint16_t>(a[k] * (256 - tx.t) + b[k] * tx.t);
    }
  };
  auto band = [&](int y0, int y1) {
    std::vector<uint16_t> rows[2];
    int held[2] = {-1, -1};
    auto widened = [&](int row) -> const std::vector<uint16_t>& {
      for (int i = 0; i < 2; ++i)
        if (held[i] == row) return rows[i];
      const int slot = held[0] == -1 || (held[1] != -1 && held[0] < held[1]) ? 0 : 1;
      widen(row, rows[slot]);
      held[slot] = row;
      return rows[slot];
    };
    for (int y = y0; y < y1; ++y) {
      const Tap& ty = ys[size_t(y)];
      const std::vector<uint16_t>& top = widened(ty.i0);
      const std::vector<uint16_t>& bottom = widened(ty.i1);
      uint8_t* dst = out + size_t(y) * pitch;
      const uint32_t wt = 256 - ty.t, wb = ty.t;
      MixRows(top.data(), bottom.data(), wt, wb, dst, wide);
      if (finish) finish(dst, w);
    }
  };
  // Bands of at least 64 rows: fewer would widen too many rows twice.
  const int bands = pool ? std::clamp(h / 64, 1, 2 * pool->Threads()) : 1;
  ForEachIndex(pool, bands, [&](int b) { band(int(int64_t(h) * b / bands), int(int64_t(h) * (b + 1) / bands)); });
}

RasterImage Enlarge(const RasterImage& src, int w, int h, TaskPool* pool) {
  RasterImage out;
  if (src.width <= 0 || src.height <= 0) return out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  EnlargeInto(src, w, h, out.rgba.data(), static_cast<size_t>(w) * 4, pool);
  return out;
}

// In bands over the pool: a screen-sized picture is millions of pixels.
bool TextureUploader::Convert(RasterImage& image, TaskPool* pool) const {
  const size_t pixels = image.rgba.size() / 4;
  if (!ConvertPixels(image.rgba.data(), 0)) return false;
  constexpr size_t kBandPixels = size_t{1} << 18;
  const int bands = pool ? int(std::clamp<size_t>(pixels / kBandPixels, 1, size_t(2 * pool->Threads()))) : 1;
  ForEachIndex(pool, bands, [&](int b) {
    const size_t begin = pixels * size_t(b) / size_t(bands), end = pixels * size_t(b + 1) / size_t(bands);
    ConvertPixels(image.rgba.data() + begin * 4, end - begin);
  });
  return true;
}

size_t TextureCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>{}(k.picture);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<std::string>{}(k.text));
  mix(static_cast<size_t>(k.a));
  mix(static_cast<size_t>(k.b));
  return h;
}

void* TextureUploader::UploadEnlarged(const RasterImage& small, int w, int h) {
  return UploadImage(Enlarge(small, w, h));
}

TextureCache::TextureCache(TextureUploader& uploader, GlyphSource* glyphs, Limits limits)
    : uploader_(uploader), glyphs_(glyphs), limits_(limits) {}

TextureCache::~TextureCache() {
  DropAll();
  queued_.clear();
  // The tasks under way use the glyph source and the uploader, and may
  // write into their targets.
  if (limits_.pool) limits_.pool->Wait();
  FreeOrphans(true);
}

void TextureCache::StartQueued() {
  if (queued_.empty()) return;
  handedOut_ = Clock::now();
  // The soft pictures' small rasters first, in bands on half the threads:
  // the biggest pictures, which would otherwise finish last, alone on one.
  for (const Queued& q : queued_)
    if (q.soft) RunBands(q.soft);
  // The others longest first, so that none starts last and holds the rest up.
  std::stable_sort(queued_.begin(), queued_.end(),
                   [](const Queued& a, const Queued& b) { return a.estimate > b.estimate; });
  for (Queued& q : queued_)
    if (q.task) limits_.pool->Run(std::move(q.task));
  // The soft pictures' targets meanwhile, here: the pool does not wait.
  for (const Queued& q : queued_)
    if (q.soft) OpenTarget(q.soft);
  queued_.clear();
}

void TextureCache::RunBands(const std::shared_ptr<Making>& m) {
  const int threads = std::max(1, limits_.pool->Threads());
  const auto [sw, sh] = RasterSize(*m->picture, m->w, m->h);
  m->small.width = sw;
  m->small.height = sh;
  m->small.rgba.resize(size_t(sw) * size_t(sh) * 4);
  // Half the threads: the others start on the other pictures at once (on
  // all of them the resize settled later).
  m->rasterBands = std::clamp(sh / kLeastRasterBandRows, 1, std::max(1, threads / 2));
  m->rasterLeft = m->rasterBands;
  GlyphSource* glyphs = glyphs_;
  const TextureUploader* uploader = &uploader_;
  TaskPool* pool = limits_.pool;
  for (int i = 0; i < m->rasterBands; ++i)
    pool->Run([m, glyphs, uploader, pool] { RasterBands(m, glyphs, uploader, pool); });
}

void TextureCache::RasterBands(const std::shared_ptr<Making>& m, GlyphSource* glyphs, const TextureUploader* uploader,
                               TaskPool* pool) {
  for (;;) {
    int band = 0;
    {
      LockGuard<Mutex> lock(m->mutex);
      if (m->cancelled || m->nextBand >= m->rasterBands) return;
      band = m->nextBand++;
    }
    const auto start = Clock::now();
    const int w = m->small.width, h = m->small.height;
    const int top = int(int64_t(h) * band / m->rasterBands), bottom = int(int64_t(h) * (band + 1) / m->rasterBands);
    RasterizeRows(*m->picture, w, h, top, bottom, glyphs, m->small.rgba.data() + size_t(top) * size_t(w) * 4);
    bool last = false;
    {
      LockGuard<Mutex> lock(m->mutex);
      m->seconds += std::chrono::duration<double>(Clock::now() - start).count();
      last = --m->rasterLeft == 0 && m->targetKnown && !m->enlarging;
      m->enlarging = m->enlarging || last;
    }
    if (last) EnlargeSmall(*m, uploader, pool);
  }
}

// Straight into the target when there is one: the frame showing it then
// copies nothing into a texture first. Otherwise into an image, in the
// host's order when it has a conversion, uploaded once done.
void TextureCache::EnlargeSmall(Making& m, const TextureUploader* uploader, TaskPool* pool) {
  const auto start = Clock::now();
  const bool opaque = AllOpaque(m.small);
  const TextureArea core = CoreOf(*m.picture, m.small, opaque, m.w, m.h);
  uint8_t* into = nullptr;
  size_t pitch = 0;
  bool inTarget = false;
  {
    LockGuard<Mutex> lock(m.mutex);
    if (m.cancelled) return;
    if (m.target) {
      inTarget = true;
      m.writing = true;
      into = m.targetPixels;
      pitch = size_t(m.targetPitch);
    }
  }
  RasterImage image;
  bool converted = true;
  if (!into) {
    image.width = m.w;
    image.height = m.h;
    image.rgba.resize(size_t(m.w) * size_t(m.h) * 4);
    into = image.rgba.data();
    pitch = size_t(m.w) * 4;
    converted = uploader->ConvertPixels(into, 0);
  }
  std::function<void(uint8_t*, int)> finish;
  if (converted) finish = [uploader](uint8_t* row, int n) { uploader->ConvertPixels(row, size_t(n)); };
  // Bands on the pool, ahead of the pictures queued: this one finishes last.
  EnlargeInto(m.small, m.w, m.h, into, pitch, pool, finish);
  LockGuard<Mutex> lock(m.mutex);
  m.small = {};
  m.image = std::move(image);
  m.inTarget = inTarget;
  m.converted = converted;
  m.opaque = opaque;
  m.core = core;
  m.seconds += std::chrono::duration<double>(Clock::now() - start).count();
  m.done = true;
}

void TextureCache::OpenTarget(const std::shared_ptr<Making>& m) {
  {
    LockGuard<Mutex> lock(m->mutex);
    if (m->cancelled) return;
  }
  uint8_t* pixels = nullptr;
  int pitch = 0;
  void* target = uploader_.OpenWritable(m->w, m->h, &pixels, &pitch);
  bool enlarge = false;
  {
    LockGuard<Mutex> lock(m->mutex);
    m->target = target;
    m->targetPixels = pixels;
    m->targetPitch = pitch;
    m->targetKnown = true;
    // The raster was whole before its target: the enlargement goes now,
    // ahead of the pictures still queued.
    enlarge = m->rasterLeft == 0 && !m->enlarging && !m->cancelled;
    m->enlarging = m->enlarging || enlarge;
  }
  const TextureUploader* uploader = &uploader_;
  TaskPool* pool = limits_.pool;
  if (enlarge) pool->RunFirst([m, uploader, pool] { EnlargeSmall(*m, uploader, pool); });
}

void TextureCache::Cancel(const std::shared_ptr<Making>& m) {
  void* target = nullptr;
  {
    LockGuard<Mutex> lock(m->mutex);
    m->cancelled = true;
    if (m->writing && !m->done) {
      orphans_.push_back(m);
      return;
    }
    std::swap(target, m->target);
  }
  if (target) uploader_.Destroy(target);
}

void TextureCache::FreeOrphans(bool all) {
  std::erase_if(orphans_, [&](const std::shared_ptr<Making>& m) {
    void* target = nullptr;
    {
      LockGuard<Mutex> lock(m->mutex);
      if (!all && !m->done) return false;
      std::swap(target, m->target);
    }
    if (target) uploader_.Destroy(target);
    return true;
  });
}

void TextureCache::BeginFrame() {
  StartQueued();
  ++frame_;
  made_ = 0;
  picturesMade_ = 0;
  refining_ = standIn_;
  standIn_ = false;
  rasterSeconds_ = 0;
  uploadedOffFrame_ = false;
}

void TextureCache::UploadMade() {
  std::vector<Key> done;
  for (const auto& [key, m] : making_) {
    LockGuard<Mutex> lock(m->mutex);
    if (m->done) done.push_back(key);
  }
  for (const Key& key : done)
    if (FinishMaking(key)) uploadedOffFrame_ = true;
  FreeOrphans(false);
}

void TextureCache::EndFrame() {
  CancelMaking(false);
  FreeOrphans(false);
  Evict();
}

void TextureCache::CancelMaking(bool everything) {
  for (auto it = making_.begin(); it != making_.end();) {
    if (!everything && it->second->askedFrame + kFramesKeptMaking >= frame_) {
      ++it;
      continue;
    }
    Cancel(it->second);
    it = making_.erase(it);
  }
}

// Each frame that shows some of them repaints every stand-in: it waits for
// all, unless the slowest keeps the others waiting long after the pool got
// them.
bool TextureCache::MadeOffFrame() const {
  bool some = uploadedOffFrame_, all = true;
  for (const auto& [key, m] : making_) {
    LockGuard<Mutex> lock(m->mutex);
    some = some || m->done;
    all = all && m->done;
  }
  if (all) return true;
  return some && std::chrono::duration<double>(Clock::now() - handedOut_).count() >= kLongestWait;
}

TextureCache::Entry* TextureCache::Touch(const Key& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastFrame = frame_;
  lru_.splice(lru_.begin(), lru_, it->second.lruPos);
  return &it->second;
}

TextureCache::Entry* TextureCache::Store(Key key, void* texture, int w, int h, PictureRef keep, bool opaque,
                                         TextureArea core) {
  if (!texture) return nullptr;
  const bool line = !key.picture;
  if (key.picture) sizesOf_[key.picture].sizes.push_back({key.a, key.b});
  lru_.push_front(key);
  Entry& e = entries_[std::move(key)];
  e.shown = {texture, w, h, opaque, core};
  e.bytes = static_cast<size_t>(w) * h * 4;
  e.lastFrame = frame_;
  e.keepAlive = std::move(keep);
  e.lruPos = lru_.begin();
  bytes_ += e.bytes;
  if (line) textBytes_ += e.bytes;
  ++made_;
  return &e;
}

void TextureCache::Remove(const Key& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  if (key.picture) {
    auto sizes = sizesOf_.find(key.picture);
    if (sizes != sizesOf_.end()) {
      std::erase(sizes->second.sizes, std::make_pair(key.a, key.b));
      if (sizes->second.sizes.empty()) sizesOf_.erase(sizes);
    }
  }
  uploader_.Destroy(it->second.shown.texture);
  bytes_ -= it->second.bytes;
  if (!key.picture) textBytes_ -= it->second.bytes;
  lru_.erase(it->second.lruPos);
  entries_.erase(it);
}

void TextureCache::Evict() {
  EvictLines();
  while (bytes_ > limits_.cacheBytes && !lru_.empty()) {
    const Key oldest = lru_.back();
    if (entries_.at(oldest).lastFrame == frame_) return;
    Remove(oldest);
  }
}

// The least recently drawn lines, from the oldest, until the lines fit their
// budget; none the current frame drew (the list holds those at its front).
void TextureCache::EvictLines() {
  for (auto it = lru_.end(); textBytes_ > limits_.textBytes && it != lru_.begin();) {
    --it;
    if (entries_.at(*it).lastFrame == frame_) return;
    if (it->picture) continue;
    const Key line = *it;
    it = std::next(it);  // past the line's node, which Remove unlinks
    Remove(line);
  }
}

void TextureCache::DropUndrawn() {
  while (!lru_.empty() && entries_.at(lru_.back()).lastFrame != frame_) Remove(lru_.back());
}

void TextureCache::DropAll() {
  CancelMaking(true);
  for (auto& [key, e] : entries_) uploader_.Destroy(e.shown.texture);
  entries_.clear();
  lru_.clear();
  sizesOf_.clear();
  bytes_ = 0;
  textBytes_ = 0;
}

TextureCache::Entry* TextureCache::NearestCachedSize(const velmora::Picture* picture, int w, int h) {
  auto it = sizesOf_.find(picture);
  if (it == sizesOf_.end() || it->second.sizes.empty()) return nullptr;
  std::pair<int, int> best = it->second.sizes.front();
  for (const auto& s : it->second.sizes)
    if (std::abs(s.first - w) + std::abs(s.second - h) < std::abs(best.first - w) + std::abs(best.second - h))
      best = s;
  return Touch({picture, {}, best.first, best.second});
}

const CachedTexture* TextureCache::Picture(const PictureRef& picture, int w, int h, bool* exact) {
  const Key key{picture.get(), {}, w, h};
  if (Entry* e = Touch(key)) return &e->shown;
  TaskPool* pool = limits_.pool;
  const bool underWay = making_.count(key) != 0;
  if (underWay) {
    making_.at(key)->askedFrame = frame_;
    if (Entry* e = FinishMaking(key)) return &e->shown;
  }
  const auto known = sizesOf_.find(picture.get());
  const double estimate = known == sizesOf_.end() ? 0 : known->second.secondsPerPixel * double(w) * double(h);
  const bool overBudget = rasterSeconds_ + estimate > limits_.rasterSecondsPerFrame;
  // With a pool, a picture made on the frame only delays it while the pool
  // is making others (a resize): the pool makes them all at once.
  const bool offFrame = pool && (underWay || overBudget || !making_.empty());
  const bool progress = !pool && refining_ && picturesMade_ == 0;
  if (offFrame || (!progress && overBudget)) {
    if (Entry* e = NearestCachedSize(picture.get(), w, h)) {
      if (pool && !underWay) StartMaking(key, picture, estimate);
      standIn_ = true;
      *exact = false;
      return &e->shown;
    }
  }
  if (auto it = making_.find(key); it != making_.end()) {
    // Nothing to stand in for it: made here after all.
    Cancel(it->second);
    making_.erase(it);
  }
  if (!progress && known == sizesOf_.end() && limits_.coarseScale < 1.0f &&
      double(w) * double(h) >= limits_.coarsePixels) {
    const float s = std::max(limits_.coarseScale, 0.01f);
    const int cw = std::max(1, int(std::ceil(float(w) * s))), ch = std::max(1, int(std::ceil(float(h) * s)));
    if (Entry* e = Make(picture, cw, ch)) {
      standIn_ = true;
      *exact = false;
      return &e->shown;
    }
  }
  Entry* e = Make(picture, w, h);
  return e ? &e->shown : nullptr;
}

TextureCache::Entry* TextureCache::Make(const PictureRef& picture, int w, int h) {
  const auto start = Clock::now();
  CachedTexture shape;
  // Uploaded first: the upload is what fills in shape.
  void* texture = UploadAt(*picture, w, h, shape);
  Entry* e = Store({picture.get(), {}, w, h}, texture, w, h, picture, shape.opaque, shape.core);
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  rasterSeconds_ += took;
  ++picturesMade_;
  if (e) sizesOf_[picture.get()].secondsPerPixel = took / (double(w) * double(h));
  return e;
}

void TextureCache::StartMaking(const Key& key, const PictureRef& picture, double estimate) {
  auto m = std::make_shared<Making>();
  m->picture = picture;
  m->w = key.a;
  m->h = key.b;
  m->askedFrame = frame_;
  making_[key] = m;
  // Started once the frame is shown: until then the frame's own copies
  // would share the processors and memory with them (even the background's
  // small raster alone, started at once, made the first frame at a new size
  // later and settled nothing sooner). A soft picture's tasks are made then
  // (see RunBands).
  if (Soft(*picture)) {
    queued_.push_back({estimate, nullptr, m});
    return;
  }
  GlyphSource* glyphs = glyphs_;
  const TextureUploader* uploader = &uploader_;
  TaskPool* pool = limits_.pool;
  TaskPool::Task task = [m, glyphs, pool, uploader] {
    {
      LockGuard<Mutex> lock(m->mutex);
      if (m->cancelled) return;
    }
    const auto start = Clock::now();
    RasterImage img = Rasterize(*m->picture, m->w, m->h, glyphs);
    const bool opaque = AllOpaque(img);
    const TextureArea core = OpaqueCore(img);
    const bool converted = uploader->Convert(img, pool);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    LockGuard<Mutex> lock(m->mutex);
    m->image = std::move(img);
    m->opaque = opaque;
    m->core = core;
    m->converted = converted;
    m->seconds = took;
    m->done = true;
  };
  queued_.push_back({estimate, std::move(task), nullptr});
}

TextureCache::Entry* TextureCache::FinishMaking(const Key& key) {
  const std::shared_ptr<Making> m = making_.at(key);
  {
    LockGuard<Mutex> lock(m->mutex);
    if (!m->done) return nullptr;
  }
  making_.erase(key);
  void* texture = nullptr;
  int w = m->w, h = m->h;
  void* target = std::exchange(m->target, nullptr);
  if (m->inTarget) {
    uploader_.CloseWritable(target);
    texture = target;
  } else {
    if (target) uploader_.Destroy(target);
    const RasterImage& img = m->image;
    if (img.width <= 0 || img.height <= 0) return nullptr;
    w = img.width;
    h = img.height;
    texture = m->converted ? uploader_.UploadConverted(img) : uploader_.UploadImage(img);
  }
  Entry* e = Store(key, texture, w, h, m->picture, m->opaque, m->core);
  if (!e) return nullptr;
  sizesOf_[key.picture].secondsPerPixel = m->seconds / (double(w) * double(h));
  return e;
}

// A soft picture is rasterized small and enlarged once, so that every frame
// after copies it one to one (the fast path of a software renderer).
void* TextureCache::UploadAt(const velmora::Picture& picture, int w, int h, CachedTexture& shape) {
  const RasterImage img = RasterizeSmall(picture, w, h, glyphs_);
  if (img.width <= 0 || img.height <= 0) return nullptr;
  shape.opaque = AllOpaque(img);
  shape.core = CoreOf(picture, img, shape.opaque, w, h);
  return Soft(picture) ? uploader_.UploadEnlarged(img, w, h) : uploader_.UploadImage(img);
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

std::vector<PlacedLine> PlaceTextLines(const DrawItem& item, int px, TextLayout& layout, TextureCache& cache) {
  const std::vector<std::string>& lines = layout.Lines(item, px);
  std::vector<const CachedTexture*> textures(lines.size(), nullptr);
  std::vector<LineSize> sizes(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty()) textures[i] = cache.Line(lines[i], px, item.bold);
    if (textures[i]) sizes[i] = {textures[i]->width, textures[i]->height};
  }
  const std::vector<Vec2> centres = PlaceLines(item, sizes);
  std::vector<PlacedLine> placed;
  for (size_t i = 0; i < lines.size(); ++i)
    if (textures[i]) placed.push_back({textures[i], centres[i]});
  return placed;
}

}  // namespace velmora
