/*
 * Turns a draw list into one flat array of floats and hands it to JavaScript in a single paint
 * call per frame. Render walks the items in list order, skips hidden ones and those outside the
 * damage, and sends the rest to DrawPicture or DrawText. These get textures from the cache, which
 * uploads through JsUploader, and Blit appends an id, transform and tint for each copy. Items have
 * y up and the canvas has y down, so Blit flips them.
 */
#include "platform/web/CanvasPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/TextLayout.h"
#include "platform/raster/TextureCache.h"
#include "platform/web/JsImports.h"

namespace velmora {

namespace {

// Largest texture side made for one picture; a bigger item is stretched.
constexpr int kMaxTextureSide = 8192;
// A new screen's big pictures are drawn first at half their size (a quarter
// of the making), the exact ones in the frames after.
constexpr float kCoarseScale = 0.5f;

TextureCache::Limits CacheLimits() {
  TextureCache::Limits limits;
  limits.coarseScale = kCoarseScale;
  return limits;
}
constexpr float kPi = 3.14159265358979f;

int PixelExtent(float size) {
  // Written as a negation so that NaN gives 1 too. Taking off 0.01 below forgives float noise:
  // 100.005 gives 100, while 100.4 gives 101. The cap keeps the conversion to int in range.
  if (!(size > 1)) return 1;
  return static_cast<int>(std::min(std::ceil(size - 0.01f), 1.0e6f));
}

bool Unrotated(float degrees) {
  const float r = std::abs(std::fmod(degrees, 360.0f));
  return r < 0.01f || r > 359.99f;
}

// Texture ids as the cache's handles; 0 is none.
void* Handle(int id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }
int IdOf(const void* handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle)); }

// Ids count up from 1 and are not reused, so 0 stays free to mean none. masks_ is indexed by id
// and marks the textures made from glyph coverage, which Blit flags in each draw.
class JsUploader : public TextureUploader {
 public:
  void* UploadImage(const RasterImage& img) override {
    const int id = next_++;
    velmora_js_texture_rgba(id, img.rgba.data(), img.width, img.height);
    return Handle(id);
  }
  // The canvas enlarges faster than our code does here.
  void* UploadEnlarged(const RasterImage& small, int w, int h) override {
    const int id = next_++;
    velmora_js_texture_enlarged(id, small.rgba.data(), small.width, small.height, w, h);
    return Handle(id);
  }
  void* UploadCoverage(const GlyphRun& run) override {
    const int id = next_++;
    velmora_js_texture_mask(id, run.coverage.data(), run.width, run.height);
    masks_.resize(std::max<size_t>(masks_.size(), size_t(id) + 1), false);
    masks_[size_t(id)] = true;
    return Handle(id);
  }
  void Destroy(void* texture) override {
    const int id = IdOf(texture);
    if (size_t(id) < masks_.size()) masks_[size_t(id)] = false;
    velmora_js_texture_free(id);
  }
  bool IsMask(int id) const { return size_t(id) < masks_.size() && masks_[size_t(id)]; }

 private:
  int next_ = 1;
  std::vector<bool> masks_;
};

}  // namespace

struct CanvasPainter::Impl {
  explicit Impl(GlyphSource* g) : cache(uploader, g, CacheLimits()), layout(g) {}

  // Declared before the cache, which is built on it, and so destroyed after it.
  JsUploader uploader;
  TextureCache cache;
  TextLayout layout;
  std::vector<float> draws;
  int width = 0;
  int height = 0;
  int lastDraws = 0;

  bool OffScreen(Vec2 center, Vec2 size) const {
    // Half the diagonal covers the corners at any rotation: a 60 x 80 item has r = 50, so it is
    // skipped only when its centre is more than 50 pixels beyond an edge.
    const float r = 0.5f * std::hypot(size.x, size.y);
    return center.x + r < 0 || center.x - r > width || center.y + r < 0 || center.y - r > height;
  }

