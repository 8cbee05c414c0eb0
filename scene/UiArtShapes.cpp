/*
 * Turns simple measures such as centres, radii and widths into outlines, and stacks filled layers
 * of them into shadows and small playing cards. The outline builders share one rule: a filled
 * contour has positive signed area and a hole negative, so under the non-zero rule overlapping
 * parts unite and holes cut through. Holes must therefore be added after Solid has wound the
 * filled parts, since it would turn them back into filled areas. The drawing functions append to
 * the caller's builder from back to front, so the order of their calls decides what covers what.
 */
#include "scene/UiArtShapes.h"

#include "scene/Suits.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace velmora::uiart {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Largest gap (picture units) between a drawn arc and the true circle.
constexpr float kFlatness = 0.03f;

float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A vector too short to have a direction becomes (1, 0) instead of dividing by almost zero, so a
// Capsule between two equal points still comes out as a full dot.
Vec2 Normalised(Vec2 v) {
  float l = Len(v);
  return l > 1e-6f ? v * (1 / l) : Vec2{1, 0};
}

// Segments enough for an arc of `sweep` radians at radius r.
int ArcSteps(float r, float sweep) {
  // Below half of kFlatness the acos argument would drop under -1 and give NaN, so tiny radii
  // leave here.
  if (r <= kFlatness) return 2;
  // A chord spanning angle s strays r * (1 - cos(s / 2)) from its arc; solved for s at a gap of
  // kFlatness. At r = 48 the step is about 0.0707 radians, so a full turn takes 89 segments.
  float step = 2 * std::acos(1 - kFlatness / r);
  return std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / step)), 2, 512);
}

// Adds n + 1 points, both ends included. When a1 is less than a0 the points run backwards, which
// Capsule relies on.
void AppendArcPoints(Contour& out, Vec2 c, float r, float a0, float a1) {
  int n = ArcSteps(r, a1 - a0);
  for (int i = 0; i <= n; ++i) out.push_back(OnCircle(c, r, a0 + (a1 - a0) * static_cast<float>(i) / n));
}

Shape FromPath(const PathBuilder& p) { return Solid(p.Build()); }

}  // namespace

