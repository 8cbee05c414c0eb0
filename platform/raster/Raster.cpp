#include "platform/raster/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <variant>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/raster/Blur.h"
#include "platform/raster/Coverage.h"
#include "platform/raster/CoverageCache.h"
#include "platform/raster/StrokeOutline.h"
#include "platform/raster/ThreadScratch.h"

namespace velmora {

namespace {

using raster::CoverageRow;
using raster::CoverageRun;
using raster::CoverageScanner;
using raster::Intersect;
using raster::PixelBox;

// Arcs of stroke joins stay this close (pixels) to the true circle.
constexpr float kStrokeTolerancePx = 0.03f;

// Clamps to 0..1; NaN counts as 0.
float Unit(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

// Small SIMD vectors (a GCC and Clang extension): Float4 holds a colour or
// four copies of a factor; Pixel16 holds one stored pixel.
typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));
typedef uint16_t Pixel16 __attribute__((vector_size(8)));
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "PackBytes puts lane 0 in the lowest byte");

constexpr float kMax16 = 65535.0f;
constexpr float kInvMax16 = 1 / kMax16;

inline Float4 Splat(float v) { return Float4{v, v, v, v}; }

// Conversions go through 32-bit integers, which compilers keep in SIMD.
inline Float4 Load(Pixel16 p) { return __builtin_convertvector(__builtin_convertvector(p, Int4), Float4); }

// A colour (stored units) rounded into a pixel.
inline Pixel16 Store(Float4 v) {
  return __builtin_convertvector(__builtin_convertvector(v + Splat(0.5f), Int4), Pixel16);
}

// Packs four lanes into four bytes, saturating to 0..255.
inline uint32_t PackBytes(Int4 q) {
#if defined(__SSE2__)
  __m128i v = reinterpret_cast<__m128i>(q);
  v = _mm_packus_epi16(_mm_packs_epi32(v, v), v);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(v));
#else
  uint32_t packed = 0;
  for (int lane = 0; lane < 4; ++lane)
    packed |= static_cast<uint32_t>(std::clamp(q[lane], 0, 255)) << (8 * lane);
  return packed;
#endif
}

// Premultiplied colour in stored units (0..65535).
Float4 Premultiply(Color c) {
  float a = Unit(c.a);
  return Float4{Unit(c.r) * a, Unit(c.g) * a, Unit(c.b) * a, a} * Splat(kMax16);
}

// The working surface of one Rasterize call: premultiplied RGBA at 16 bits a
// channel, half the memory of floats (the surface of a card stays in cache)
// and far finer than the 8-bit result. It holds the rows [top, bottom) of
// the picture's pixels (all of them, or a band), in storage lent to it.
class Canvas {
 public:
  Canvas(int width, int top, int bottom, std::vector<Pixel16>& storage)
      : width_(width), top_(top), bottom_(bottom), px_(storage) {
    px_.assign(static_cast<size_t>(width) * static_cast<size_t>(bottom - top), Pixel16{0, 0, 0, 0});
  }
  PixelBox Box() const { return {0, top_, width_, bottom_}; }
  Pixel16* At(int x, int y) { return px_.data() + static_cast<size_t>(y - top_) * width_ + x; }
  // Straight-alpha bytes of every pixel, rows width * 4 bytes apart.
  void ToStraightBytes(uint8_t* out) const;

 private:
  int width_;
  int top_;
  int bottom_;
  std::vector<Pixel16>& px_;
};

// Never negative, so adding a half and truncating rounds to nearest.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(Unit(v) * 255.0f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

// One stored pixel to straight-alpha bytes. Pixels whose alpha rounds to 0
// come out all zero.
void ToStraight(Pixel16 p, uint8_t* out) {
  constexpr float toByte = 255.0f / kMax16;
  uint16_t a = p[3];
  if (a <= 128) {
    std::memset(out, 0, 4);
    return;
  }
  float un = a == 65535 ? toByte : 255.0f / a;
  Float4 v = Load(p) * Float4{un, un, un, toByte} + Splat(0.5f);
  uint32_t packed = PackBytes(__builtin_convertvector(v, Int4));
  std::memcpy(out, &packed, 4);
}

