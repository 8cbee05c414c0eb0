#include "platform/Damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace velmora {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Widest and tallest a character of the game's fonts draws, in em.
constexpr float kMaxAdvanceEm = 1.25f;
constexpr float kMaxLineEm = 1.25f;
// Pixels around an item that resampling, rounding and turning may touch.
constexpr float kPad = 1.0f;
constexpr float kTurnPad = 2.0f;
// The longest middle part of two lists matched item by item; a longer one
// (a whole new screen) damages all it holds.
constexpr size_t kMaxMatchCells = 1 << 16;

int Codepoints(const std::string& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from; i < to; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
  return n;
}

// The box (relative to the item's rectangle, y down from its top-left) its
// text may cover, from the widest line and the number of lines it may have.
struct Extent {
  float left, top, right, bottom;
};

Extent TextExtent(const DrawItem& it) {
  const float em = std::max(it.fontPx, 0.0f);
  int lines = 1, widest = 0;
  size_t start = 0;
  for (size_t i = 0; i <= it.text.size(); ++i) {
    const bool end = i == it.text.size();
    const bool breaks = !end && (it.text[i] == '\n' || (it.wrap && it.text[i] == ' '));
    if (!end && !breaks) continue;
    // Unwrapped, a line runs to its newline; wrapped, a line may hold up to
    // every word of its paragraph, but never more than the widest of
    // (rectangle, longest word).
    widest = std::max(widest, Codepoints(it.text, start, i));
    start = i + 1;
    if (breaks) ++lines;
  }
  const float width = static_cast<float>(widest) * kMaxAdvanceEm * em;
  const float lineH = kMaxLineEm * em;
  const float block = lineH + it.lineSpacing * em * static_cast<float>(lines - 1);
  float left = 0, right = it.size.x;
  if (width > it.size.x) {
    const float over = width - it.size.x;
    if (it.align == TextAlign::Center) left -= over / 2, right += over / 2;
    if (it.align == TextAlign::Right) left -= over;
    if (it.align == TextAlign::Left) right += over;
  }
  float top = 0, bottom = it.size.y;
  if (block > it.size.y) {
    const float over = block - it.size.y;
    if (it.valign == VAlign::Middle) top -= over / 2, bottom += over / 2;
    if (it.valign == VAlign::Bottom) top -= over;
    if (it.valign == VAlign::Top) bottom += over;
  }
  return {left, top, right, bottom};
}

uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2))) * 0xff51afd7ed558ccdull; }

uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// The hash of a text, of none without hashing.
uint64_t HashOf(const std::string& s) { return s.empty() ? 0 : std::hash<std::string>{}(s); }

uint64_t HashOf(const DrawItem& it) {
  uint64_t h = static_cast<uint64_t>(it.kind);
  h = Mix(h, reinterpret_cast<uintptr_t>(it.picture.get()));
  h = Mix(h, HashOf(it.text));
  for (float f : {it.fontPx, it.lineSpacing, it.center.x, it.center.y, it.size.x, it.size.y, it.rotation, it.color.r,
                  it.color.g, it.color.b, it.color.a})
    h = Mix(h, Bits(f));
  h = Mix(h, uint64_t(it.bold) | uint64_t(it.wrap) << 1 | uint64_t(it.align) << 2 | uint64_t(it.valign) << 4);
  return Mix(h, HashOf(it.silhouette));
}

// Copies an item over one a frame before left, assigning the texts and the
// picture only where they differ: most items are the same from frame to
// frame, and a picture handle's copy is an atomic count.
void CopyOver(DrawItem& to, const DrawItem& from) {
  Keep(to.picture, from.picture);
  Keep(to.text, from.text);
  Keep(to.silhouette, from.silhouette);
  to.kind = from.kind;
  to.fontPx = from.fontPx;
  to.bold = from.bold;
  to.align = from.align;
  to.valign = from.valign;
  to.wrap = from.wrap;
  to.lineSpacing = from.lineSpacing;
  to.center = from.center;
  to.size = from.size;
  to.rotation = from.rotation;
  to.color = from.color;
}

