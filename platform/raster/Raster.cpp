#include "platform/raster/Raster.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/raster/Blur.h"
#include "platform/raster/Coverage.h"
#include "platform/raster/StrokeOutline.h"

namespace velmora {

namespace {

using raster::CoverageMask;
using raster::CoverageRow;
using raster::CoverageScanner;
using raster::Intersect;
using raster::PixelBox;

// Arcs of stroke joins stay this close (pixels) to the true circle.
constexpr float kStrokeTolerancePx = 0.1f;

// Clamps to 0..1; NaN counts as 0.
float Unit(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

// Four floats held in one SIMD register (a GCC and Clang vector type): a
// premultiplied RGBA pixel, or a colour, or four copies of a factor.
typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));

inline Float4 Splat(float v) { return Float4{v, v, v, v}; }

Float4 Premultiply(Color c) {
  float a = Unit(c.a);
  return Float4{Unit(c.r) * a, Unit(c.g) * a, Unit(c.b) * a, a};
}

// Premultiplied RGBA pixels, the working surface of one Rasterize call.
// Blending keeps every channel within 0..alpha and alpha within 0..1.
class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width), height_(height), px_(static_cast<size_t>(width) * height, Float4{0, 0, 0, 0}) {}
  PixelBox Box() const { return {0, 0, width_, height_}; }
  Float4* At(int x, int y) { return px_.data() + static_cast<size_t>(y) * width_ + x; }
  RasterImage ToImage() const;

 private:
  int width_;
  int height_;
  std::vector<Float4> px_;
};

uint8_t ToByte(float v) { return static_cast<uint8_t>(Unit(v) * 255.0f + 0.5f); }

RasterImage Canvas::ToImage() const {
  RasterImage img;
  img.width = width_;
  img.height = height_;
  img.rgba.assign(px_.size() * 4, 0);
  uint8_t* out = img.rgba.data();
  for (const Float4& p : px_) {
    float a = p[3];
    if (a >= 0.5f / 255) {  // fully transparent pixels stay all zero
      // Un-premultiply; alpha itself comes out as a * 255.
      Float4 scale = a >= 1 ? Splat(255) : Float4{255 / a, 255 / a, 255 / a, 255};
      Float4 v = p * scale + Splat(0.5f);
      Int4 q = __builtin_convertvector(v, Int4);
      for (int ch = 0; ch < 4; ++ch) out[ch] = static_cast<uint8_t>(std::min(q[ch], 255));
    }
    out += 4;
  }
  return img;
}

// Source-over of colour s at coverage c onto one premultiplied pixel.
inline void BlendPixel(Float4& d, Float4 s, float c) { d = d * Splat(1 - s[3] * c) + s * Splat(c); }

inline Float4 Mix(Float4 a, Float4 b, float t) { return a + (b - a) * Splat(t); }

// A paint mapped into pixel space: the colour at each pixel centre.
// Gradients blend premultiplied colours, so a fade to transparent keeps its hue.
class Shader {
 public:
  Shader(const Paint& paint, float sx, float sy);
  explicit Shader(Color solid) : c0_(Premultiply(solid)), c1_(c0_) {}
  bool Invisible() const { return c0_[3] <= 0 && c1_[3] <= 0; }
  // Blends the paint onto the canvas under the row's coverage.
  void Composite(Canvas& canvas, const CoverageRow& row) const;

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

void Shader::Composite(Canvas& canvas, const CoverageRow& row) const {
  Float4* d = canvas.At(row.x0, row.y);
  int n = row.x1 - row.x0;
  const float* cov = row.cov;
  float py = static_cast<float>(row.y) + 0.5f;
  float px0 = static_cast<float>(row.x0) + 0.5f;
  switch (kind_) {
    case Kind::Solid:
      // Branch-free: zero coverage leaves a pixel exactly as it was.
      for (int i = 0; i < n; ++i) BlendPixel(d[i], c0_, cov[i]);
      break;
    case Kind::Linear: {
      float t0 = ax_ * px0 + ay_ * py + a0_;
      for (int i = 0; i < n; ++i)
        if (cov[i] > 0) BlendPixel(d[i], Mix(c0_, c1_, Unit(t0 + ax_ * static_cast<float>(i))), cov[i]);
      break;
    }
    case Kind::Radial: {
      float v = (py - cy_) * iy_;
      for (int i = 0; i < n; ++i) {
        if (!(cov[i] > 0)) continue;
        float u = (px0 + static_cast<float>(i) - cx_) * ix_;
        BlendPixel(d[i], Mix(c0_, c1_, Unit(std::sqrt(u * u + v * v))), cov[i]);
      }
      break;
    }
  }
}

PixelBox Expand(PixelBox b, int dx, int dy) { return {b.x0 - dx, b.y0 - dy, b.x1 + dx, b.y1 + dy}; }

// Draws one picture's ops onto a canvas.
class Painter {
 public:
  Painter(Canvas& canvas, float sx, float sy, GlyphSource* glyphs)
      : canvas_(canvas), sx_(sx), sy_(sy), glyphs_(glyphs) {}
  void operator()(const FillOp& op);
  void operator()(const StrokeOp& op);
  void operator()(const TextOp& op);

