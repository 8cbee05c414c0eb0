// Buttons, panels, bars, toggles, markers, badges and stars.

#include <algorithm>
#include <cmath>
#include <string>

#include "scene/UiArt.h"
#include "scene/UiArtShapes.h"

namespace velmora {

namespace uiart {

// Paints from back to front: shadow, gold disc, green body, lip, gloss and a faint glow low down.
// The body's radius is 0.89 r, so the gold disc shows as a rim 0.11 r wide, 4.4 units when r is
// 40. Offsets and widths are fractions of r, so the look holds at other sizes.
void DrawRoundButtonBase(PictureBuilder& b, float cx, float cy, float r) {
  using namespace palette;
  DrawShadow(b, Circle(cx, cy, r), {0, r * 0.12f}, r * 0.26f, 0.5f);
  b.Fill(Circle(cx, cy, r), Paint::Linear(kGoldLight, {cx, cy - r}, kGoldDark, {cx, cy + r}));
  float body = r * 0.89f;
  b.Fill(Circle(cx, cy, body), Paint::Linear(Rgb(48, 110, 96), {cx, cy - body}, Rgb(10, 40, 36), {cx, cy + body}));
  // A darker lip under the rim, then a gloss over the upper half.
  b.Stroke(Circle(cx, cy, body - r * 0.02f), Paint::Linear(Rgb(0, 0, 0, 90), {cx, cy - body}, Rgb(0, 0, 0, 0), {cx, cy}),
           r * 0.05f);
  // The ellipse is centred 0.4 r above the middle with a half height of 0.4 r, so it spans cy -
  // 0.8 r to cy, the same stretch its gradient fades over.
  b.Fill(Ellipse(cx, cy - r * 0.4f, r * 0.64f, r * 0.4f),
         Paint::Linear(Rgb(255, 255, 255, 80), {cx, cy - r * 0.8f}, Rgb(255, 255, 255, 4), {cx, cy}));
  b.Fill(Ellipse(cx, cy + r * 0.58f, r * 0.46f, r * 0.16f), Paint::Solid(Rgb(160, 255, 220, 22)), r * 0.2f);
}

// Same layering as the round button: the red disc at 0.86 r covers the cream one except for a rim,
// 2.52 units wide when r is 18.
void DrawBadgeDisc(PictureBuilder& b, float cx, float cy, float r) {
  DrawShadow(b, Circle(cx, cy, r), {0, r * 0.12f}, r * 0.3f, 0.45f);
  b.Fill(Circle(cx, cy, r), Paint::Solid(palette::kCream));
  float in = r * 0.86f;
  b.Fill(Circle(cx, cy, in), Paint::Linear(Rgb(244, 102, 88), {cx, cy - in}, Rgb(184, 36, 48), {cx, cy + in}));
  b.Fill(Ellipse(cx, cy - in * 0.45f, in * 0.62f, in * 0.38f),
         Paint::Linear(Rgb(255, 255, 255, 90), {cx, cy - in}, Rgb(255, 255, 255, 0), {cx, cy}));
}

}  // namespace uiart

namespace {

using uiart::Fade;
using uiart::Shape;
using namespace uiart::palette;

// A picture at its natural size keeps the plain base name; another size adds its width and height
// rounded to whole units, so 300.4 by 90 gives the suffix "_300x90". The comparison is exact, so
// even a slight difference from the natural size adds the suffix.
std::string SizedName(const std::string& base, float w, float h, float naturalW, float naturalH) {
  if (w == naturalW && h == naturalH) return base;
  return base + "_" + std::to_string(static_cast<int>(std::lround(w))) + "x" +
         std::to_string(static_cast<int>(std::lround(h)));
}

// The corners run clockwise on screen from the top left, since y grows downwards.
Shape Box(float x, float y, float w, float h) { return uiart::Solid({Contour{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}}); }

// A radius of half the height makes both ends half circles. The layers go from the deep gold pill
// up through its lighter face to the two highlights, so their order matters.
void DrawPrimaryPill(PictureBuilder& b, float x, float y, float w, float h) {
  float r = h / 2;
  Shape pill = uiart::RoundRect(x, y, w, h, r);
  uiart::DrawShadow(b, pill, {0, h * 0.09f}, h * 0.18f, 0.5f);
  b.Fill(pill, Paint::Linear(kGoldDeep, {0, y}, kGoldDark, {0, y + h}));
  // The inset comes off the sides and the radius alike, which keeps the inner ends concentric with
  // the outer ones and the rim an even 2.5 units wide. It does not scale with h.
  float i = 2.5f;
  b.Fill(uiart::RoundRect(x + i, y + i, w - 2 * i, h - 2 * i, r - i),
         Paint::Linear(Rgb(255, 230, 156), {0, y}, Rgb(210, 150, 56), {0, y + h}));
  // The gloss has a radius of half its own height, so it is a smaller pill. It ends at 0.49 h,
  // just before its gradient runs out at 0.5 h.
  b.Fill(uiart::RoundRect(x + h * 0.16f, y + h * 0.07f, w - h * 0.32f, h * 0.42f, h * 0.21f),
         Paint::Linear(Rgb(255, 255, 255, 120), {0, y}, Rgb(255, 255, 255, 10), {0, y + h * 0.5f}));
  b.Fill(uiart::RoundRect(x + h * 0.3f, y + h * 0.72f, w - h * 0.6f, h * 0.14f, h * 0.07f),
         Paint::Solid(Rgb(255, 240, 200, 40)), h * 0.08f);
}

// The body is translucent (alpha 225 to 235), so the gold is a separate frame painted last. A full
// gold pill underneath, as the primary style has, would show through.
void DrawSecondaryPill(PictureBuilder& b, float x, float y, float w, float h) {
  float r = h / 2;
  Shape pill = uiart::RoundRect(x, y, w, h, r);
  uiart::DrawShadow(b, pill, {0, h * 0.08f}, h * 0.16f, 0.38f);
  b.Fill(pill, Paint::Linear(Rgb(26, 62, 56, 225), {0, y}, Rgb(8, 30, 28, 235), {0, y + h}));
  b.Fill(uiart::RoundRect(x + h * 0.16f, y + h * 0.08f, w - h * 0.32f, h * 0.4f, h * 0.2f),
         Paint::Linear(Rgb(255, 255, 255, 34), {0, y}, Rgb(255, 255, 255, 0), {0, y + h * 0.5f}));
  b.Fill(uiart::RoundRectFrame(x, y, w, h, r, 2.5f), Paint::Linear(kGoldLight, {0, y}, kGoldDeep, {0, y + h}));
}

// A small gold lozenge sitting on the panel's border.
void DrawBorderJewel(PictureBuilder& b, float cx, float cy) {
  // The lozenge is 26 units wide and 18 high, centred on the given point.
  Contour d{{cx, cy - 9}, {cx + 13, cy}, {cx, cy + 9}, {cx - 13, cy}};
  uiart::DrawShadow(b, {d}, {0, 1.5f}, 3, 0.5f);
  b.Fill(uiart::Solid({d}), Paint::Linear(kGoldLight, {cx, cy - 9}, kGoldDeep, {cx, cy + 9}));
  // The two insets of the same outline leave a gold edge, a thin dark ring and a gold core.
  b.Fill(uiart::Solid({uiart::Inset(d, 3.2f)}), Paint::Solid(Rgb(20, 52, 46)));
  b.Fill(uiart::Solid({uiart::Inset(d, 5.2f)}), Paint::Solid(kGold));
}

void DrawTrack(PictureBuilder& b, bool on) {
  // The track covers x 8 to 112 and y 12 to 52, so its centre line is y 32, where DrawKnob puts
  // the knob. The gradients below repeat these numbers and must move with them.
  Shape track = uiart::RoundRect(8, 12, 104, 40, 20);
  uiart::DrawShadow(b, track, {0, 2}, 6, 0.4f);
  if (on)
    b.Fill(track, Paint::Linear(Rgb(250, 214, 128), {0, 12}, Rgb(194, 136, 48), {0, 52}));
  else
    b.Fill(track, Paint::Linear(Rgb(40, 52, 50), {0, 12}, Rgb(64, 78, 75), {0, 52}));
  // The track is sunk into the panel: dark at its upper edge.
  b.Fill(uiart::RoundRectFrame(8, 12, 104, 40, 20, 3), Paint::Linear(Rgb(0, 0, 0, 80), {0, 12}, Rgb(0, 0, 0, 0), {0, 30}));
  b.Stroke(track, Paint::Solid(on ? Rgb(150, 100, 30, 200) : Rgb(0, 0, 0, 90)), 1.2f);
}

// The radius of 15.5 leaves 4.5 units of the 40 unit high track free above and below the knob.
// Only cx differs between the two states.
void DrawKnob(PictureBuilder& b, float cx) {
  Shape knob = uiart::Circle(cx, 32, 15.5f);
  uiart::DrawShadow(b, knob, {0, 1.5f}, 3, 0.45f);
  b.Fill(knob, Paint::Linear(Rgb(255, 255, 255), {0, 16.5f}, Rgb(216, 210, 198), {0, 47.5f}));
  b.Stroke(knob, Paint::Solid(Rgb(255, 255, 255, 150)), 1);
}

// The dark gold stroke and fill go down first; the facets then cover the star itself, and the
// stroke's outer part stays visible as its outline.
void DrawStarOn(PictureBuilder& b, float cx, float cy, float R, float r) {
  Contour star = uiart::Star(cx, cy, R, r);
  uiart::DrawShadow(b, {star}, {0, 3}, 7, 0.45f);
  b.Stroke({star}, Paint::Solid(Rgb(176, 112, 30)), 7);
  b.Fill({star}, Paint::Solid(Rgb(176, 112, 30)));
  // Bevelled facets lit from the upper left.
  Vec2 light{-0.55f, -0.83f};
  // Each edge of the star forms a triangle with the centre; the modulo joins the last point back
  // to the first so that no facet is left out.
  for (size_t i = 0; i < star.size(); ++i) {
    Vec2 a = star[i], c = star[(i + 1) % star.size()];
    // The direction from the centre to the middle of the edge stands in for the way the facet
    // faces.
    Vec2 mid = (a + c) * 0.5f - Vec2{cx, cy};
    float len = std::sqrt(mid.x * mid.x + mid.y * mid.y);
    // Dividing by len turns the dot product into roughly the cosine of the angle to the light, as
    // the light vector is close to unit length. The range -1 to 1 maps to 0 to 1: a facet facing
    // the light gets almost 1, one side-on to it 0.5, the opposite one almost 0.
    float lit = 0.5f + 0.5f * (mid.x * light.x + mid.y * light.y) / len;
    b.Fill(uiart::Solid({Contour{{cx, cy}, a, c}}), Paint::Solid(uiart::Mix(Rgb(214, 146, 40), Rgb(255, 240, 170), lit)));
  }
  b.Fill({uiart::Sparkle(cx - R * 0.32f, cy - R * 0.3f, R * 0.2f)}, Paint::Solid(Rgb(255, 255, 245, 220)));
}

void DrawStarOff(PictureBuilder& b, float cx, float cy, float R, float r) {
  Contour star = uiart::Star(cx, cy, R, r);
  b.Stroke({star}, Paint::Solid(Rgb(0, 0, 0, 60)), 7);
  b.Fill({star}, Paint::Solid(Rgb(0, 0, 0, 60)));
  // The star with its own inset as a hole makes a hollow band, so inside it only the faint dark
  // fill shows. Stroking both outlines as well as filling between them thickens the band.
  Shape band{star};
  band.push_back(uiart::AsHole(uiart::Inset(star, 3.5f)));
  Paint grey = Paint::Linear(Rgb(200, 208, 204, 235), {0, cy - R}, Rgb(130, 140, 138, 235), {0, cy + R});
  b.Stroke(band, grey, 3);
  b.Fill(band, grey);
}

}  // namespace

// The disc covers x 8 to 88 and y 6 to 86; its shadow is shifted 4.8 units down and needs the room
// left below.
PictureRef MakeRoundButton() {
  PictureBuilder b("ui/button_round", kRoundButtonSize, kRoundButtonSize);
  uiart::DrawRoundButtonBase(b, 48, 46, 40);
  return b.Build();
}

// w and h are the size of the whole picture, shadow room included. With h 100 the pill runs from y
// 8 to 84 and starts 7 units in from each side. Below a w of 0.9 h the pill would be narrower than
// its two round ends.
PictureRef MakePillButton(bool primary, float w, float h) {
  // The style has to be part of the name, because SizedName tells pictures apart by size only.
  std::string base = primary ? "ui/button_pill" : "ui/button_pill_secondary";
  PictureBuilder b(SizedName(base, w, h, kPillWidth, kPillHeight), w, h);
  float mx = h * 0.07f, top = h * 0.08f, body = h * 0.76f;
  if (primary)
    DrawPrimaryPill(b, mx, top, w - 2 * mx, body);
  else
    DrawSecondaryPill(b, mx, top, w - 2 * mx, body);
  return b.Build();
}

PictureRef MakePanel(float w, float h) {
  PictureBuilder b(SizedName("ui/panel", w, h, kPanelWidth, kPanelHeight), w, h);
  // The margin on all four sides is room for the shadow, so the card is smaller than the picture
  // by twice the margin each way.
  float m = kPanelShadowMargin, x = m, y = m, bw = w - 2 * m, bh = h - 2 * m;
  // The corner radius is 6% of the shorter side, held between 14 and 34: a side of 400 gives 24,
  // one of 200 gives 14 and one of 800 gives 34.
  float r = std::clamp(std::min(bw, bh) * 0.06f, 14.0f, 34.0f);
  Shape card = uiart::RoundRect(x, y, bw, bh, r);
  uiart::DrawShadow(b, card, {0, 8}, 24, 0.55f);
  b.Fill(card, Paint::Linear(Rgb(36, 80, 72), {0, y}, Rgb(15, 40, 37), {0, y + bh}));
  // A glow from the middle of the top edge; filling the card's own shape keeps it inside the round
  // corners.
  b.Fill(card, Paint::Radial(Rgb(120, 200, 170, 30), {w / 2, y}, Rgb(120, 200, 170, 0), std::max(bw, bh) * 0.7f));
  b.Fill(uiart::RoundRectFrame(x, y, bw, bh, r, 3), Paint::Linear(kGoldLight, {0, y}, kGoldDeep, {0, y + bh}));
  // The line runs 10 units inside the card and its radius is 10 smaller, so its corners stay
  // parallel to the card's.
  b.Stroke(uiart::RoundRect(x + 10, y + 10, bw - 20, bh - 20, std::max(r - 10, 4.0f)),
           Paint::Solid(Fade(kGold, 0.22f)), 1.2f);
  // y + 1.5 is the middle of the 3 unit frame. The jewel comes last so that it covers the frame.
  DrawBorderJewel(b, w / 2, y + 1.5f);
  return b.Build();
}

PictureRef MakeDim() {
  PictureBuilder b("ui/dim", kBackgroundWidth, kBackgroundHeight);
  b.RasterScale(0.125f);  // a smooth shade
  // Both stops have the same colour and differ only in alpha, 130 in the middle and 185 at 900
  // units out, so the edges are dimmed more than the centre.
  b.Fill(Box(0, 0, kBackgroundWidth, kBackgroundHeight),
         Paint::Radial(Rgb(2, 8, 8, 130), {kBackgroundWidth / 2, kBackgroundHeight / 2}, Rgb(2, 8, 8, 185), 900));
  return b.Build();
}

namespace {

// A gold hairline across the bar that fades out towards both ends.
void DrawHairline(PictureBuilder& b, float y, float alpha) {
  float w = kBarWidth;
  // Each half has its own two-stop gradient, and both reach the same alpha at w / 2, so no seam
  // shows where they meet.
  b.Fill(Box(0, y, w / 2, 1.5f), Paint::Linear(Fade(kGold, 0), {0, 0}, Fade(kGold, alpha), {w / 2, 0}));
  b.Fill(Box(w / 2, y, w / 2, 1.5f), Paint::Linear(Fade(kGold, alpha), {w / 2, 0}, Fade(kGold, 0), {w, 0}));
}

}  // namespace

// The shade is densest at the top edge and thins downwards. The hairline starts at h - 1.5 because
// it is 1.5 units thick and has to end on the picture's lower edge.
PictureRef MakeTopBar() {
  PictureBuilder b("ui/topbar", kBarWidth, kTopBarHeight);
  float h = kTopBarHeight;
  b.Fill(Box(0, 0, kBarWidth, h), Paint::Linear(Rgb(3, 14, 12, 200), {0, 0}, Rgb(3, 14, 12, 105), {0, h}));
  b.Fill(Box(0, h - 3, kBarWidth, 1), Paint::Solid(Rgb(255, 255, 255, 10)));
  DrawHairline(b, h - 1.5f, 0.6f);
  return b.Build();
}

// The top bar upside down: densest at the bottom, with the hairline along the upper edge.
PictureRef MakeBottomBar() {
  PictureBuilder b("ui/bottombar", kBarWidth, metrics::kBottomBarHeight);
  float h = metrics::kBottomBarHeight;
  b.Fill(Box(0, 0, kBarWidth, h), Paint::Linear(Rgb(3, 14, 12, 105), {0, 0}, Rgb(3, 14, 12, 205), {0, h}));
  b.Fill(Box(0, 2, kBarWidth, 1), Paint::Solid(Rgb(255, 255, 255, 10)));
  DrawHairline(b, 0, 0.6f);
  return b.Build();
}

// The knob positions 32 and 88 lie equally far from the track's middle at x 60, with "on" to the
// right.
PictureRef MakeToggle(bool on) {
  PictureBuilder b(on ? "ui/toggle_on" : "ui/toggle_off", kToggleWidth, kToggleHeight);
  DrawTrack(b, on);
  DrawKnob(b, on ? 88 : 32);
  return b.Build();
}

PictureRef MakeMarker() {
  PictureBuilder b("ui/marker", kMarkerSize, kMarkerSize);
  Shape disc = uiart::Circle(32, 31, 24);
  uiart::DrawShadow(b, disc, {0, 2.5f}, 6, 0.5f);
  // The cream disc is 2 units larger in radius than the gold one painted over it, which leaves a
  // cream rim.
  b.Fill(uiart::Circle(32, 31, 26), Paint::Solid(kCream));
  b.Fill(disc, Paint::Linear(kGoldLight, {0, 7}, kGoldDeep, {0, 55}));
  // A tick: a short stroke down to (28.5, 40), then a longer one up to the right.
  b.Fill(uiart::Polyline({{20.5f, 32}, {28.5f, 40}, {43.5f, 23.5f}}, 6.5f), Paint::Solid(Rgb(22, 60, 52)));
  return b.Build();
}

PictureRef MakeMarkerRing() {
  PictureBuilder b("ui/marker_ring", kMarkerRingSize, kMarkerRingSize);
  // The frame spans 9 to 121 both ways and is painted twice, flat gold first and the gradient on
  // top. The gradient's end points match that span.
  b.Fill(uiart::RoundRectFrame(9, 9, 112, 112, 32, 4), Paint::Solid(Fade(kGoldLight, 0.8f)), 9);
  b.Fill(uiart::RoundRectFrame(9, 9, 112, 112, 32, 4), Paint::Linear(kGoldLight, {0, 9}, kGoldDeep, {0, 121}));
  return b.Build();
}

// The disc covers x 4 to 40 and y 3 to 39, with its shadow a little over 2 units lower.
PictureRef MakeBadge() {
  PictureBuilder b("ui/badge", kBadgeSize, kBadgeSize);
  uiart::DrawBadgeDisc(b, 22, 21, 18);
  return b.Build();
}

// Both states use the same centre and radii, so swapping one picture for the other does not shift
// the star.
PictureRef MakeStar(bool on) {
  PictureBuilder b(on ? "ui/star_on" : "ui/star_off", kStarSize, kStarSize);
  if (on)
    DrawStarOn(b, 48, 50, 40, 17);
  else
    DrawStarOff(b, 48, 50, 40, 17);
  return b.Build();
}

}  // namespace velmora
