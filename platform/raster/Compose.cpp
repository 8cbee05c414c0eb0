#include "platform/raster/Compose.h"

#include <algorithm>

namespace velmora {

namespace {

// Rows a band has at least: fewer would cost more in hand-outs than they share.
constexpr int kLeastBandRows = 16;

// floor(x / 255) for x up to 255 * 255, as a software blitter divides.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

inline uint32_t Channel(uint32_t px, int shift) { return (px >> shift) & 0xffu; }

uint32_t* Row(const PixelPlane& p, int y) { return reinterpret_cast<uint32_t*>(p.pixels + int64_t(y) * p.pitch); }

// The source row a target row takes, nearest pixel.
int SourceRow(const ComposeStep& step, int y) {
  const int64_t step16 = (int64_t{step.from->height} << 16) / step.to.h;
  const int64_t at = int64_t(y - step.to.y) * step16 + step16 / 2;
  return int(std::min<int64_t>(at >> 16, step.from->height - 1));
}

// The step's source pixels tinted, then laid over (kBlend) or replacing
// what is there; kAlpha: the target's top byte is alpha, else left 0. Made
// for each case, so that a plain copy is a tight loop.
template <bool kBlend, bool kTinted, bool kAlpha>
void CopyRows(const ComposeStep& step, const PixelPlane& target, const PixelRect& r, const int* columns) {
  const uint32_t mr = step.r, mg = step.g, mb = step.b, ma = step.a;
  int lastSource = -1;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const int sourceRow = SourceRow(step, y);
    uint32_t* dst = Row(target, y) + r.x;
    // Replacing, a row from the same source row as the one above is the same.
    if (!kBlend && sourceRow == lastSource) {
      std::copy_n(Row(target, y - 1) + r.x, r.w, dst);
      continue;
    }
    lastSource = sourceRow;
    const uint32_t* src = Row(*step.from, sourceRow);
    for (int x = 0; x < r.w; ++x) {
      const uint32_t s = src[columns[x]];
      uint32_t sa = s >> 24;
      if constexpr (kTinted) sa = Div255(sa * ma);
      // Fully transparent pixels change nothing when blended, but that the
      // top byte of an XRGB target is written 0.
      if (kBlend && sa == 0) {
        if constexpr (!kAlpha) dst[x] &= 0xffffffu;
        continue;
      }
      uint32_t sr = Channel(s, 16), sg = Channel(s, 8), sb = Channel(s, 0);
      if constexpr (kTinted) {
        sr = Div255(sr * mr);
        sg = Div255(sg * mg);
        sb = Div255(sb * mb);
      }
      if (!kBlend || sa == 255) {
        const uint32_t a = kAlpha ? (kBlend ? 0xffu : sa) : 0;
        dst[x] = a << 24 | sr << 16 | sg << 8 | sb;
        continue;
      }
      const uint32_t d = dst[x], keep = 255 - sa;
      sr = Div255(sr * sa) + Div255(keep * Channel(d, 16));
      sg = Div255(sg * sa) + Div255(keep * Channel(d, 8));
      sb = Div255(sb * sa) + Div255(keep * Channel(d, 0));
      const uint32_t a = kAlpha ? sa + Div255(keep * Channel(d, 24)) : 0;
      dst[x] = a << 24 | sr << 16 | sg << 8 | sb;
    }
  }
}

// floor(x * a / 256) for the two channels in a word's bits 0-7 and 16-23: the
// products are below 2^16, so the lanes never carry into each other.
inline uint32_t ScaledPair(uint32_t pair, uint32_t a) { return ((pair * a) >> 8) & 0x00ff00ffu; }

// An untinted blend as a fast blitter rounds it (ComposeStep::shifted): the
// source's top byte counts as 255 where it is blended as alpha.
void CopyRowsShifted(const ComposeStep& step, const PixelPlane& target, const PixelRect& r, const int* columns) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint32_t* src = Row(*step.from, SourceRow(step, y));
    uint32_t* dst = Row(target, y) + r.x;
    for (int x = 0; x < r.w; ++x) {
      const uint32_t s = src[columns[x]], sa = s >> 24;
      if (sa == 0) continue;
      if (sa == 255) {
        dst[x] = s;
        continue;
      }
      const uint32_t d = dst[x], keep = 255 - sa;
      const uint32_t rb = ScaledPair(s & 0x00ff00ffu, sa) + ScaledPair(d & 0x00ff00ffu, keep);
      const uint32_t ag = ScaledPair((s >> 8 & 0x000000ffu) | 0x00ff0000u, sa) + ScaledPair(d >> 8 & 0x00ff00ffu, keep);
      dst[x] = ag << 8 | rb;
    }
  }
}