bool Same(const DrawItem& a, uint64_t ha, const DrawItem& b, uint64_t hb) { return ha == hb && a == b; }

}  // namespace

bool PixelRect::Intersects(const PixelRect& o) const {
  return !Empty() && !o.Empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
}

PixelRect PixelRect::Union(const PixelRect& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  const int l = std::min(x, o.x), t = std::min(y, o.y);
  return {l, t, std::max(x + w, o.x + o.w) - l, std::max(y + h, o.y + o.h) - t};
}

PixelRect PixelRect::Intersection(const PixelRect& o) const {
  const int l = std::max(x, o.x), t = std::max(y, o.y);
  const int r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
  if (r <= l || b <= t) return {};
  return {l, t, r - l, b - t};
}

PixelRect ItemBounds(const DrawItem& it, int screenHeight) {
  Extent e{-it.size.x / 2, -it.size.y / 2, it.size.x / 2, it.size.y / 2};
  if (it.kind == DrawItem::Kind::Text) {
    const Extent t = TextExtent(it);
    e = {t.left - it.size.x / 2, t.top - it.size.y / 2, t.right - it.size.x / 2, t.bottom - it.size.y / 2};
  } else {
    // A picture's texture is its size rounded up to whole pixels.
    const float w = std::ceil(it.size.x), h = std::ceil(it.size.y);
    e = {-w / 2, -h / 2, w / 2, h / 2};
  }
  // The extent's corners around the centre (y down), turned with the item.
  float minX = e.left, maxX = e.right, minY = e.top, maxY = e.bottom, pad = kPad;
  const float r = std::abs(std::fmod(it.rotation, 360.0f));
  if (r >= 0.01f && r <= 359.99f) {
    const float a = -it.rotation * kDegToRad, c = std::cos(a), s = std::sin(a);
    minX = minY = 1e30f;
    maxX = maxY = -1e30f;
    for (float x : {e.left, e.right})
      for (float y : {e.top, e.bottom}) {
        const float tx = x * c - y * s, ty = x * s + y * c;
        minX = std::min(minX, tx), maxX = std::max(maxX, tx);
        minY = std::min(minY, ty), maxY = std::max(maxY, ty);
      }
    pad = kTurnPad;
  }
  const float cx = it.center.x, cy = static_cast<float>(screenHeight) - it.center.y;
  auto clampInt = [](float v) { return static_cast<int>(std::clamp(v, -1.0e8f, 1.0e8f)); };
  const int l = clampInt(std::floor(cx + minX - pad)), t = clampInt(std::floor(cy + minY - pad));
  const int rr = clampInt(std::ceil(cx + maxX + pad)), b = clampInt(std::ceil(cy + maxY + pad));
  return {l, t, rr - l, b - t};
}

int64_t Damage::Area() const {
  int64_t a = 0;
  for (const PixelRect& r : rects) a += r.Area();
  return a;
}

const Damage& DamageTracker::Update(const Node& root, int width, int height) {
  CollectDrawList(root, scratch_);
  return Update(scratch_, width, height);
}

const Damage& DamageTracker::Update(const DrawList& items, int width, int height) {
  damage_.hidden = HiddenItems(items, width, height);
  const std::vector<bool>& hidden = damage_.hidden;
  damage_.bounds.assign(items.size(), PixelRect{});
  // Filled over what the frame before last left, reusing its items.
  size_t shown = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (hidden[i]) continue;
    damage_.bounds[i] = ItemBounds(items[i], height);
    if (shown == next_.size()) next_.emplace_back();
    Shown& s = next_[shown++];
    s.hash = HashOf(items[i]);
    CopyOver(s.item, items[i]);
    s.bounds = damage_.bounds[i];
  }
  next_.resize(shown);
  damage_.rects.clear();
  damage_.full = !valid_ || width != width_ || height != height_;
  if (!damage_.full) {
    Match(shown_, next_);
    for (size_t i = 0; i < shown_.size(); ++i)
      if (!keptBefore_[i]) damage_.rects.push_back(shown_[i].bounds);
    for (size_t i = 0; i < next_.size(); ++i)
      if (!keptAfter_[i]) damage_.rects.push_back(next_[i].bounds);
    MergeDamage(damage_, width, height);
  }
  if (damage_.full) damage_.rects.assign(1, PixelRect{0, 0, width, height});
  shown_.swap(next_);
  width_ = width;
  height_ = height;
  valid_ = true;
  return damage_;
}

