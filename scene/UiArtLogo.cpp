// The logo and the row-cleared flash.

#include <cmath>
#include <numbers>
#include <string>

#include "scene/UiArt.h"
#include "scene/UiArtShapes.h"

namespace velmora {

namespace {

using uiart::Fade;
using uiart::Shape;
using uiart::Suit;
using namespace uiart::palette;
constexpr float kPi = std::numbers::pi_v<float>;

// One gold-foil card of the emblem with an embossed suit near its top.
void DrawFoilCard(PictureBuilder& b, float x, float y, Suit suit) {
  const float w = 34, h = 48, r = 4.5f;
  Shape card = uiart::RoundRect(x, y, w, h, r);
  uiart::DrawShadow(b, card, {0, 2.5f}, 5, 0.5f);
  b.Fill(card, Paint::Linear(kGoldLight, {x, y}, kGoldDeep, {x + w * 0.4f, y + h}));
  b.Stroke(uiart::RoundRect(x + 3, y + 3, w - 6, h - 6, r - 2), Paint::Solid(Rgb(120, 76, 18, 150)), 1);
  b.Fill(uiart::SuitShape(suit, x + w / 2, y + 13, 13), Paint::Solid(Rgb(112, 66, 12, 215)));
  b.Stroke(card, Paint::Solid(Rgb(255, 244, 200, 140)), 0.8f);
}

// Three rows of foil cards, each row laid over the one above it.
void DrawEmblem(PictureBuilder& b, float cx, float top) {
  const Suit suits[3][3] = {{Suit::Spades}, {Suit::Hearts, Suit::Clubs}, {Suit::Diamonds, Suit::Spades, Suit::Hearts}};
  // Kept inside the picture: a glow cut by its edge would show a seam.
  b.Fill(uiart::Ellipse(cx, top + 64, 74, 26), Paint::Solid(Fade(kGold, 0.3f)), 40);
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i <= row; ++i) {
      float x = cx + (static_cast<float>(i) - static_cast<float>(row) / 2) * 38 - 17;
      DrawFoilCard(b, x, top + 24 * static_cast<float>(row), suits[row][i]);
    }
}

// A fine gold line fading away from the centre, ending in a small lozenge.
void DrawFlourish(PictureBuilder& b, float from, float to, float y) {
  float x0 = std::min(from, to), x1 = std::max(from, to);
  b.Fill(uiart::Solid({Contour{{x0, y - 0.8f}, {x1, y - 0.8f}, {x1, y + 0.8f}, {x0, y + 0.8f}}}),
         Paint::Linear(Fade(kGold, 0.9f), {from, 0}, Fade(kGold, 0.05f), {to, 0}));
  b.Fill(uiart::Solid({Contour{{to, y - 4}, {to + 4, y}, {to, y + 4}, {to - 4, y}}}), Paint::Solid(Fade(kGold, 0.7f)));
}

// Text with letters spread apart by thin spaces, for the small capitals line.
std::string Spaced(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (!out.empty()) out += "\u2009";
    out += c;
  }
  return out;
}

}  // namespace

PictureRef MakeLogo() {
  const float w = kLogoWidth, cx = w / 2;
  PictureBuilder b("ui/logo", w, kLogoHeight);
  DrawEmblem(b, cx, 6);
  DrawFlourish(b, cx - 74, cx - 190, 86);
  DrawFlourish(b, cx + 74, cx + 190, 86);
  const float size = 104, baseline = 206;
  b.Text("Velmora", {cx, baseline + 6}, size, Rgb(0, 0, 0, 70), true);
  b.Text("Velmora", {cx, baseline + 3}, size, Rgb(92, 56, 10, 230), true);
  b.Text("Velmora", {cx, baseline}, size, Rgb(244, 206, 116), true);
  b.Text(Spaced("PYRAMID SOLITAIRE"), {cx, 245}, 21, Fade(kGoldLight, 0.9f), false);
  DrawFlourish(b, cx - 168, cx - 236, 238);
  DrawFlourish(b, cx + 168, cx + 236, 238);
  return b.Build();
}