  // The texture with its centre at a world point (y up), w x h pixels,
  // turned counter-clockwise by rotation degrees, tinted by c.
  void Blit(const CachedTexture& t, Vec2 center, float w, float h, float rotation, Color c) {
    if (!(c.a > 0)) return;
    const float x = center.x, y = static_cast<float>(height) - center.y;
    const float sx = w / float(t.width), sy = h / float(t.height);
    float a = sx, b = 0, cc = 0, d = sy, e = 0, f = 0;
    if (Unrotated(rotation)) {
      // Whole pixels keep unscaled copies exact.
      e = std::round(x - w / 2);
      f = std::round(y - h / 2);
    } else {
      // Counter-clockwise on a y-up screen is a negative turn on the canvas.
      const float phi = -rotation * kPi / 180.0f;
      const float cs = std::cos(phi), sn = std::sin(phi);
      // A texture point (u, v) lands at (a*u + cc*v + e, b*u + d*v + f), with e and f putting the
      // texture's middle on (x, y). At 90 degrees cs is 0 and sn is -1, so b is -sx: the texture's
      // right-hand side points up.
      a = cs * sx;
      b = sn * sx;
      cc = -sn * sy;
      d = cs * sy;
      e = x - a * t.width / 2 - cc * t.height / 2;
      f = y - b * t.width / 2 - d * t.height / 2;
    }
    const int id = IdOf(t.texture);
    const float item[kDrawFloats] = {
        float(id), a, b, cc, d, e, f, std::min(c.a, 1.0f), c.r, c.g, c.b, uploader.IsMask(id) ? 1.0f : 0.0f, 0};
    draws.insert(draws.end(), item, item + kDrawFloats);
  }

  void DrawPicture(const DrawItem& it) {
    if (!it.picture || OffScreen(it.center, it.size)) return;
    const int w = PixelExtent(it.size.x), h = PixelExtent(it.size.y);
    const int tw = std::min(w, kMaxTextureSide), th = std::min(h, kMaxTextureSide);
    bool exact = tw == w && th == h;
    const CachedTexture* t = cache.Picture(it.picture, tw, th, &exact);
    if (!t) return;
    // An exact picture keeps its texture's whole-pixel size, so an item 100.4 wide is copied 101
    // wide at scale 1; otherwise the texture is stretched to the item's own size.
    const float dw = exact ? static_cast<float>(t->width) : it.size.x;
    const float dh = exact ? static_cast<float>(t->height) : it.size.y;
    Blit(*t, it.center, dw, dh, it.rotation, it.color);
  }

  void DrawText(const DrawItem& it) {
    const int px = TextPixelSize(it);
    if (px < 1) return;
    // Each line is copied at its texture's own size, so text is not stretched, and turns about its
    // own centre.
    for (const PlacedLine& line : PlaceTextLines(it, px, layout, cache)) {
      const CachedTexture& t = *line.texture;
      Blit(t, line.centre, float(t.width), float(t.height), it.rotation, it.color);
    }
  }
};

CanvasPainter::CanvasPainter(GlyphSource* glyphs) : impl_(std::make_unique<Impl>(glyphs)) {}
CanvasPainter::~CanvasPainter() = default;

void CanvasPainter::Render(const DrawList& items, int width, int height, Color clear) {
  Damage all;
  all.full = true;
  Render(items, width, height, clear, all);
}

void CanvasPainter::Render(const DrawList& items, int width, int height, Color clear, const Damage& damage) {
  Impl& m = *impl_;
  m.cache.BeginFrame();
  m.width = width;
  m.height = height;
  m.draws.clear();
  const std::vector<bool> hidden = HiddenItems(items, width, height);
  // Four ints per rectangle; left empty for a full repaint, which the paint call sees as a count
  // of 0.
  std::vector<int32_t> rects;
  if (!damage.full)
    for (const PixelRect& r : damage.rects) rects.insert(rects.end(), {r.x, r.y, r.w, r.h});
  // An item outside every damaged rectangle would draw nothing inside them.
  auto touchesDamage = [&](const DrawItem& it) {
    if (damage.full) return true;
    const PixelRect b = ItemBounds(it, height);
    for (const PixelRect& r : damage.rects)
      if (b.Intersects(r)) return true;
    return false;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    if (hidden[i] || !touchesDamage(items[i])) continue;
    if (items[i].kind == DrawItem::Kind::Picture)
      m.DrawPicture(items[i]);
    else
      m.DrawText(items[i]);
  }
  m.lastDraws = int(m.draws.size() / kDrawFloats);
  velmora_js_paint(m.draws.data(), m.lastDraws, clear.r, clear.g, clear.b, rects.data(), int(rects.size() / 4));
  m.cache.EndFrame();
}

bool CanvasPainter::NeedsRefresh() const { return impl_->cache.StandInThisFrame(); }
int CanvasPainter::LastDraws() const { return impl_->lastDraws; }

}  // namespace velmora