 private:
  void FillScanned(const Shader& shader);
  void FillBlurred(const Shader& shader, float sigmaX, float sigmaY);

  Canvas& canvas_;
  float sx_;
  float sy_;
  GlyphSource* glyphs_;
  CoverageScanner scanner_;
  std::vector<float> rowCoverage_;
};

void Painter::FillScanned(const Shader& shader) {
  scanner_.Begin(canvas_.Box());
  CoverageRow row;
  while (scanner_.NextRow(row)) shader.Composite(canvas_, row);
}

void Painter::FillBlurred(const Shader& shader, float sigmaX, float sigmaY) {
  int reachX = raster::BlurReach(sigmaX), reachY = raster::BlurReach(sigmaY);
  // Coverage further than the reach outside the canvas cannot blur into it.
  PixelBox around = Expand(canvas_.Box(), reachX, reachY);
  CoverageMask mask;
  mask.box = Intersect(Expand(scanner_.Bounds(), reachX, reachY), around);
  if (mask.box.Empty()) return;
  mask.values.assign(static_cast<size_t>(mask.box.x1 - mask.box.x0) * (mask.box.y1 - mask.box.y0), 0.0f);
  scanner_.Begin(mask.box);
  CoverageRow row;
  while (scanner_.NextRow(row)) std::copy(row.cov, row.cov + (row.x1 - row.x0), &mask.At(row.x0, row.y));
  raster::BlurMask(mask, sigmaX, sigmaY);
  PixelBox visible = Intersect(mask.box, canvas_.Box());
  for (int y = visible.y0; y < visible.y1; ++y) {
    row = {y, visible.x0, visible.x1, &mask.At(visible.x0, y)};
    shader.Composite(canvas_, row);
  }
}

void Painter::operator()(const FillOp& op) {
  Shader shader(op.paint, sx_, sy_);
  if (shader.Invisible()) return;
  scanner_.SetOutlines(op.contours, sx_, sy_);
  float sigmaX = op.blur > 0 ? op.blur / 2 * sx_ : 0, sigmaY = op.blur > 0 ? op.blur / 2 * sy_ : 0;
  if (raster::BlurReach(sigmaX) > 0 || raster::BlurReach(sigmaY) > 0)
    FillBlurred(shader, sigmaX, sigmaY);
  else
    FillScanned(shader);
}

void Painter::operator()(const StrokeOp& op) {
  Shader shader(op.paint, sx_, sy_);
  if (shader.Invisible() || !(op.width > 0)) return;
  float tolerance = kStrokeTolerancePx / std::max(sx_, sy_);
  scanner_.SetOutlines(raster::StrokeOutlines(op.contours, op.width, tolerance), sx_, sy_);
  FillScanned(shader);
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
    shader.Composite(canvas_, {py, visible.x0, visible.x1, rowCoverage_.data()});
  }
}

}  // namespace

RasterImage Rasterize(const Picture& picture, int pixelWidth, int pixelHeight, GlyphSource* glyphs) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return {};
  Canvas canvas(pixelWidth, pixelHeight);
  if (picture.width > 0 && picture.height > 0) {
    float sx = static_cast<float>(pixelWidth) / picture.width;
    float sy = static_cast<float>(pixelHeight) / picture.height;
    Painter painter(canvas, sx, sy, glyphs);
    for (const DrawOp& op : picture.ops) std::visit(painter, op);
  }
  return canvas.ToImage();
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