#if defined(__SSE2__)
// Four stored pixels to straight-alpha bytes at once.
void ToStraight4(const Pixel16* px, uint8_t* out) {
  const __m128i zero = _mm_setzero_si128();
  __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
  __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 2));
  __m128 p0 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)), p1 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero));
  __m128 p2 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)), p3 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero));
  __m128 alpha = _mm_shuffle_ps(_mm_shuffle_ps(p0, p1, _MM_SHUFFLE(3, 3, 3, 3)),
                                _mm_shuffle_ps(p2, p3, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(2, 0, 2, 0));
  __m128 visible = _mm_cmpgt_ps(alpha, _mm_set1_ps(128.5f));
  __m128 un = _mm_and_ps(visible, _mm_div_ps(_mm_set1_ps(255.0f), _mm_max_ps(alpha, _mm_set1_ps(1.0f))));
  __m128 toByte = _mm_and_ps(visible, _mm_set1_ps(255.0f / kMax16));
  // Per pixel (un, un, un, toByte): colour is un-premultiplied, alpha rescaled.
  __m128 low = _mm_unpacklo_ps(un, toByte), high = _mm_unpackhi_ps(un, toByte);
  __m128 s0 = _mm_shuffle_ps(low, low, _MM_SHUFFLE(1, 0, 0, 0)), s1 = _mm_shuffle_ps(low, low, _MM_SHUFFLE(3, 2, 2, 2));
  __m128 s2 = _mm_shuffle_ps(high, high, _MM_SHUFFLE(1, 0, 0, 0)), s3 = _mm_shuffle_ps(high, high, _MM_SHUFFLE(3, 2, 2, 2));
  const __m128 half = _mm_set1_ps(0.5f);
  __m128i q0 = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(p0, s0), half));
  __m128i q1 = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(p1, s1), half));
  __m128i q2 = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(p2, s2), half));
  __m128i q3 = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(p3, s3), half));
  __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(q0, q1), _mm_packs_epi32(q2, q3));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
}
#endif

void Canvas::ToStraightBytes(uint8_t* out) const {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= px_.size(); i += 4) ToStraight4(&px_[i], out + 4 * i);
#endif
  for (; i < px_.size(); ++i) ToStraight(px_[i], out + 4 * i);
}

// Source-over of colour s (stored units; opacity sa in 0..1) at coverage c
// (0..1) onto a pixel. With c = 0 the pixel comes back exactly as it was.
inline void BlendPixel(Pixel16& d, Float4 s, float sa, float c) {
  d = Store(Load(d) * Splat(1 - sa * c) + s * Splat(c));
}

inline Float4 Mix(Float4 a, Float4 b, float t) { return a + (b - a) * Splat(t); }

// A paint mapped into pixel space: the colour at each pixel centre.
// Gradients blend premultiplied colours, so a fade to transparent keeps its hue.
class Shader {
 public:
  Shader(const Paint& paint, float sx, float sy);
  explicit Shader(Color solid) : c0_(Premultiply(solid)), c1_(c0_) {}
  bool Invisible() const { return c0_[3] <= 0 && c1_[3] <= 0; }
  // Blends the paint onto the canvas under the coverage.
  void Composite(Canvas& canvas, const CoverageRow& row) const;
  void Composite(Canvas& canvas, int y, const CoverageRun& run) const;

 private:
  enum class Kind { Solid, Linear, Radial };
  Kind kind_ = Kind::Solid;
  Float4 c0_;
  Float4 c1_;
  // Linear: t = ax * X + ay * Y + a0. Radial: t = |((X - cx) * ix, (Y - cy) * iy)|.
  float ax_ = 0, ay_ = 0, a0_ = 0;
  float cx_ = 0, cy_ = 0, ix_ = 0, iy_ = 0;
};

Shader::Shader(const Paint& paint, float sx, float sy)
    : c0_(Premultiply(paint.c0)), c1_(Premultiply(paint.c1)) {
  if (paint.kind == Paint::Kind::Solid) {
    c1_ = c0_;
    return;
  }
  // A gradient with no extent shows its end colour everywhere.
  if (paint.kind == Paint::Kind::Linear) {
    Vec2 p0{paint.p0.x * sx, paint.p0.y * sy}, p1{paint.p1.x * sx, paint.p1.y * sy};
    Vec2 d = p1 - p0;
    float len2 = d.x * d.x + d.y * d.y;
    if (len2 > 1e-12f) {
      kind_ = Kind::Linear;
      ax_ = d.x / len2;
      ay_ = d.y / len2;
      a0_ = -(p0.x * d.x + p0.y * d.y) / len2;
      return;
    }
  } else {
    float rx = paint.radius * sx, ry = paint.radius * sy;
    if (rx > 1e-6f && ry > 1e-6f) {
      kind_ = Kind::Radial;
      cx_ = paint.p0.x * sx;
      cy_ = paint.p0.y * sy;
      ix_ = 1 / rx;
      iy_ = 1 / ry;
      return;
    }
  }
  c0_ = c1_;
}