PictureRef MakeAppIcon() {
  const float s = kAppIconSize;
  PictureBuilder b("ui/app_icon", s, s);
  // A felt tile with a gold rim: the emblem alone would vanish on a dark panel.
  const Shape tile = uiart::RoundRect(6, 6, s - 12, s - 12, 30);
  b.Fill(tile, Paint::Radial(kTealLight, {s / 2, s * 0.38f}, kTealDark, s * 0.72f));
  b.Stroke(uiart::RoundRect(9, 9, s - 18, s - 18, 27), Paint::Solid(Fade(kGold, 0.85f)), 3);
  DrawEmblem(b, s / 2, 34);
  return b.Build();
}

std::vector<PictureRef> MakeRowFlashFrames() {
  constexpr int kFrames = 8;
  const float w = kFlashWidth, h = kFlashHeight, cy = h / 2;
  // Sparkles: where, how big, and the frame each one flares up at.
  struct Spark {
    float x, y, size;
    int born;
  };
  std::vector<Spark> sparks;
  uiart::ArtRandom rnd(2024);
  for (int i = 0; i < 18; ++i)
    sparks.push_back({rnd.Range(50, w - 50), rnd.Range(cy - 44, cy + 44), rnd.Range(8, 17), i % 6});
  const float life[3] = {0.55f, 1.0f, 0.5f};

  std::vector<PictureRef> frames;
  for (int f = 0; f < kFrames; ++f) {
    float t = static_cast<float>(f) / (kFrames - 1);
    float env = std::sin(kPi * (static_cast<float>(f) + 0.5f) / kFrames);
    PictureBuilder b("flash/" + std::to_string(f), w, h);
    b.Fill(uiart::Ellipse(w / 2, cy, 200 + 150 * t, 26), Paint::Solid(Fade(kGold, 0.42f * env)), 34);
    b.Fill(uiart::Ellipse(w / 2, cy, 150 + 230 * t, 5), Paint::Solid(Fade(kCream, 0.9f * env)), 6);
    float sx = 130 + (w - 260) * t;
    b.Fill(uiart::Ellipse(sx, cy, 80, 30), Paint::Solid(Fade(kGoldLight, 0.55f * env)), 26);
    b.Fill(uiart::Ellipse(sx, cy, 26, 12), Paint::Solid(Rgb(255, 250, 232, static_cast<int>(230 * env))), 12);
    b.Fill({uiart::Sparkle(sx, cy, 30 + 10 * env)}, Paint::Solid(Rgb(255, 252, 236, static_cast<int>(200 * env))));
    for (const Spark& s : sparks) {
      int age = f - s.born;
      if (age < 0 || age > 2) continue;
      float r = s.size * life[age];
      b.Fill(uiart::Circle(s.x, s.y, r * 0.7f), Paint::Solid(Fade(kGold, 0.5f)), r);
      b.Fill({uiart::Sparkle(s.x, s.y, r)}, Paint::Solid(Rgb(255, 252, 236, 245)));
    }
    frames.push_back(b.Build());
  }
  return frames;
}

PictureRef MakeWinLight() {
  constexpr float kSize = 600, c = kSize / 2;
  PictureBuilder b("win/light", kSize, kSize);
  // A warm bloom with sixteen soft rays, like light off a cleared table.
  b.Fill(uiart::Circle(c, c, c * 0.92f), Paint::Radial(Fade(kGoldLight, 0.85f), {c, c}, Fade(kGold, 0), c * 0.92f));
  Shape rays;
  for (int i = 0; i < 16; ++i) {
    const float a = kPi * 2 * static_cast<float>(i) / 16, spread = 0.045f;
    const float r = i % 2 == 0 ? c * 0.95f : c * 0.7f;
    rays.push_back({{c + 18 * std::cos(a + 1.3f), c + 18 * std::sin(a + 1.3f)},
                    {c + r * std::cos(a - spread), c + r * std::sin(a - spread)},
                    {c + r * std::cos(a + spread), c + r * std::sin(a + spread)}});
  }
  b.Fill(std::move(rays), Paint::Radial(Fade(kCream, 0.7f), {c, c}, Fade(kCream, 0), c * 0.95f), 6);
  return b.Build();
}

}  // namespace velmora
