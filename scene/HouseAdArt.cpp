/*
 * Draws a tall advertising picture for one card face set, chosen by a running number. The
 * background, glow and texts go straight into a picture builder; then the draw operations of five
 * card faces are copied in, each scaled and shifted to its place in the fan. The Moved overloads
 * do that geometry for points, paints and outlines, and Place applies them to each kind of
 * operation.
 */
#include "scene/HouseAdArt.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <type_traits>
#include <variant>

#include "scene/UiArtShapes.h"

namespace velmora {

namespace {

using namespace uiart::palette;

constexpr const char* kSetNames[kFaceSetCount] = {"Classic", "Four colour", "Large index", "Night", "Minimal"};
// The cards on show: the four kings and the ace of hearts, in a fan.
constexpr int kShown[] = {12, 25, 38, 51, 39};
constexpr float kCardScale = 1.9f;

Vec2 Moved(Vec2 p, Vec2 at, float k) { return {at.x + p.x * k, at.y + p.y * k}; }

// Gradient points and radius move with the shape, or the colours would stay where the unscaled
// card had them.
Paint Moved(Paint p, Vec2 at, float k) {
  p.p0 = Moved(p.p0, at, k);
  p.p1 = Moved(p.p1, at, k);
  p.radius *= k;
  return p;
}

std::vector<Contour> Moved(const std::vector<Contour>& cs, Vec2 at, float k) {
  std::vector<Contour> out(cs);
  for (Contour& c : out)
    for (Vec2& v : c) v = Moved(v, at, k);
  return out;
}

// Copies a picture's ops into b, scaled by k with its top-left corner at `at`.
void Place(PictureBuilder& b, const Picture& pic, Vec2 at, float k) {
  for (const DrawOp& op : pic.ops) {
    std::visit(
        [&](const auto& o) {
          using T = std::decay_t<decltype(o)>;
          if constexpr (std::is_same_v<T, FillOp>)
            b.Fill(Moved(o.contours, at, k), Moved(o.paint, at, k), o.blur * k);
          else if constexpr (std::is_same_v<T, StrokeOp>)
            b.Stroke(Moved(o.contours, at, k), Moved(o.paint, at, k), o.width * k);
          else
            b.Text(o.text, Moved(o.pos, at, k), o.size * k, o.color, o.bold, o.align);
        },
        op);
  }
}

}  // namespace

PictureRef MakeHouseAdPicture(const CardArt& cards, int n) {
  // The second remainder keeps negative numbers in range: with five sets, -1 gives 4 and 7 gives
  // 2.
  const int set = ((n % kFaceSetCount) + kFaceSetCount) % kFaceSetCount;
  const float w = kHouseAdWidth, h = kHouseAdHeight;
  PictureBuilder b("housead/" + std::to_string(set), w, h);
  PathBuilder frame;
  frame.AddRoundRect(0, 0, w, h, 36);
  b.Fill(frame.Build(), Paint::Linear(kTealLight, {0, 0}, kTealDark, {0, h}));
  PathBuilder glow;
  glow.AddEllipse(w / 2, h * 0.5f, w * 0.46f, h * 0.2f);
  b.Fill(glow.Build(), Paint::Radial(uiart::Fade(kGoldLight, 0.35f), {w / 2, h * 0.5f}, uiart::Fade(kGold, 0), w * 0.46f), 24);
  b.Text("Velmora", {w / 2, 130}, 64, kGold, true);
  b.Text(std::string(kSetNames[set]) + " cards", {w / 2, 220}, 44, kCream, true);

  const float cw = 90 * kCardScale, ch = 126 * kCardScale;
  const int count = int(std::size(kShown));
  // With a width of 640 and cards 171 wide the step is 97.25, so neighbours overlap and the last
  // card ends 40 from the right edge.
  const float step = (w - 80 - cw) / float(count - 1);
  for (int i = 0; i < count; ++i) {
    const PictureRef face = cards.Face(set, kShown[i]);
    // A missing face leaves a gap; the others keep their places.
    if (!face) continue;
    // Added to y, so the outer cards sit lower: 36, 18, 0, 18, 36.
    const float lift = (i == count / 2) ? 0.0f : 18.0f * float(std::abs(i - count / 2));
    const float scale = cw / face->width;
    Place(b, *face, {40 + step * float(i), h * 0.5f - ch / 2 + lift}, scale);
  }
  b.Text("Choose your cards in Settings", {w / 2, h - 190}, 34, kCream);
  b.Text("Relax and play", {w / 2, h - 120}, 28, uiart::Fade(kCream, 0.7f));
  return b.Build();
}

}  // namespace velmora