// Stores n copies of a pixel: the inside of every opaque shape, most of a
// card. Two pixels a store where SSE2 allows.
void FillPixels(Pixel16* d, int n, Pixel16 p) {
  int i = 0;
#if defined(__SSE2__)
  uint64_t bits;
  std::memcpy(&bits, &p, sizeof bits);
  const __m128i pair = _mm_set1_epi64x(static_cast<long long>(bits));
  for (; i + 2 <= n; i += 2) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), pair);
#endif
  for (; i < n; ++i) d[i] = p;
}

// Blends one colour over a run; full coverage of an opaque colour just
// stores it, and uncovered pixels are skipped.
void BlendSolidRun(Pixel16* d, const CoverageRun& run, Float4 colour) {
  int n = run.x1 - run.x0;
  float alpha = colour[3] * kInvMax16;
  bool opaque = colour[3] >= kMax16;
  Pixel16 stored = Store(colour);
  if (!run.cov) {
    if (opaque && run.level >= 1) {
      FillPixels(d, n, stored);
    } else {
      for (int i = 0; i < n; ++i) BlendPixel(d[i], colour, alpha, run.level);
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    float c = run.cov[i];
    if (c == 0) continue;
    if (opaque && c >= 1)
      d[i] = stored;
    else
      BlendPixel(d[i], colour, alpha, c);
  }
}

// Blends a colour that varies along the run: colourAt(i) for pixel x0 + i.
template <class ColourAt>
void BlendRun(Pixel16* d, const CoverageRun& run, ColourAt colourAt) {
  int n = run.x1 - run.x0;
  for (int i = 0; i < n; ++i) {
    float c = run.cov ? run.cov[i] : run.level;
    if (!(c > 0)) continue;
    Float4 s = colourAt(i);
    BlendPixel(d[i], s, s[3] * kInvMax16, c);
  }
}

void Shader::Composite(Canvas& canvas, int y, const CoverageRun& run) const {
  Pixel16* d = canvas.At(run.x0, y);
  float py = static_cast<float>(y) + 0.5f;
  float px0 = static_cast<float>(run.x0) + 0.5f;
  switch (kind_) {
    case Kind::Solid:
      BlendSolidRun(d, run, c0_);
      break;
    case Kind::Linear: {
      float t0 = ax_ * px0 + ay_ * py + a0_;
      if (ax_ == 0) {  // a vertical gradient is one colour along a row
        BlendSolidRun(d, run, Mix(c0_, c1_, Unit(t0)));
        break;
      }
      BlendRun(d, run, [&](int i) { return Mix(c0_, c1_, Unit(t0 + ax_ * static_cast<float>(i))); });
      break;
    }
    case Kind::Radial: {
      float v = (py - cy_) * iy_;
      BlendRun(d, run, [&](int i) {
        float u = (px0 + static_cast<float>(i) - cx_) * ix_;
        return Mix(c0_, c1_, Unit(std::sqrt(u * u + v * v)));
      });
      break;
    }
  }
}

void Shader::Composite(Canvas& canvas, const CoverageRow& row) const {
  for (const CoverageRun& run : row.runs) Composite(canvas, row.y, run);
}

// Blurs wider than this many pixels (standard deviation) per grid step run on
// a coarser grid, at most kMaxBlurScale times coarser.
constexpr float kCoarseBlurSigma = 4.0f;
constexpr int kMaxBlurScale = 16;

PixelBox Expand(PixelBox b, int dx, int dy) { return {b.x0 - dx, b.y0 - dy, b.x1 + dx, b.y1 + dy}; }

// A coarse grid's values sampled smoothly at every pixel of a span: each
// pixel's two grid columns and its share of the second, worked out once, and
// the two grid rows around a pixel row, interpolated along the span once for
// all the pixel rows between them.
struct Upsampling {
  std::vector<int> columns;  // n first columns, then n second ones
  std::vector<float> rows;   // n shares, then the upper row, then the lower
};

// Buffers one thread reuses from picture to picture: pool threads share one
// malloc arena, and the scanner's many small buffers, grown afresh for each
// picture, queued the threads on its lock. A buffer that grew past its cap
// after a large picture is freed, so what a thread keeps stays small. The
// canvas is kept too: fresh, it cost each picture a mapping, a page fault a
// page (on the process's one page-table lock) and an unmapping.
struct Scratch {
  std::vector<Pixel16> canvas;
  CoverageScanner scanner;
  std::vector<Contour> stroked;  // a stroke's outlines
  std::vector<float> rowCoverage;
  std::vector<float> mask;
  Upsampling upsampling;  // a coarse blur's rows at full width
  bool inUse = false;
  bool keep = false;  // between pictures; else freed after each

  static constexpr size_t kScannerMax = 64 << 10;
  static constexpr size_t kRowMax = 16 << 10;
  static constexpr size_t kUpsamplingMax = 64 << 10;
  static constexpr size_t kMaskMax = 64 << 10;
  static constexpr size_t kStrokedMax = 64 << 10;
  static constexpr size_t kCanvasMax = 1 << 20;  // a card at the largest sizes, or a band of the table

  void Trim() {
    scanner.TrimScratch(kScannerMax);
    size_t strokedBytes = stroked.capacity() * sizeof(Contour);
    for (const Contour& c : stroked) strokedBytes += c.capacity() * sizeof(Vec2);
    if (strokedBytes > kStrokedMax) std::vector<Contour>().swap(stroked);
    TrimTo(rowCoverage, kRowMax);
    TrimTo(mask, kMaskMax);
    TrimTo(upsampling.rows, kUpsamplingMax);
    TrimTo(upsampling.columns, kUpsamplingMax);
    TrimTo(canvas, kCanvasMax);
  }
  size_t Bytes() const {
    return canvas.capacity() * sizeof(Pixel16) + scanner.ScratchBytes() + stroked.capacity() * sizeof(Contour) +
           rowCoverage.capacity() * sizeof(float) + mask.capacity() * sizeof(float) +
           upsampling.rows.capacity() * sizeof(float) + upsampling.columns.capacity() * sizeof(int);
  }
  template <class T>
  static void TrimTo(std::vector<T>& v, size_t maxBytes) {
    if (v.capacity() * sizeof(T) > maxBytes) std::vector<T>().swap(v);
  }
};

// This thread's scratch for the duration of one raster; a raster begun while
// another runs on the thread gets fresh buffers of its own.
class ScratchLease {
 public:
  ScratchLease() : scratch_(Shared().inUse ? own_ : Shared()) { scratch_.inUse = true; }
  ~ScratchLease() {
    scratch_.inUse = false;
    if (scratch_.keep)
      scratch_.Trim();
    else
      ReleaseRasterScratch();
  }
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;
  Scratch& Get() { return scratch_; }

 private:
  static Scratch& Shared() { return raster::ThreadScratch<Scratch>(); }
  Scratch own_;
  Scratch& scratch_;
};

// A coverage mask whose values are the scratch's buffer, handed back when done.
struct BorrowedMask {
  explicit BorrowedMask(std::vector<float>& home) : home(home) { mask.values.swap(home); }
  ~BorrowedMask() { home.swap(mask.values); }
  BorrowedMask(const BorrowedMask&) = delete;
  BorrowedMask& operator=(const BorrowedMask&) = delete;
  std::vector<float>& home;
  raster::CoverageMask mask;
};

// Draws one picture's ops onto a canvas.
class Painter {
 public:
  // whole: all the picture's pixels, of which the canvas may hold a band.
  Painter(Canvas& canvas, PixelBox whole, float sx, float sy, GlyphSource* glyphs, Scratch& scratch)
      : canvas_(canvas),
        whole_(whole),
        sx_(sx),
        sy_(sy),
        glyphs_(glyphs),
        scanner_(scratch.scanner),
        stroked_(scratch.stroked),
        rowCoverage_(scratch.rowCoverage),
        maskValues_(scratch.mask),
        upsampling_(scratch.upsampling) {}
  void operator()(const FillOp& op);
  void operator()(const StrokeOp& op);
  void operator()(const TextOp& op);

 private:
  // Fills the outlines (stroked at strokeWidth when that is above 0),
  // replaying their coverage when the same outlines were scanned before at
  // this scale.
  void FillOutlines(const std::vector<Contour>& contours, float strokeWidth, const Shader& shader);
  void FillBlurred(const FillOp& op, const Shader& shader, float sigmaX, float sigmaY);
  // Sets mask to the blurred coverage, reusing its values' storage.
  void BlurredCoverage(const FillOp& op, int scale, float sigmaX, float sigmaY, raster::CoverageMask& mask);
  // The rows a band's scan needs edges for: all of them for a whole raster.
  int BandTop() const { return canvas_.Box().y0 > whole_.y0 ? canvas_.Box().y0 : CoverageScanner::kAllRows.first; }
  int BandBottom() const { return canvas_.Box().y1 < whole_.y1 ? canvas_.Box().y1 : CoverageScanner::kAllRows.second; }

  Canvas& canvas_;
  PixelBox whole_;
  float sx_;
  float sy_;
  GlyphSource* glyphs_;
  CoverageScanner& scanner_;
  std::vector<Contour>& stroked_;
  std::vector<float>& rowCoverage_;
  std::vector<float>& maskValues_;
  Upsampling& upsampling_;
};

void Painter::FillOutlines(const std::vector<Contour>& contours, float strokeWidth, const Shader& shader) {
  raster::CoverageCache& cache = raster::CoverageCache::Shared();
  const raster::CoverageKey key(contours, strokeWidth, sx_, sy_, canvas_.Box());
  bool keep = false;
  if (auto kept = cache.Find(key, &keep)) {
    kept->ForEachRow([&](const CoverageRow& row) { shader.Composite(canvas_, row); });
    return;
  }
  if (strokeWidth > 0) {
    raster::StrokeOutlines(contours, strokeWidth, kStrokeTolerancePx / std::max(sx_, sy_), stroked_);
    scanner_.SetOutlines(stroked_, sx_, sy_, BandTop(), BandBottom());
  } else {
    scanner_.SetOutlines(contours, sx_, sy_, BandTop(), BandBottom());
  }
  scanner_.Begin(canvas_.Box());
  CoverageRow row;
  if (!keep) {
    while (scanner_.NextRow(row)) shader.Composite(canvas_, row);
    return;
  }
  auto scanned = std::make_shared<raster::ScannedCoverage>();
  while (scanner_.NextRow(row)) {
    shader.Composite(canvas_, row);
    scanned->Add(row);
  }
  scanned->Seal();
  cache.Store(key, std::move(scanned));
}

// The shape's coverage, blurred, over `box` (pixels of a grid `scale` times
// coarser than the canvas when scale > 1).
void Painter::BlurredCoverage(const FillOp& op, int scale, float sigmaX, float sigmaY, raster::CoverageMask& mask) {
  const float sx = sx_ / float(scale), sy = sy_ / float(scale);
  scanner_.SetOutlines(op.contours, sx, sy);
  const int reachX = raster::BlurReach(sigmaX), reachY = raster::BlurReach(sigmaY);
  // Over the whole picture even for a band: the blur sums the same cells in
  // the same order, so a band's pixels are those of the whole raster.
  const PixelBox canvas = whole_;
  const PixelBox grid{canvas.x0 / scale, canvas.y0 / scale, (canvas.x1 + scale - 1) / scale + 1,
                      (canvas.y1 + scale - 1) / scale + 1};
  // Coverage further than the reach outside the canvas cannot blur into it.
  mask.box = Intersect(Expand(scanner_.Bounds(), reachX, reachY), Expand(grid, reachX, reachY));
  if (mask.box.Empty()) return;
  mask.values.assign(static_cast<size_t>(mask.box.x1 - mask.box.x0) * (mask.box.y1 - mask.box.y0), 0.0f);
  scanner_.Begin(mask.box);
  CoverageRow row;
  while (scanner_.NextRow(row)) {
    for (const CoverageRun& run : row.runs) {
      float* out = &mask.At(run.x0, row.y);
      if (run.cov)
        std::copy(run.cov, run.cov + (run.x1 - run.x0), out);
      else
        std::fill(out, out + (run.x1 - run.x0), run.level);
    }
  }
  raster::BlurMask(mask, sigmaX, sigmaY);
  for (float& v : mask.values) v = Unit(v);  // blending relies on coverage within 0..1
}

void Painter::FillBlurred(const FillOp& op, const Shader& shader, float sigmaX, float sigmaY) {
  // A wide blur leaves no detail finer than a fraction of its width: blur on
  // a coarser grid and sample it smoothly, at a fraction of the cost.
  const int scale = std::clamp(static_cast<int>(std::min(sigmaX, sigmaY) / kCoarseBlurSigma), 1, kMaxBlurScale);
  BorrowedMask borrowed(maskValues_);
  raster::CoverageMask& mask = borrowed.mask;
  BlurredCoverage(op, scale, sigmaX / float(scale), sigmaY / float(scale), mask);
  if (mask.box.Empty()) return;
  if (scale == 1) {
    PixelBox visible = Intersect(mask.box, canvas_.Box());
    for (int y = visible.y0; y < visible.y1; ++y)
      shader.Composite(canvas_, y, {visible.x0, visible.x1, &mask.At(visible.x0, y), 0});
    return;
  }
  const PixelBox fine{mask.box.x0 * scale, mask.box.y0 * scale, mask.box.x1 * scale, mask.box.y1 * scale};
  const PixelBox visible = Intersect(fine, canvas_.Box());
  if (visible.Empty()) return;
  const int w = mask.box.x1 - mask.box.x0, h = mask.box.y1 - mask.box.y0;
  const size_t n = static_cast<size_t>(visible.x1 - visible.x0);
  const float inv = 1.0f / float(scale);
  std::vector<int>& columns = upsampling_.columns;
  std::vector<float>& rows = upsampling_.rows;
  columns.resize(2 * n);
  rows.resize(3 * n);
  int* left = columns.data();
  int* right = left + n;
  float* share = rows.data();
  float* top = share + n;
  float* bottom = top + n;
  for (size_t i = 0; i < n; ++i) {
    const float gx = (float(visible.x0 + int(i)) + 0.5f) * inv - 0.5f - float(mask.box.x0);
    const int x0 = static_cast<int>(std::floor(gx));
    share[i] = gx - float(x0);
    left[i] = std::clamp(x0, 0, w - 1);
    right[i] = std::clamp(x0 + 1, 0, w - 1);
  }
  auto gridRow = [&](int cy) { return &mask.values[static_cast<size_t>(std::clamp(cy, 0, h - 1)) * size_t(w)]; };
  // Each interpolated along the span once: a pixel row only mixes the two.
  auto along = [&](const float* g, float* out) {
    for (size_t i = 0; i < n; ++i) out[i] = g[left[i]] + (g[right[i]] - g[left[i]]) * share[i];
  };
  rowCoverage_.resize(n);
  int rowsFor = std::numeric_limits<int>::min();
  for (int y = visible.y0; y < visible.y1; ++y) {
    const float gy = (float(y) + 0.5f) * inv - 0.5f - float(mask.box.y0);
    const int y0 = static_cast<int>(std::floor(gy));
    const float ty = gy - float(y0);
    if (y0 != rowsFor) {
      along(gridRow(y0), top);
      along(gridRow(y0 + 1), bottom);
      rowsFor = y0;
    }
    float* out = rowCoverage_.data();
    for (size_t i = 0; i < n; ++i) out[i] = top[i] + (bottom[i] - top[i]) * ty;
    shader.Composite(canvas_, y, {visible.x0, visible.x1, rowCoverage_.data(), 0});
  }
}

void Painter::operator()(const FillOp& op) {
  Shader shader(op.paint, sx_, sy_);
  if (shader.Invisible()) return;
  float sigmaX = op.blur > 0 ? op.blur / 2 * sx_ : 0, sigmaY = op.blur > 0 ? op.blur / 2 * sy_ : 0;
  if (raster::BlurReach(sigmaX) > 0 || raster::BlurReach(sigmaY) > 0)
    FillBlurred(op, shader, sigmaX, sigmaY);
  else
    FillOutlines(op.contours, 0, shader);
}

void Painter::operator()(const StrokeOp& op) {
  Shader shader(op.paint, sx_, sy_);
  if (shader.Invisible() || !(op.width > 0)) return;
  FillOutlines(op.contours, op.width, shader);
}

float AlignShare(TextAlign align) {
  switch (align) {
    case TextAlign::Left: return 0;
    case TextAlign::Center: return 0.5f;
    case TextAlign::Right: return 1;
  }
  return 0.5f;
}

void Painter::operator()(const TextOp& op) {
  if (!glyphs_ || op.text.empty()) return;
  Shader shader(op.color);
  float size = op.size * sy_;
  if (shader.Invisible() || !(size > 0) || !std::isfinite(op.pos.x) || !std::isfinite(op.pos.y)) return;
  GlyphRun run = glyphs_->Render(op.text, size, op.bold);
  if (run.width <= 0 || run.height <= 0 || run.coverage.size() < static_cast<size_t>(run.width) * run.height)
    return;
  float left = op.pos.x * sx_ - AlignShare(op.align) * static_cast<float>(run.width);
  float top = op.pos.y * sy_ - static_cast<float>(run.baseline);
  if (std::abs(left) > 1e8f || std::abs(top) > 1e8f) return;
  // Whole-pixel placement keeps the font's hinted glyphs sharp.
  int x = static_cast<int>(std::lround(left)), y = static_cast<int>(std::lround(top));
  PixelBox visible = Intersect({x, y, x + run.width, y + run.height}, canvas_.Box());
  if (visible.Empty()) return;
  rowCoverage_.resize(static_cast<size_t>(visible.x1 - visible.x0));
  for (int py = visible.y0; py < visible.y1; ++py) {
    const uint8_t* src = run.coverage.data() + static_cast<size_t>(py - y) * run.width + (visible.x0 - x);
    for (size_t i = 0; i < rowCoverage_.size(); ++i) rowCoverage_[i] = src[i] * (1.0f / 255.0f);
    shader.Composite(canvas_, py, {visible.x0, visible.x1, rowCoverage_.data(), 0});
  }
}

}  // namespace

