#include "platform/raster/Compose.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first source pixel of the part of target row y that r covers: one to
// one, where it lies; else the start of the source row that y takes (its
// columns picked out by the caller).
template <bool kOneToOne>
const uint32_t* SourceOf(const ComposeStep& step, const PixelRect& r, int y) {
  if constexpr (kOneToOne) return Row(*step.from, y - step.to.y) + (r.x - step.to.x);
  return Row(*step.from, SourceRow(step, y));
}

// The step's source pixels tinted, then laid over (kBlend) or replacing
// what is there; kAlpha: the target's top byte is alpha, else left 0. Made
// for each case, so that a plain copy is a tight loop; one to one
// (kOneToOne), the source is read in order, without columns.
template <bool kBlend, bool kTinted, bool kAlpha, bool kOneToOne>
void CopyRows(const ComposeStep& step, const PixelPlane& target, const PixelRect& r, const int* columns) {
  const uint32_t mr = step.r, mg = step.g, mb = step.b, ma = step.a;
  int lastSource = -1;
  for (int y = r.y; y < r.y + r.h; ++y) {
    const int sourceRow = kOneToOne ? y : SourceRow(step, y);
    uint32_t* dst = Row(target, y) + r.x;
    // Replacing, a row from the same source row as the one above is the same.
    if (!kOneToOne && !kBlend && sourceRow == lastSource) {
      std::copy_n(Row(target, y - 1) + r.x, r.w, dst);
      continue;
    }
    lastSource = sourceRow;
    const uint32_t* src = SourceOf<kOneToOne>(step, r, y);
    for (int x = 0; x < r.w; ++x) {
      const uint32_t s = kOneToOne ? src[x] : src[columns[x]];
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

// One pixel blended as a fast blitter rounds it (ComposeStep::shifted): the
// source's top byte counts as 255 where it is blended as alpha.
inline uint32_t ShiftedOver(uint32_t s, uint32_t d) {
  const uint32_t sa = s >> 24;
  if (sa == 0) return d;
  if (sa == 255) return s;
  const uint32_t keep = 255 - sa;
  const uint32_t rb = ScaledPair(s & 0x00ff00ffu, sa) + ScaledPair(d & 0x00ff00ffu, keep);
  const uint32_t ag = ScaledPair((s >> 8 & 0x000000ffu) | 0x00ff0000u, sa) + ScaledPair(d >> 8 & 0x00ff00ffu, keep);
  return ag << 8 | rb;
}

#if defined(__SSE2__)
// ShiftedOver of two pixels widened to 16-bit channels, alpha (s's top
// byte) in each lane of a pixel's four.
inline __m128i ShiftedOverWide(__m128i s, __m128i d, __m128i alpha) {
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, alpha), 8), _mm_srli_epi16(_mm_mullo_epi16(d, keep), 8));
}

// Each pixel's top byte (at 16-bit lane 3 of its four) in all its lanes.
inline __m128i AlphaLanes(__m128i wide) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

// ShiftedOver along a run of n pixels, four at a time where it can.
void ShiftedOverRun(const uint32_t* src, uint32_t* dst, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi32(int(0xff000000u)), full = _mm_set1_epi32(255);
  for (; x + 4 <= n; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, full), clear = _mm_cmpeq_epi32(alpha, zero);
    const int opaqueMask = _mm_movemask_epi8(opaque);
    if (_mm_movemask_epi8(clear) == 0xffff) continue;
    auto* out = reinterpret_cast<__m128i*>(dst + x);
    if (opaqueMask == 0xffff) {
      _mm_storeu_si128(out, s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(out), from = _mm_or_si128(s, top);
    const __m128i sLow = _mm_unpacklo_epi8(from, zero), sHigh = _mm_unpackhi_epi8(from, zero);
    const __m128i low = ShiftedOverWide(sLow, _mm_unpacklo_epi8(d, zero), AlphaLanes(_mm_unpacklo_epi8(s, zero)));
    const __m128i high = ShiftedOverWide(sHigh, _mm_unpackhi_epi8(d, zero), AlphaLanes(_mm_unpackhi_epi8(s, zero)));
    const __m128i blended = _mm_packus_epi16(low, high);
    // Transparent pixels keep the target's, opaque ones are the source's.
    const __m128i kept = _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(opaque, s));
    _mm_storeu_si128(out, _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, opaque), blended), kept));
  }
#endif
  for (; x < n; ++x) dst[x] = ShiftedOver(src[x], dst[x]);
}

// An untinted blend as a fast blitter rounds it, one to one or stretched.
template <bool kOneToOne>
void CopyRowsShifted(const ComposeStep& step, const PixelPlane& target, const PixelRect& r, const int* columns) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint32_t* src = SourceOf<kOneToOne>(step, r, y);
    uint32_t* dst = Row(target, y) + r.x;
    if constexpr (kOneToOne) {
      ShiftedOverRun(src, dst, r.w);
    } else {
      for (int x = 0; x < r.w; ++x) dst[x] = ShiftedOver(src[columns[x]], dst[x]);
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
  const bool oneToOne = step.to.w == step.from->width && step.to.h == step.from->height;
  if (!oneToOne) SourceColumns(step, r, columns);
  const bool tinted = (step.r & step.g & step.b & step.a) != 255;
  if (step.blend && step.shifted && !tinted)
    return (oneToOne ? CopyRowsShifted<true> : CopyRowsShifted<false>)(step, target, r, columns.data());
  using Rows = void (*)(const ComposeStep&, const PixelPlane&, const PixelRect&, const int*);
  // Indexed by blend, tinted, target alpha and one to one, in that order of bits.
  static constexpr Rows kRows[16] = {
      CopyRows<false, false, false, false>, CopyRows<false, false, false, true>, CopyRows<false, false, true, false>,
      CopyRows<false, false, true, true>,   CopyRows<false, true, false, false>, CopyRows<false, true, false, true>,
      CopyRows<false, true, true, false>,   CopyRows<false, true, true, true>,   CopyRows<true, false, false, false>,
      CopyRows<true, false, false, true>,   CopyRows<true, false, true, false>,  CopyRows<true, false, true, true>,
      CopyRows<true, true, false, false>,   CopyRows<true, true, false, true>,   CopyRows<true, true, true, false>,
      CopyRows<true, true, true, true>};
  const int index = (step.blend ? 8 : 0) | (tinted ? 4 : 0) | (targetAlpha ? 2 : 0) | (oneToOne ? 1 : 0);
  kRows[index](step, target, r, columns.data());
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
