/*
 * Draws the three card backs as vector pictures. Each lays a shaded panel on a paper card, covers
 * it with a repeating pattern, then paints the paper border and finishes with gold lines and a
 * medallion in the centre. The order matters: patterns are cut only to a plain rectangle at or
 * just past the panel, and the border drawn afterwards hides what shows beyond its edge and
 * rounded corners. The helpers build or cut outlines, and the painting goes through the picture
 * builder.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/CardArtParts.h"

namespace velmora::cardart {

namespace {

// Every back: a paper border round a coloured panel.
constexpr float kBorder = 4.5f;
constexpr float kPanelX = kBorder, kPanelY = kBorder;
constexpr float kPanelW = kW - 2 * kBorder, kPanelH = kH - 2 * kBorder;
// One unit rounder than a corner concentric with the card's own would be.
constexpr float kPanelRadius = kCornerRadius - kBorder + 1;
constexpr Vec2 kCentre{kW / 2, kH / 2};
constexpr Color kPaper = Rgb(250, 248, 242);

// True when p lies at least `margin` inside the rounded rectangle.
bool InsideRoundRect(Vec2 p, float x, float y, float w, float h, float r, float margin) {
  // dx and dy tell how far p lies beyond the inner rectangle that joins the centres of the corner
  // arcs, and are 0 between them. In a corner, their length is the distance from that arc's
  // centre. The margin must not exceed r, or even the middle fails the last test.
  float dx = std::max({x + r - p.x, 0.0f, p.x - (x + w - r)});
  float dy = std::max({y + r - p.y, 0.0f, p.y - (y + h - r)});
  if (p.x < x + margin || p.x > x + w - margin || p.y < y + margin || p.y > y + h - margin) return false;
  return std::sqrt(dx * dx + dy * dy) <= r - margin;
}

// The segment from a to b cut to the rectangle, if any of it is inside.
bool ClipSegment(Vec2& a, Vec2& b, float x0, float y0, float x1, float y1) {
  // t0 and t1 bound the part of the segment still kept, as fractions of the way from a to b; each
  // side of the rectangle narrows them. For a.x = -10, b.x = 30 and x0 = 0, the left side gives p
  // = -40 and q = -10, so t0 becomes 0.25 and a moves to x = 0.
  float t0 = 0, t1 = 1;
  Vec2 d = b - a;
  auto edge = [&](float p, float q) {
    // The segment runs parallel to this side, so it lies wholly within or wholly beyond it, and
    // dividing by p is ruled out.
    if (p == 0) return q >= 0;
    float t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!edge(-d.x, a.x - x0) || !edge(d.x, x1 - a.x) || !edge(-d.y, a.y - y0) || !edge(d.y, y1 - a.y))
    return false;
  // Both new ends are measured from the old a, which the next line overwrites. When nothing is
  // inside, the function has already returned with a and b unchanged.
  Vec2 a0 = a;
  a = a0 + d * t0;
  b = a0 + d * t1;
  return true;
}

// The part of a closed contour inside the rectangle (a convex clip), empty
// when none of it is.
Contour ClipToRect(const Contour& c, float x0, float y0, float x1, float y1) {
  // The contour is cut by one side after another, each pass working on what the last one left in
  // out.
  Contour out = c;
  auto clip = [&out](auto inside, auto cross) {
    Contour in = std::move(out);
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
      // The index wraps, so the closing edge from the last point to the first is cut as well. An
      // empty contour never enters the loop, so there is no remainder by zero.
      Vec2 a = in[i], b = in[(i + 1) % in.size()];
      bool ia = inside(a), ib = inside(b);
      if (ia) out.push_back(a);
      // A crossing is worked out only when the two ends lie on different sides, so the divisors in
      // the cross functions are not zero. With a.x = 2, b.x = 6 and x0 = 3, t is 0.25.
      if (ia != ib) out.push_back(cross(a, b));
    }
  };
  auto along = [](Vec2 a, Vec2 b, float t) { return a + (b - a) * t; };
  clip([&](Vec2 p) { return p.x >= x0; },
       [&](Vec2 a, Vec2 b) { return along(a, b, (x0 - a.x) / (b.x - a.x)); });
  clip([&](Vec2 p) { return p.x <= x1; },
       [&](Vec2 a, Vec2 b) { return along(a, b, (x1 - a.x) / (b.x - a.x)); });
  clip([&](Vec2 p) { return p.y >= y0; },
       [&](Vec2 a, Vec2 b) { return along(a, b, (y0 - a.y) / (b.y - a.y)); });
  clip([&](Vec2 p) { return p.y <= y1; },
       [&](Vec2 a, Vec2 b) { return along(a, b, (y1 - a.y) / (b.y - a.y)); });
  return out;
}

// Appends the contours cut to just beyond the panel: the paper border laid
// over afterwards hides the cut edges.
void AppendClipped(Shape& out, const Shape& shape) {
  constexpr float bleed = 1;
  constexpr float x0 = kPanelX - bleed, y0 = kPanelY - bleed, x1 = kPanelX + kPanelW + bleed,
                  y1 = kPanelY + kPanelH + bleed;
  for (const Contour& c : shape) {
    // A contour wholly inside is kept point for point; only those that cross or lie outside go
    // through the cutting.
    if (std::all_of(c.begin(), c.end(),
                    [](Vec2 p) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; })) {
      out.push_back(c);
      continue;
    }
    Contour cut = ClipToRect(c, x0, y0, x1, y1);
    // Fewer than three points enclose nothing, which also drops contours that were cut away
    // completely.
    if (cut.size() >= 3) out.push_back(std::move(cut));
  }
}

// Diagonal lines across the panel both ways, `spacing` apart, as strokes.
Shape Lattice(float spacing, float inset) {
  Shape lines;
  const float x0 = kPanelX + inset, y0 = kPanelY + inset, x1 = kPanelX + kPanelW - inset,
              y1 = kPanelY + kPanelH - inset;
  const float span = kPanelW + kPanelH;
  for (float k = -span; k <= span; k += spacing) {
    for (float dir : {1.0f, -1.0f}) {
      // Each line passes mid-height at k to the side of the centre, at 45 degrees, and starts and
      // ends far outside the panel before it is cut. The spacing is thus measured along the
      // horizontal: 6 there is about 4.2 straight across between lines. It must be above zero, or
      // the loop over k would not end.
      Vec2 a{kCentre.x + k - span * dir, kCentre.y - span}, b{kCentre.x + k + span * dir, kCentre.y + span};
      if (ClipSegment(a, b, x0, y0, x1, y1)) lines.push_back({a, b});
    }
  }
  return lines;
}

// The paper border drawn over the panel's edge, hiding whatever pattern ran
// past it, with a fine line where the two meet.
void AddBorder(PictureBuilder& b, Color line) {
  Shape ring = CardOutline();
  // The inner outline is reversed to run against the outer one, which leaves the panel open
  // instead of painting it over.
  Append(ring, Reversed(RoundRect(kPanelX, kPanelY, kPanelW, kPanelH, kPanelRadius)));
  b.Fill(std::move(ring), Paint::Solid(kPaper));
  b.Stroke(RoundRect(kPanelX, kPanelY, kPanelW, kPanelH, kPanelRadius), Paint::Solid(line), 0.5f);
  AddCardEdge(b, Rgb(0, 0, 0, 120));
}

// Points of a star with n rays about c.
Contour Star(Vec2 c, int n, float outer, float inner, float turn = 0) {
  Contour star;
  for (int i = 0; i < 2 * n; ++i) {
    // Points alternate between the outer and inner radius, half a ray apart, the first tip
    // pointing straight up when turn is 0. With n = 4 that makes 8 points, 45 degrees apart.
    float a = turn + std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    float r = i % 2 == 0 ? outer : inner;
    star.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
  }
  return star;
}

Shape Rhombus(Vec2 c, float rx, float ry) {
  // rx and ry are half the width and half the height.
  return Normalized(Shape{{{c.x, c.y - ry}, {c.x + rx, c.y}, {c.x, c.y + ry}, {c.x - rx, c.y}}});
}

}  // namespace

PictureRef MakeLatticeBack() {
  PictureBuilder b("back/0", kW, kH);
  const Color gold = Rgb(226, 190, 110);
  b.Fill(CardOutline(), Paint::Solid(kPaper));
  b.Fill(RoundRect(kPanelX, kPanelY, kPanelW, kPanelH, kPanelRadius),
         Paint::Radial(Rgb(34, 84, 168), kCentre, Rgb(10, 30, 82), 72));
  b.Stroke(Lattice(6, 0), Paint::Solid(Rgb(150, 190, 255, 70)), 0.45f);
  // Small lit diamonds where the lattice crosses.
  Shape studs;
  for (float y = kCentre.y - 60; y <= kCentre.y + 60; y += 3)
    for (float x = kCentre.x - 42; x <= kCentre.x + 42; x += 3) {
      // Rounding recovers whole grid steps from the centre, as the float coordinates may be
      // slightly off.
      int i = static_cast<int>(std::lround((x - kCentre.x) / 3)),
          j = static_cast<int>(std::lround((y - kCentre.y) / 3));
      // Only points with both i and j even pass, so studs stand 6 units apart each way: i = 2, j =
      // 4 is kept, while i = 1, j = 3 has an even sum but is skipped.
      if ((i + j) % 2 != 0 || (i % 2 == 0) == false) continue;
      Shape s = Rhombus({x, y}, 0.7f, 0.7f);
      // The margin of 1.5 is more than a stud's half size of 0.7, so each stud stays whole and
      // clear of the panel's edge.
      if (InsideRoundRect({x, y}, kPanelX, kPanelY, kPanelW, kPanelH, kPanelRadius, 1.5f)) Append(studs, s);
    }
  b.Fill(std::move(studs), Paint::Solid(Rgb(190, 215, 255, 120)));
  // Comes after the pattern, to cover its overrun, and before the gold lines.
  AddBorder(b, Rgb(10, 30, 82));
  // Two gold rules inside the panel, and a medallion at the centre.
  b.Stroke(RoundRect(8, 8, kW - 16, kH - 16, 2.5f), Paint::Solid(gold), 0.7f);
  b.Stroke(RoundRect(10, 10, kW - 20, kH - 20, 1.5f), Paint::Solid(WithAlpha(gold, 0.6f)), 0.35f);
  b.Fill(Rhombus(kCentre, 19, 26), Paint::Radial(Rgb(24, 66, 146), kCentre, Rgb(12, 36, 92), 24));
  b.Stroke(Rhombus(kCentre, 19, 26), Paint::Solid(gold), 0.8f);
  b.Stroke(Rhombus(kCentre, 16, 22), Paint::Solid(WithAlpha(gold, 0.6f)), 0.4f);
  // Two four-rayed stars, the shorter one turned by 45 degrees so that its rays fall between the
  // longer ones.
  Shape rose{Star(kCentre, 4, 13, 2.6f)};
  Append(rose, Shape{Star(kCentre, 4, 7, 1.6f, std::numbers::pi_v<float> / 4)});
  b.Fill(Normalized(std::move(rose)),
         Paint::Linear(Rgb(255, 228, 150), {0, kCentre.y - 13}, Rgb(204, 150, 56), {0, kCentre.y + 13}));
  b.Fill(Circle(kCentre, 1.6f), Paint::Solid(Rgb(12, 36, 92)));
  return b.Build();
}

PictureRef MakeRosetteBack() {
  PictureBuilder b("back/1", kW, kH);
  const Color gold = Rgb(232, 196, 128);
  b.Fill(CardOutline(), Paint::Solid(kPaper));
  b.Fill(RoundRect(kPanelX, kPanelY, kPanelW, kPanelH, kPanelRadius),
         Paint::Radial(Rgb(150, 34, 62), kCentre, Rgb(70, 10, 28), 74));
  // Overlapping circles on a hexagonal grid, each passing through its
  // neighbours' centres: rows of six-petalled rosettes.
  constexpr float r = 6;
  // The height of an equilateral triangle with side r, about 5.2. With the half step sideways in
  // odd rows, the nearest centres in the next row are also 6 away: 3 across and 5.2 down.
  const float row = r * std::sqrt(3.0f) / 2;
  const Shape circle = Circle({0, 0}, r);
  Shape rings;
  for (int j = -13; j <= 13; ++j)
    for (int i = -8; i <= 8; ++i) {
      // Comparing with 0 rather than 1 matters here, since j % 2 is -1 for negative odd rows.
      Vec2 c{kCentre.x + r * (static_cast<float>(i) + (j % 2 != 0 ? 0.5f : 0)),
             kCentre.y + row * static_cast<float>(j)};
      // One circle is flattened once and only moved for each place on the grid. Cut edges land a
      // unit outside the panel, where the border covers them.
      AppendClipped(rings, Transformed(circle, Affine::Translate(c.x, c.y)));
    }
  b.Stroke(std::move(rings), Paint::Solid(Rgb(255, 190, 200, 60)), 0.45f);
  AddBorder(b, Rgb(70, 10, 28));
  b.Stroke(RoundRect(8, 8, kW - 16, kH - 16, 2.5f), Paint::Solid(gold), 0.7f);
  // A round medallion: a gold ring round a six-petalled rose.
  b.Fill(Circle(kCentre, 17), Paint::Radial(Rgb(132, 26, 52), kCentre, Rgb(86, 14, 34), 17));
  b.Stroke(Circle(kCentre, 17), Paint::Solid(gold), 0.9f);
  b.Stroke(Circle(kCentre, 14.8f), Paint::Solid(WithAlpha(gold, 0.55f)), 0.4f);
  Shape petals;
  for (int i = 0; i < 6; ++i) {
    // The petals stand 60 degrees apart with centres 6 from the middle, so neighbouring centres
    // are 6 apart and circles of radius 4.2 overlap. They reach 10.2 out, inside the ring at 14.8.
    float a = std::numbers::pi_v<float> * static_cast<float>(i) / 3;
    Append(petals, Circle({kCentre.x + 6 * std::sin(a), kCentre.y - 6 * std::cos(a)}, 4.2f));
  }
  b.Fill(std::move(petals), Paint::Radial(Rgb(255, 230, 160), kCentre, Rgb(206, 150, 70), 11));
  b.Fill(Circle(kCentre, 3.2f), Paint::Solid(Rgb(110, 18, 40)));
  return b.Build();
}

PictureRef MakeWeaveBack() {
  PictureBuilder b("back/2", kW, kH);
  const Color gold = Rgb(222, 196, 120);
  b.Fill(CardOutline(), Paint::Solid(kPaper));
  b.Fill(RoundRect(kPanelX, kPanelY, kPanelW, kPanelH, kPanelRadius),
         Paint::Radial(Rgb(30, 110, 74), kCentre, Rgb(10, 52, 34), 74));
  // A basket weave: square cells of two bars each, turning a quarter turn
  // from one cell to the next.
  constexpr float cell = 6;
  Shape bars;
  for (int j = -10; j <= 10; ++j)
    for (int i = -7; i <= 7; ++i) {
      // Half a cell is taken off so that cell 0, 0 is centred on the card.
      float x = kCentre.x + cell * (static_cast<float>(i) - 0.5f),
            y = kCentre.y + cell * (static_cast<float>(j) - 0.5f);
      bool across = (i + j) % 2 == 0;
      for (int n = 0; n < 2; ++n) {
        // The two bars cover 0.5 to 2.5 and 3.5 to 5.5 of the 6-unit cell, leaving a gap of 1
        // between them and 0.5 at the cell's edges.
        float o = 0.5f + 3 * static_cast<float>(n);
        Contour bar = across ? Contour{{x + 0.5f, y + o},
                                       {x + cell - 0.5f, y + o},
                                       {x + cell - 0.5f, y + o + 2},
                                       {x + 0.5f, y + o + 2}}
                             : Contour{{x + o, y + 0.5f},
                                       {x + o + 2, y + 0.5f},
                                       {x + o + 2, y + cell - 0.5f},
                                       {x + o, y + cell - 0.5f}};
        AppendClipped(bars, Shape{std::move(bar)});
      }
    }
  b.Fill(Normalized(std::move(bars)), Paint::Solid(Rgb(120, 200, 150, 52)));
  AddBorder(b, Rgb(10, 52, 34));
  b.Stroke(RoundRect(8, 8, kW - 16, kH - 16, 2.5f), Paint::Solid(gold), 0.7f);
  // An oval cartouche with a four-leaved knot.
  Shape cartouche = Ellipse(kCentre, 16, 22);
  b.Fill(cartouche, Paint::Radial(Rgb(24, 96, 62), kCentre, Rgb(12, 60, 40), 22));
  b.Stroke(cartouche, Paint::Solid(gold), 0.9f);
  Shape leaves;
  for (int i = 0; i < 4; ++i) {
    float a = std::numbers::pi_v<float> * static_cast<float>(i) / 2;
    Vec2 c{kCentre.x + 5.5f * std::sin(a), kCentre.y - 5.5f * std::cos(a)};
    // Even steps are the top and bottom leaves, drawn tall, and odd ones the sides, drawn wide, so
    // each leaf points away from the centre.
    Append(leaves, i % 2 == 0 ? Ellipse(c, 3.4f, 5.2f) : Ellipse(c, 5.2f, 3.4f));
  }
  Append(leaves, Rhombus(kCentre, 12, 16));
  b.Stroke(std::move(leaves), Paint::Solid(gold), 0.7f);
  // The leaves' inner ends come within 0.3 of the centre, and this disc covers where they meet, so
  // it is painted last.
  b.Fill(Circle(kCentre, 2.4f), Paint::Solid(gold));
  return b.Build();
}

}  // namespace velmora::cardart