RasterImage Rasterize(const Picture& picture, int pixelWidth, int pixelHeight, GlyphSource* glyphs) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return {};
  RasterImage img;
  img.width = pixelWidth;
  img.height = pixelHeight;
  img.rgba.resize(static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight) * 4);
  RasterizeRows(picture, pixelWidth, pixelHeight, 0, pixelHeight, glyphs, img.rgba.data());
  return img;
}

// Each op is scanned only over the band's rows; blurred coverage is still
// worked out over the whole picture (see BlurredCoverage).
void RasterizeRows(const Picture& picture, int pixelWidth, int pixelHeight, int top, int bottom, GlyphSource* glyphs,
                   uint8_t* out) {
  top = std::max(top, 0);
  bottom = std::min(bottom, pixelHeight);
  if (pixelWidth <= 0 || bottom <= top) return;
  ScratchLease scratch;
  Canvas canvas(pixelWidth, top, bottom, scratch.Get().canvas);
  if (picture.width > 0 && picture.height > 0) {
    float sx = static_cast<float>(pixelWidth) / picture.width;
    float sy = static_cast<float>(pixelHeight) / picture.height;
    Painter painter(canvas, {0, 0, pixelWidth, pixelHeight}, sx, sy, glyphs, scratch.Get());
    for (const DrawOp& op : picture.ops) std::visit(painter, op);
  }
  canvas.ToStraightBytes(out);
}