Color Fade(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// Alpha is mixed along with the colour, and t is not clamped.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float ArtRandom::Next() {
  // xorshift32: plenty for scattering grain and sparkles.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
  // never reached. A state of zero would stay zero for good; the constructor's + 1 keeps seed 0
  // away from it.
  return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

// Shoelace sum, with the last point joined back to the first. The square (0,0), (1,0), (1,1),
// (0,1), clockwise on screen because y grows downwards, gives 2. An empty contour gives 0.
float SignedArea(const Contour& c) {
  float sum = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    Vec2 a = c[i], b = c[(i + 1) % c.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

Contour Reversed(Contour c) {
  std::reverse(c.begin(), c.end());
  return c;
}

Shape Solid(Shape s) {
  for (Contour& c : s)
    if (SignedArea(c) < 0) std::reverse(c.begin(), c.end());
  return s;
}

// Inside a hole the filled outline counts +1 and this one -1, which leaves 0 and so no ink. Where
// two filled outlines overlap the count is still 1, and the hole does not show.
Contour AsHole(Contour c) {
  if (SignedArea(c) > 0) std::reverse(c.begin(), c.end());
  return c;
}

// Windings are kept as they are, so holes in the added shape stay holes.
void Append(Shape& to, const Shape& from) { to.insert(to.end(), from.begin(), from.end()); }

Shape Placed(const Shape& s, Vec2 offset, float scale) {
  Shape out = s;
  for (Contour& c : out)
    for (Vec2& p : c) p = p * scale + offset;
  return out;
}

Shape Rotated(const Shape& s, Vec2 pivot, float angle) {
  float cs = std::cos(angle), sn = std::sin(angle);
  Shape out = s;
  for (Contour& c : out)
    for (Vec2& p : c) {
      Vec2 d = p - pivot;
      p = pivot + Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    }
  return out;
}

Shape Circle(float cx, float cy, float r) { return Ellipse(cx, cy, r, r); }

Shape Ellipse(float cx, float cy, float rx, float ry) {
  PathBuilder p;
  p.AddEllipse(cx, cy, rx, ry);
  return FromPath(p);
}

Shape RoundRect(float x, float y, float w, float h, float r) {
  PathBuilder p;
  p.AddRoundRect(x, y, w, h, r);
  return FromPath(p);
}

Shape Ring(float cx, float cy, float r, float width) {
  Shape s = Circle(cx, cy, r);
  // The floor keeps a real inner circle when width reaches r, leaving a disc with a pinprick in
  // it.
  Shape inner = Circle(cx, cy, std::max(r - width, 0.01f));
  s.push_back(AsHole(inner.front()));
  return s;
}

Shape RoundRectFrame(float x, float y, float w, float h, float r, float width) {
  Shape s = RoundRect(x, y, w, h, r);
  // Taking width off the corner radius too keeps the band equally thick round the corners: r = 24
  // and width = 3 give an inner radius of 21. The width must stay under half the shorter side.
  Shape inner = RoundRect(x + width, y + width, w - 2 * width, h - 2 * width, std::max(r - width, 0.0f));
  s.push_back(AsHole(inner.front()));
  return s;
}

Contour Capsule(Vec2 a, Vec2 b, float width) {
  float h = width / 2;
  Vec2 u = Normalised(b - a);
  float an = std::atan2(u.x, -u.y);  // angle of the normal (-u.y, u.x)
  Contour c;
  // Half a turn round b, from the normal through the forward direction, then half a turn round a
  // through the backward one. The straight sides come from joining the two arcs. The angles fall,
  // so the winding is negative until the reversal below.
  AppendArcPoints(c, b, h, an, an - kPi);
  AppendArcPoints(c, a, h, an - kPi, an - 2 * kPi);
  if (SignedArea(c) < 0) std::reverse(c.begin(), c.end());
  return c;
}

// No points give an empty shape, and one point gives a dot. The capsules are all wound alike, so
// their overlaps at the joints unite when filled together.
Shape Polyline(const std::vector<Vec2>& points, float width) {
  Shape s;
  if (points.size() == 1) return Circle(points[0].x, points[0].y, width / 2);
  for (size_t i = 1; i < points.size(); ++i) s.push_back(Capsule(points[i - 1], points[i], width));
  return s;
}

// Gives segments + 1 points, evenly spaced in t rather than along the curve. The segment count
// must be at least 1, as it is a divisor.
std::vector<Vec2> CubicPoints(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, int segments) {
  std::vector<Vec2> out;
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / segments, u = 1 - t;
    out.push_back(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t));
  }
  return out;
}

Vec2 OnCircle(Vec2 centre, float r, float a) { return {centre.x + r * std::cos(a), centre.y + r * std::sin(a)}; }

Vec2 ArcTangent(float a) { return {-std::sin(a), std::cos(a)}; }

Shape ArcBand(Vec2 centre, float r, float width, float a0, float a1, bool roundCaps) {
  Contour band;
  // The band straddles r, half its width on each side, unlike Ring, whose r is the outer edge.
  float ro = r + width / 2, ri = std::max(r - width / 2, 0.01f);
  AppendArcPoints(band, centre, ro, a0, a1);
  Contour inner;
  AppendArcPoints(inner, centre, ri, a0, a1);
  // Going back along the inner arc closes the band as one outline; in forward order the edges
  // would cross.
  band.insert(band.end(), inner.rbegin(), inner.rend());
  Shape s = Solid({band});
  if (roundCaps) {
    Vec2 e0 = OnCircle(centre, r, a0), e1 = OnCircle(centre, r, a1);
    Append(s, Circle(e0.x, e0.y, width / 2));
    Append(s, Circle(e1.x, e1.y, width / 2));
  }
  return s;
}

Contour ArrowHead(Vec2 tip, Vec2 dir, float length, float halfWidth) {
  Vec2 u = Normalised(dir);
  Vec2 n{-u.y, u.x};
  Vec2 base = tip - u * length;
  Contour c{tip, base + n * halfWidth, base - n * halfWidth};
  if (SignedArea(c) < 0) std::reverse(c.begin(), c.end());
  return c;
}

Contour Star(float cx, float cy, float rOuter, float rInner, int points) {
  Contour c;
  for (int i = 0; i < points * 2; ++i) {
    // Starts straight up and steps by half a point's angle, 36 degrees for five points, so even
    // vertices are tips and odd ones notches.
    float a = -kPi / 2 + kPi * static_cast<float>(i) / points;
    c.push_back(OnCircle({cx, cy}, i % 2 == 0 ? rOuter : rInner, a));
  }
  if (SignedArea(c) < 0) std::reverse(c.begin(), c.end());
  return c;
}

Contour Inset(const Contour& polygon, float d) {
  Contour src = polygon;
  if (SignedArea(src) < 0) std::reverse(src.begin(), src.end());
  size_t n = src.size();
  Contour out;
  for (size_t i = 0; i < n; ++i) {
    Vec2 prev = src[(i + n - 1) % n], v = src[i], next = src[(i + 1) % n];
    Vec2 e1 = Normalised(v - prev), e2 = Normalised(next - v);
    Vec2 n1{-e1.y, e1.x}, n2{-e2.y, e2.x};  // inward for positive winding
    // Mitre rule: the corner moves by (n1 + n2) * d / (1 + n1.n2). At a square corner the dot
    // product is 0, so d = 2 moves it 2 along both axes. The floor limits the spike where the
    // edges nearly double back. Nothing checks d against the polygon's size, so it must be small
    // enough not to turn the outline inside out.
    float denom = std::max(1 + n1.x * n2.x + n1.y * n2.y, 0.05f);
    out.push_back(v + (n1 + n2) * (d / denom));
  }
  return out;
}

Contour Cross(float cx, float cy, float arm, float thickness) {
  // The arm is measured from the centre to the tip, while thickness is the full width of a bar.
  float a = arm, t = thickness / 2;
  Contour c{{cx - t, cy - a}, {cx + t, cy - a}, {cx + t, cy - t}, {cx + a, cy - t}, {cx + a, cy + t}, {cx + t, cy + t},
            {cx + t, cy + a}, {cx - t, cy + a}, {cx - t, cy + t}, {cx - a, cy + t}, {cx - a, cy - t}, {cx - t, cy - t}};
  if (SignedArea(c) < 0) std::reverse(c.begin(), c.end());
  return c;
}

Contour Sparkle(float cx, float cy, float r) {
  PathBuilder p;
  // Control points this close to the centre pull the sides inwards; a larger factor makes the
  // sparkle fatter.
  float k = r * 0.16f;
  p.MoveTo(cx, cy - r)
      .QuadTo(cx + k, cy - k, cx + r, cy)
      .QuadTo(cx + k, cy + k, cx, cy + r)
      .QuadTo(cx - k, cy + k, cx - r, cy)
      .QuadTo(cx - k, cy - k, cx, cy - r)
      .Close();
  return Solid(p.Build()).front();
}

// The same suit symbols as the cards.
Shape SuitShape(Suit suit, float cx, float cy, float size) {
  // Inside this namespace Suit means the enum of the screen art, so the cards' own enum needs its
  // full name.
  velmora::Suit card = velmora::Suit::Spade;
  switch (suit) {
    case Suit::Hearts: card = velmora::Suit::Heart; break;
    case Suit::Diamonds: card = velmora::Suit::Diamond; break;
    case Suit::Clubs: card = velmora::Suit::Club; break;
    case Suit::Spades: card = velmora::Suit::Spade; break;
  }
  return velmora::PlaceSuit(card, {cx, cy}, size);
}

bool IsRed(Suit suit) { return suit == Suit::Hearts || suit == Suit::Diamonds; }

// Must be called before the shape itself is filled, or the shadow lies on top of it. Alpha is
// clamped before becoming a byte: 0.45 gives 114.
void DrawShadow(PictureBuilder& b, const Shape& s, Vec2 offset, float blur, float alpha) {
  b.Fill(Placed(s, offset, 1), Paint::Solid(Rgb(0, 0, 0, static_cast<int>(255 * std::clamp(alpha, 0.0f, 1.0f)))),
         blur);
}

namespace {

// The back of a face-down mini card: teal with a gold frame and lattice.
void DrawCardBack(PictureBuilder& b, const MiniCard& c, float a) {
  using namespace palette;
  float m = c.w * 0.08f, r = c.w * 0.07f;
  float ix = c.x + m, iy = c.y + m, iw = c.w - 2 * m, ih = c.h - 2 * m;
  b.Fill(RoundRect(ix, iy, iw, ih, r),
         Paint::Linear(Fade(Rgb(38, 104, 96), a), {ix, iy}, Fade(Rgb(16, 58, 54), a), {ix, iy + ih}));
  Shape lattice;
  float step = c.w * 0.16f;
  for (float y = iy + step * 0.75f; y < iy + ih - step * 0.4f; y += step * 0.75f)
    for (float x = ix + step * 0.5f; x < ix + iw - step * 0.3f; x += step) {
      // Staggers the lattice by shifting alternate rows half a step.
      float ox = (static_cast<int>((y - iy) / (step * 0.75f)) % 2 == 0) ? 0 : step * 0.5f;
      // The loop tests x without the shift, so a shifted lozenge could otherwise run past the
      // right edge.
      if (x + ox > ix + iw - step * 0.3f) continue;
      Contour d{{x + ox, y - step * 0.22f}, {x + ox + step * 0.16f, y}, {x + ox, y + step * 0.22f}, {x + ox - step * 0.16f, y}};
      lattice.push_back(d);
    }
  b.Fill(Solid(lattice), Paint::Solid(Fade(kGold, 0.28f * a)));
  b.Stroke(RoundRect(ix, iy, iw, ih, r), Paint::Solid(Fade(kGold, 0.85f * a)), std::max(1.0f, c.w * 0.025f));
  Shape emblem{Contour{{c.x + c.w / 2, c.y + c.h / 2 - c.w * 0.16f},
                       {c.x + c.w / 2 + c.w * 0.12f, c.y + c.h / 2},
                       {c.x + c.w / 2, c.y + c.h / 2 + c.w * 0.16f},
                       {c.x + c.w / 2 - c.w * 0.12f, c.y + c.h / 2}}};
  b.Fill(Solid(emblem), Paint::Solid(Fade(kGoldLight, 0.9f * a)));
}

void DrawCardFront(PictureBuilder& b, const MiniCard& c, float a) {
  using namespace palette;
  Color ink = Fade(IsRed(c.suit) ? kInkRed : kInkBlack, a);
  // Only a rank of two characters, "10", needs the smaller type, and its centre moves right to
  // keep it off the edge. On a card 90 wide it is 24.3 high and centred at 20.7, against 30.6 and
  // 17.1.
  bool wide = c.rank.size() > 1;
  float size = c.w * (wide ? 0.27f : 0.34f);
  float cx = c.x + c.w * (wide ? 0.23f : 0.19f);
  float baseline = c.y + c.w * 0.08f + size * 0.74f;
  b.Text(c.rank, {cx, baseline}, size, ink, true, TextAlign::Center);
  float small = c.w * 0.19f;
  b.Fill(SuitShape(c.suit, c.x + c.w * 0.19f, baseline + small * 0.85f, small), Paint::Solid(ink));
  bool court = c.rank == "J" || c.rank == "Q" || c.rank == "K";
  float big = c.w * 0.5f;
  Vec2 centre{c.x + c.w * 0.56f, c.y + c.h * 0.6f};
  if (court) {
    // A framed portrait panel: the letter in gold over a smaller suit.
    float fx = c.x + c.w * 0.3f, fy = c.y + c.h * 0.3f, fw = c.w * 0.6f, fh = c.h * 0.62f;
    b.Fill(RoundRect(fx, fy, fw, fh, c.w * 0.05f),
           Paint::Linear(Fade(Rgb(252, 240, 210), a), {fx, fy}, Fade(Rgb(240, 218, 168), a), {fx, fy + fh}));
    b.Stroke(RoundRect(fx, fy, fw, fh, c.w * 0.05f), Paint::Solid(Fade(kGoldDeep, a)), std::max(0.8f, c.w * 0.015f));
    b.Text(c.rank, {fx + fw / 2, fy + fh * 0.47f}, c.w * 0.3f, Fade(kGoldDark, a), true, TextAlign::Center);
    // Shrinks and moves the large suit that is drawn last for each rank, so that it fits under the
    // letter in the panel.
    big = c.w * 0.26f;
    centre = {fx + fw / 2, fy + fh * 0.74f};
  }
  b.Fill(SuitShape(c.suit, centre.x, centre.y, big), Paint::Solid(ink));
}

}  // namespace

void DrawMiniCard(PictureBuilder& b, const MiniCard& c) {
  using namespace palette;
  float a = c.alpha;
  float r = c.w * 0.1f;
  Shape body = RoundRect(c.x, c.y, c.w, c.h, r);
  DrawShadow(b, body, {0, c.h * 0.035f}, c.h * 0.07f, 0.38f * a);
  if (c.highlight) {
    // Drawn before the body, which then covers the middle and leaves the glow round the rim.
    b.Fill(RoundRect(c.x - 3, c.y - 3, c.w + 6, c.h + 6, r + 3), Paint::Solid(Fade(kGoldLight, 0.85f * a)), 10);
  }
  b.Fill(body, Paint::Linear(Fade(kCardWhite, a), {c.x, c.y}, Fade(Rgb(242, 236, 222), a), {c.x, c.y + c.h}));
  b.Stroke(body, Paint::Solid(Fade(kCardEdge, a)), std::max(0.8f, c.w * 0.014f));
  if (c.faceDown)
    DrawCardBack(b, c, a);
  else
    DrawCardFront(b, c, a);
  // The veil goes over the finished face but under the gold outline, so a highlighted card keeps a
  // bright edge. Multiplying by a lets it fade with a ghost card.
  if (c.dim > 0) b.Fill(body, Paint::Solid(Fade(Rgb(8, 22, 20), c.dim * a)));
  if (c.highlight) b.Stroke(body, Paint::Solid(Fade(kGold, a)), std::max(1.5f, c.w * 0.035f));
}

}  // namespace velmora::uiart
