// The table backgrounds and their swatches.

#include <array>
#include <cmath>
#include <string>

#include "scene/UiArt.h"
#include "scene/UiArtShapes.h"

namespace velmora {

namespace {

using uiart::Fade;
using uiart::Shape;

// The colours of one table cloth.
struct Cloth {
  Color centre;  // where the light falls
  Color edge;    // the far corners
  Color sheen;   // the light pool's tint
};

// One for each background code: the compiler holds the two counts together.
const std::array<Cloth, kBackgroundCount>& Cloths() {
  static const std::array<Cloth, kBackgroundCount> cloths = {{
      {Rgb(40, 124, 82), Rgb(6, 42, 28), Rgb(200, 255, 210)},   // classic green felt
      {Rgb(30, 114, 124), Rgb(4, 34, 46), Rgb(190, 246, 255)},  // deep ocean teal
      {Rgb(128, 34, 56), Rgb(34, 5, 13), Rgb(255, 200, 200)},   // burgundy velvet
      {Rgb(56, 74, 112), Rgb(9, 13, 28), Rgb(205, 218, 255)},   // midnight slate
  }};
  return cloths;
}

// A tiny hexagon: at the sizes grain is drawn it is as round as a circle.
Contour Dot(float x, float y, float r) {
  // The six corners' directions, worked out once: the grain has thousands of dots.
  static const std::array<Vec2, 6> kCorners = [] {
    std::array<Vec2, 6> corners;
    for (int i = 0; i < 6; ++i) {
      const float a = 1.0472f * static_cast<float>(i);
      corners[size_t(i)] = {std::cos(a), std::sin(a)};
    }
    return corners;
  }();
  Contour c;
  c.reserve(kCorners.size());
  for (const Vec2& d : kCorners) c.push_back({x + r * d.x, y + r * d.y});
  return c;
}

// Fine grain of the cloth: tiny light and dark dots and short fibres inside
// the box, faint enough to read as texture (and to break up the gradient's
// steps), not as a pattern.
void DrawGrain(PictureBuilder& b, uiart::ArtRandom& rnd, Rect box, int dots, float scale) {
  Shape light, dark, fibres;
  for (int i = 0; i < dots; ++i) {
    float x = rnd.Range(box.x, box.x + box.w), y = rnd.Range(box.y, box.y + box.h);
    (i % 2 == 0 ? light : dark).push_back(Dot(x, y, rnd.Range(0.5f, 1.3f) * scale));
  }
  for (int i = 0; i < dots / 6; ++i) {
    float x = rnd.Range(box.x, box.x + box.w), y = rnd.Range(box.y, box.y + box.h);
    float a = rnd.Range(0, 6.2832f), len = rnd.Range(2.5f, 6) * scale, t = 0.35f * scale;
    Vec2 d{len * std::cos(a), len * std::sin(a)}, n{-t * std::sin(a), t * std::cos(a)};
    fibres.push_back({Vec2{x, y} + n, Vec2{x, y} + d + n, Vec2{x, y} + d - n, Vec2{x, y} - n});
  }
  b.Fill(uiart::Solid(std::move(light)), Paint::Solid(Rgb(255, 255, 255, 12)));
  b.Fill(uiart::Solid(std::move(dark)), Paint::Solid(Rgb(0, 0, 0, 22)));
  b.Fill(uiart::Solid(std::move(fibres)), Paint::Solid(Rgb(255, 255, 255, 8)));
}

PictureRef MakeBackground(int index, const Cloth& cloth) {
  const float w = kBackgroundWidth, h = kBackgroundHeight;
  PictureBuilder b("bg/" + std::to_string(index), w, h);
  b.RasterScale(0.25f);  // soft light and fine grain: a quarter of the size looks the same
  b.Opaque();
  PathBuilder all;
  all.AddRect(0, 0, w, h);
  b.Fill(all.Build(), Paint::Solid(cloth.edge));
  // Light falls on the middle of the table and fades smoothly to the edges.
  b.Fill(uiart::Ellipse(w / 2, h * 0.46f, w * 0.62f, h * 0.5f), Paint::Solid(uiart::Mix(cloth.edge, cloth.centre, 0.8f)),
         560);
  b.Fill(uiart::Ellipse(w / 2, h * 0.44f, w * 0.3f, h * 0.26f), Paint::Solid(cloth.centre), 520);
  b.Fill(uiart::Ellipse(w / 2, h * 0.42f, w * 0.2f, h * 0.16f), Paint::Solid(Fade(cloth.sheen, 0.06f)), 400);
  uiart::ArtRandom rnd(static_cast<uint32_t>(17 + index));
  DrawGrain(b, rnd, {0, 0, w, h}, 3600, 1);
  // Darker edges, as if the cloth fell away from the light.
  Shape frame = uiart::Solid({Contour{{-320, -320}, {w + 320, -320}, {w + 320, h + 320}, {-320, h + 320}}});
  frame.push_back(uiart::AsHole(uiart::RoundRect(40, 60, w - 80, h - 120, 280).front()));
  b.Fill(std::move(frame), Paint::Solid(Rgb(0, 0, 0, 110)), 240);
  return b.Build();
}

PictureRef MakeSwatch(int index, const Cloth& cloth) {
  const float s = kSwatchSize, m = 7, side = s - 2 * m, r = 24;
  PictureBuilder b("bgswatch/" + std::to_string(index), s, s);
  Shape square = uiart::RoundRect(m, m, side, side, r);
  uiart::DrawShadow(b, square, {0, 3}, 8, 0.45f);
  b.Fill(square, Paint::Solid(cloth.edge));
  b.Fill(square, Paint::Radial(cloth.centre, {s / 2, s * 0.42f}, cloth.edge, side * 0.85f));
  b.Fill(square, Paint::Radial(Fade(cloth.sheen, 0.14f), {s / 2, s * 0.36f}, Fade(cloth.sheen, 0), side * 0.5f));
  uiart::ArtRandom rnd(static_cast<uint32_t>(101 + index));
  DrawGrain(b, rnd, {m + 6, m + 6, side - 12, side - 12}, 160, 0.8f);
  // A glassy rim: light along the top, a fine cream edge all round.
  b.Fill(uiart::RoundRectFrame(m, m, side, side, r, 3),
         Paint::Linear(Rgb(255, 255, 255, 70), {0, m}, Rgb(255, 255, 255, 8), {0, m + side}));
  b.Stroke(square, Paint::Solid(Fade(uiart::palette::kCream, 0.35f)), 1.2f);
  return b.Build();
}

}  // namespace

std::vector<PictureRef> MakeBackgrounds() {
  std::vector<PictureRef> out;
  for (int i = 0; i < kBackgroundCount; ++i) out.push_back(MakeTableBackground(i));
  return out;
}

PictureRef MakeTableBackground(int index) {
  if (index < 0 || index >= kBackgroundCount) return nullptr;
  return MakeBackground(index, Cloths()[size_t(index)]);
}

std::vector<PictureRef> MakeBackgroundSwatches() {
  std::vector<PictureRef> out;
  for (size_t i = 0; i < Cloths().size(); ++i) out.push_back(MakeSwatch(static_cast<int>(i), Cloths()[i]));
  return out;
}

}  // namespace velmora