void KeepRasterScratch(bool keep) { raster::ThreadScratch<Scratch>().keep = keep; }

size_t RasterScratchBytes() {
  return raster::ThreadScratch<Scratch>().Bytes() + raster::ScannedCoverage::ThreadBufferBytes();
}

void ReleaseRasterScratch() {
  Scratch& scratch = raster::ThreadScratch<Scratch>();
  if (!scratch.inUse) {
    const bool keep = scratch.keep;
    scratch = Scratch();
    scratch.keep = keep;
  }
  raster::ReleaseBlurScratch();
  raster::ReleaseStrokeScratch();
  raster::ScannedCoverage::ReleaseThreadBuffers();
}

void BlendOnto(RasterImage& dst, const RasterImage& src, int x, int y) {
  PixelBox visible = Intersect({x, y, x + src.width, y + src.height}, {0, 0, dst.width, dst.height});
  for (int py = visible.y0; py < visible.y1; ++py) {
    for (int px = visible.x0; px < visible.x1; ++px) {
      const uint8_t* s = &src.rgba[(static_cast<size_t>(py - y) * src.width + (px - x)) * 4];
      uint8_t* d = &dst.rgba[(static_cast<size_t>(py) * dst.width + px) * 4];
      if (s[3] == 0) continue;
      float sa = s[3] / 255.0f, da = d[3] / 255.0f;
      float under = da * (1 - sa);
      float a = sa + under;
      for (int ch = 0; ch < 3; ++ch) d[ch] = ToByte((s[ch] * sa + d[ch] * under) / (255.0f * a));
      d[3] = ToByte(a);
    }
  }
}

}  // namespace velmora