// Marks the items kept from before to after: the common start and end, and
// in between a longest common subsequence.
void DamageTracker::Match(const std::vector<Shown>& before, const std::vector<Shown>& after) {
  const size_t n = before.size(), m = after.size();
  keptBefore_.assign(n, false);
  keptAfter_.assign(m, false);
  size_t head = 0;
  while (head < n && head < m && Same(before[head].item, before[head].hash, after[head].item, after[head].hash)) {
    keptBefore_[head] = keptAfter_[head] = true;
    ++head;
  }
  size_t tail = 0;
  while (tail < n - head && tail < m - head &&
         Same(before[n - 1 - tail].item, before[n - 1 - tail].hash, after[m - 1 - tail].item, after[m - 1 - tail].hash)) {
    keptBefore_[n - 1 - tail] = keptAfter_[m - 1 - tail] = true;
    ++tail;
  }
  const size_t a = n - head - tail, b = m - head - tail;
  if (a == 0 || b == 0 || (a + 1) * (b + 1) > kMaxMatchCells) return;
  // table_[i][j]: the longest common subsequence of before[head+i..] and after[head+j..].
  const size_t w = b + 1;
  table_.assign((a + 1) * w, 0);
  for (size_t i = a; i-- > 0;)
    for (size_t j = b; j-- > 0;) {
      const Shown& x = before[head + i];
      const Shown& y = after[head + j];
      table_[i * w + j] = Same(x.item, x.hash, y.item, y.hash)
                              ? static_cast<uint16_t>(table_[(i + 1) * w + j + 1] + 1)
                              : std::max(table_[(i + 1) * w + j], table_[i * w + j + 1]);
    }
  size_t i = 0, j = 0;
  while (i < a && j < b) {
    const Shown& x = before[head + i];
    const Shown& y = after[head + j];
    if (Same(x.item, x.hash, y.item, y.hash)) {
      keptBefore_[head + i++] = keptAfter_[head + j++] = true;
    } else if (table_[(i + 1) * w + j] >= table_[i * w + j + 1]) {
      ++i;
    } else {
      ++j;
    }
  }
}

namespace {

// Grows rects[i] by every rectangle it overlaps until it overlaps none; i
// follows it as others are removed.
void Absorb(std::vector<PixelRect>& rects, size_t& i) {
  for (size_t j = 0; j < rects.size();) {
    if (j == i || !rects[i].Intersects(rects[j])) {
      ++j;
      continue;
    }
    rects[i] = rects[i].Union(rects[j]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
    if (j < i) --i;
    j = 0;  // the grown one may meet those it missed
  }
}

// Past the limit, the pair whose union adds least joins.
void MergeNearest(std::vector<PixelRect>& rects) {
  while (rects.size() > DamageTracker::kMaxRects) {
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const int64_t extra = rects[i].Union(rects[j]).Area() - rects[i].Area() - rects[j].Area();
        if (extra < best) best = extra, bi = i, bj = j;
      }
    rects[bi] = rects[bi].Union(rects[bj]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    Absorb(rects, bi);
  }
}

}  // namespace

void MergeDamage(Damage& damage, int width, int height) {
  std::vector<PixelRect>& rects = damage.rects;
  const PixelRect screen{0, 0, width, height};
  for (PixelRect& r : rects) r = r.Intersection(screen);
  std::erase_if(rects, [](const PixelRect& r) { return r.Empty(); });
  for (size_t i = 0; i < rects.size(); ++i) Absorb(rects, i);
  // Many separate changes (a deal, a whole new screen) repaint it all.
  if (rects.size() > DamageTracker::kMaxScattered) {
    damage.full = true;
  } else {
    MergeNearest(rects);
    if (static_cast<double>(damage.Area()) >= DamageTracker::kFullShare * static_cast<double>(screen.Area()))
      damage.full = true;
  }
  if (damage.full) rects.assign(1, screen);
}

}  // namespace velmora