// The part of the step's rectangle on the target within rows [y0, y1).
PixelRect OnTarget(const ComposeStep& step, const PixelPlane& target, int y0, int y1) {
  const PixelRect band{0, y0, target.width, y1 - y0};
  return step.to.Intersection(band);
}

void Fill(const ComposeStep& step, const PixelPlane& target, const PixelRect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(Row(target, y) + r.x, r.w, step.fill);
}

// Source column for each destination column of the part, nearest pixel.
void SourceColumns(const ComposeStep& step, const PixelRect& r, std::vector<int>& out) {
  const int64_t step16 = (int64_t{step.from->width} << 16) / step.to.w;
  out.resize(size_t(r.w));
  for (int x = 0; x < r.w; ++x) {
    const int64_t at = int64_t(r.x + x - step.to.x) * step16 + step16 / 2;
    out[size_t(x)] = int(std::min<int64_t>(at >> 16, step.from->width - 1));
  }
}

void Copy(const ComposeStep& step, const PixelPlane& target, bool targetAlpha, const PixelRect& r,
          std::vector<int>& columns) {
  SourceColumns(step, r, columns);
  const bool tinted = (step.r & step.g & step.b & step.a) != 255;
  if (step.blend && step.shifted && !tinted) return CopyRowsShifted(step, target, r, columns.data());
  using Rows = void (*)(const ComposeStep&, const PixelPlane&, const PixelRect&, const int*);
  // Indexed by blend, tinted and target alpha, in that order of bits.
  static constexpr Rows kRows[8] = {CopyRows<false, false, false>, CopyRows<false, false, true>,
                                    CopyRows<false, true, false>,  CopyRows<false, true, true>,
                                    CopyRows<true, false, false>,  CopyRows<true, false, true>,
                                    CopyRows<true, true, false>,   CopyRows<true, true, true>};
  kRows[(step.blend ? 4 : 0) | (tinted ? 2 : 0) | (targetAlpha ? 1 : 0)](step, target, r, columns.data());
}

bool CoversUnblended(const ComposeStep& step, const PixelPlane& target) {
  const bool opaque = !step.from || !step.blend;
  return opaque &&
         step.to.Intersection({0, 0, target.width, target.height}) == PixelRect{0, 0, target.width, target.height};
}

}  // namespace

void ComposeInBands(const std::vector<ComposeStep>& steps, const PixelPlane& target, bool targetAlpha, TaskPool* pool) {
  if (steps.empty() || target.width <= 0 || target.height <= 0) return;
  size_t first = steps.size() - 1;
  while (first > 0 && !CoversUnblended(steps[first], target)) --first;
  const int threads = pool ? pool->Threads() + 1 : 1;
  const int bands = std::clamp(target.height / kLeastBandRows, 1, 4 * threads);
  ForEachIndex(pool, bands, [&](int band) {
    const int y0 = int(int64_t(target.height) * band / bands), y1 = int(int64_t(target.height) * (band + 1) / bands);
    std::vector<int> columns;
    for (size_t i = first; i < steps.size(); ++i) {
      const ComposeStep& step = steps[i];
      const PixelRect r = OnTarget(step, target, y0, y1);
      if (r.Empty()) continue;
      if (!step.from)
        Fill(step, target, r);
      else if (step.from->width > 0 && step.from->height > 0)
        Copy(step, target, targetAlpha, r, columns);
    }
  });
}

}  // namespace velmora
