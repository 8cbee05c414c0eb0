/*
 * Builds each button glyph from vector shapes on a 64-unit grid and paints it at the place, size
 * and colour asked for. A name is looked up in one static table, its row's function builds a fresh
 * list of layers, and these are painted in order, later ones over earlier ones, after an optional
 * shadow. Standalone icons and glyphs placed in other pictures share this drawing path. The
 * table's order is also the order of the public names and pictures.
 */
#include "scene/Icons.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "scene/UiArtShapes.h"

namespace velmora {

namespace {

using uiart::Shape;
constexpr float kPi = std::numbers::pi_v<float>;

// One part of a glyph; `round` strokes it in its own colour, rounding corners.
struct Layer {
  Shape shape;
  // Opacity relative to the ink; a layer below 0.5 is also left out of the shadow.
  float alpha = 1;
  // Stroke width in glyph units, scaled along with the glyph; 0 means no stroke at all.
  float round = 0;
  bool fill = true;  // false: only the rounding stroke is drawn
};
using Glyph = std::vector<Layer>;

Shape Of(Contour c) { return uiart::Solid({std::move(c)}); }

// Joins the contours of several shapes into one, so that they form a single layer, painted by one
// fill.
Shape Merge(std::initializer_list<Shape> parts) {
  Shape s;
  for (const Shape& p : parts) uiart::Append(s, p);
  return s;
}

// A card outline on the left, the turned card on the right, an arc arrow
// from one onto the other.
Glyph DrawGlyph() {
  Vec2 c{32, 35};
  // Zero points right and y grows downwards, so going from just past pi to just short of 2 pi
  // leads over the top. The start is near (18.5, 28.5), centred above the left card, whose top
  // edge is at 31.
  float r = 15, a0 = kPi + 0.45f, a1 = 2 * kPi - 0.62f;
  Vec2 end = uiart::OnCircle(c, r, a1), dir = uiart::ArcTangent(a1);
  Shape arrow = uiart::ArcBand(c, r, 4.5f, a0, a1, false);
  Vec2 start = uiart::OnCircle(c, r, a0);
  // A disc of half the band's width, 4.5 / 2, rounds the arrow's tail.
  uiart::Append(arrow, uiart::Circle(start.x, start.y, 2.25f));
  // The tip lies 8.5 beyond the arc's end and the head is 11 long, so its base reaches 2.5 back
  // over the band and leaves no seam.
  arrow.push_back(uiart::ArrowHead(end + dir * 8.5f, dir, 11, 7));
  return {{uiart::RoundRectFrame(8, 31, 21, 27, 4, 4)}, {uiart::RoundRect(35, 31, 21, 27, 4)}, {arrow}};
}

// Two arrows crossing; the first leaves a gap where the second passes over.
Glyph ShuffleGlyph() {
  std::vector<Vec2> a = uiart::CubicPoints({9, 20}, {27, 20}, {31, 44}, {47, 44}, 24);
  std::vector<Vec2> b = uiart::CubicPoints({9, 44}, {27, 44}, {31, 20}, {47, 20}, 24);
  // The curves mirror each other and cross halfway, near (28.75, 32). Points 10 to 14 are left out
  // there to make the gap, so these indices must move if the 24 samples change.
  Shape s = uiart::Polyline(std::vector<Vec2>(a.begin(), a.begin() + 10), 5);
  uiart::Append(s, uiart::Polyline(std::vector<Vec2>(a.begin() + 15, a.end()), 5));
  uiart::Append(s, uiart::Polyline(b, 5));
  // Tips at 58 with heads 11 long put both bases at 47, exactly where the curves end.
  s.push_back(uiart::ArrowHead({58, 44}, {1, 0}, 11, 7.5f));
  s.push_back(uiart::ArrowHead({58, 20}, {1, 0}, 11, 7.5f));
  return {{s}};
}

// A wrapped box: the ribbon is the gap between the halves; a bow on top.
Glyph GiftGlyph() {
  // The upright gap runs from x 29 to 35, and another of 2 units, from y 34 to 36, sets the lid
  // off from the box.
  Shape box = Merge({uiart::RoundRect(10, 24, 19, 10, 2.5f), uiart::RoundRect(35, 24, 19, 10, 2.5f),
                     uiart::RoundRect(13, 36, 16, 20, 2.5f), uiart::RoundRect(35, 36, 16, 20, 2.5f)});
  Shape bow = uiart::Polyline(uiart::CubicPoints({31, 21}, {22, 5}, {9, 15}, {30, 21}, 16), 3.8f);
  uiart::Append(bow, uiart::Polyline(uiart::CubicPoints({33, 21}, {42, 5}, {55, 15}, {34, 21}, 16), 3.8f));
  // The knot hides the open ends of both loops, which stop short of each other around (32, 21).
  uiart::Append(bow, uiart::Circle(32, 20.5f, 3.2f));
  return {{box}, {bow}};
}

// A hooked arrow pointing back to the left.
Glyph UndoGlyph() {
  // The half circle runs from (36, 20) round the right side to (36, 48), where the two straight
  // strokes join it; changing its centre or radius means moving them too.
  Shape s = uiart::ArcBand({36, 34}, 14, 5.5f, -kPi / 2, kPi / 2, false);
  uiart::Append(s, uiart::Polyline({{22, 20}, {36, 20}}, 5.5f));
  uiart::Append(s, uiart::Polyline({{36, 48}, {22, 48}}, 5.5f));
  s.push_back(uiart::ArrowHead({9, 20}, {-1, 0}, 13, 9));
  return {{s}};
}

// A house, in two layers because roof and walls are rounded by different widths. The roof reaches
// down to 31, past the walls' top at 28, so the two overlap.
Glyph HomeGlyph() {
  Shape roof = Of({{8, 31}, {32, 10}, {56, 31}});
  // The walls with the door as a notch in their lower edge.
  Shape body = Of({{15, 28}, {49, 28}, {49, 54}, {37.5f, 54}, {37.5f, 40}, {26.5f, 40}, {26.5f, 54}, {15, 54}});
  // The chimney's foot at 26 stays hidden in the roof, whose slope runs from about 18 to 24 across
  // the chimney's width.
  uiart::Append(body, uiart::RoundRect(41, 12, 7, 14, 1.5f));
  return {{roof, 1, 4}, {body, 1, 1.5f}};
}

// A card with a plus cut out, another card peeking behind it.
Glyph NewGameGlyph() {
  Shape back = uiart::Rotated(uiart::RoundRect(22, 8, 27, 39, 4), {35, 28}, 0.26f);
  Shape front = uiart::RoundRect(14, 15, 29, 41, 4);
  // The plus is cut from the front card only, so the half-strength back card shows through
  // wherever it lies behind it.
  front.push_back(uiart::AsHole(uiart::Cross(28.5f, 35.5f, 9, 5)));
  return {{back, 0.5f}, {front}};
}

// A gear: each tooth adds five points at growing angles, namely foot, two tip corners, foot, and
// the middle of the gap that follows.
Glyph SettingsGlyph() {
  Contour gear;
  // Half a tooth's pitch has to stay above the foot angle of 0.36. With 8 teeth it is about 0.393;
  // with 9 it would be 0.349 and the outline would fold back on itself.
  const int teeth = 8;
  for (int i = 0; i < teeth; ++i) {
    float t = 2 * kPi * static_cast<float>(i) / teeth;
    float gap = kPi / teeth;
    gear.push_back(uiart::OnCircle({32, 32}, 19, t - 0.36f));
    gear.push_back(uiart::OnCircle({32, 32}, 26, t - 0.21f));
    gear.push_back(uiart::OnCircle({32, 32}, 26, t + 0.21f));
    gear.push_back(uiart::OnCircle({32, 32}, 19, t + 0.36f));
    gear.push_back(uiart::OnCircle({32, 32}, 19, t + gap));
  }
  Shape s = Of(gear);
  s.push_back(uiart::AsHole(uiart::Circle(32, 32, 8.5f).front()));
  return {{s, 1, 2.5f}};
}

// Three bars with 5.5 units between them, all standing on y 54: 34 + 20, 22 + 32 and 10 + 44.
Glyph StatsGlyph() {
  return {{Merge({uiart::RoundRect(10, 34, 11, 20, 2.5f), uiart::RoundRect(26.5f, 22, 11, 32, 2.5f),
                  uiart::RoundRect(43, 10, 11, 44, 2.5f)})}};
}

Glyph HelpGlyph() {
  // The hook ends at 2.5 pi, straight below its centre at (32, 33), which is where the stem
  // starts.
  Shape mark = uiart::ArcBand({32, 25}, 8, 5.5f, kPi + 0.25f, 2.5f * kPi, false);
  Vec2 s0 = uiart::OnCircle({32, 25}, 8, kPi + 0.25f);
  uiart::Append(mark, uiart::Circle(s0.x, s0.y, 2.75f));
  uiart::Append(mark, uiart::Polyline({{32, 33}, {32, 37}}, 5.5f));
  uiart::Append(mark, uiart::Circle(32, 45.5f, 3.4f));
  return {{uiart::Ring(32, 32, 26, 4.5f)}, {mark}};
}

// An open book with lines of text cut into its pages.
Glyph HowToGlyph() {
  PathBuilder left, right;
  left.MoveTo(30, 18).CubicTo(24, 13.5f, 16, 12.5f, 8, 15).LineTo(8, 49).CubicTo(16, 46.5f, 24, 47.5f, 30, 52).Close();
  right.MoveTo(34, 18).CubicTo(40, 13.5f, 48, 12.5f, 56, 15).LineTo(56, 49).CubicTo(48, 46.5f, 40, 47.5f, 34, 52).Close();
  Shape pages = uiart::Solid(left.Build());
  uiart::Append(pages, uiart::Solid(right.Build()));
  for (int i = 0; i < 3; ++i) {
    float y = 24.5f + 7.5f * static_cast<float>(i);
    pages.push_back(uiart::AsHole(uiart::Capsule({13.5f, y}, {25, y + 1.6f}, 2.4f)));
    pages.push_back(uiart::AsHole(uiart::Capsule({50.5f, y}, {39, y + 1.6f}, 2.4f)));
  }
  return {{pages, 1, 1.5f}};
}

Glyph SoundGlyph() { return {{Of({{8, 25}, {17, 25}, {30, 13}, {30, 51}, {17, 39}, {8, 39}}), 1, 3.5f}}; }

// Two waves around (30, 32), the middle of the speaker's open edge; the speaker itself stops near
// x 30 and leaves them room.
Glyph SoundOnMarkGlyph() {
  Shape s = uiart::ArcBand({30, 32}, 10, 4.5f, -0.75f, 0.75f, true);
  uiart::Append(s, uiart::ArcBand({30, 32}, 19, 4.5f, -0.8f, 0.8f, true));
  return {{s}};
}

Glyph NotifGlyph() {
  PathBuilder p;
  p.MoveTo(13, 43)
      .CubicTo(17, 39, 19, 35, 19, 28)
      .CubicTo(19, 19.5f, 25, 14, 32, 14)
      .CubicTo(39, 14, 45, 19.5f, 45, 28)
      .CubicTo(45, 35, 47, 39, 51, 43)
      .Close();
  Shape bell = uiart::Solid(p.Build());
  Shape parts = Merge({uiart::Circle(32, 12, 3.4f), uiart::Circle(32, 50, 4.5f)});
  return {{bell, 1, 3.5f}, {parts}};
}

// Two arcs at the upper left and upper right of the bell, mirrored about x 32: an angle pi + t on
// one side becomes 2 pi - t on the other.
Glyph NotifOnMarkGlyph() {
  Shape s = uiart::ArcBand({32, 28}, 24, 4, kPi + 0.22f, kPi + 0.95f, true);
  uiart::Append(s, uiart::ArcBand({32, 28}, 24, 4, 2 * kPi - 0.95f, 2 * kPi - 0.22f, true));
  return {{s}};
}

Glyph LeaderboardGlyph() {
  PathBuilder p;
  p.MoveTo(18, 11).LineTo(46, 11).LineTo(46, 22).CubicTo(46, 31, 40, 37, 32, 37).CubicTo(24, 37, 18, 31, 18, 22).Close();
  Shape cup = uiart::Solid(p.Build());
  cup.push_back(uiart::AsHole(uiart::Star(32, 23, 7.5f, 3.2f)));
  Shape rest = uiart::ArcBand({18, 20}, 7.5f, 4, kPi / 2, 1.5f * kPi, false);
  uiart::Append(rest, uiart::ArcBand({46, 20}, 7.5f, 4, -kPi / 2, kPi / 2, false));
  uiart::Append(rest, uiart::RoundRect(28.5f, 35, 7, 11, 1));
  uiart::Append(rest, uiart::RoundRect(19, 45, 26, 8, 2.5f));
  return {{cup, 1, 2}, {rest}};
}

// A nearly closed circle. It leaves 0.95 radians open at the top, and the arrowhead, reaching 9
// units past a radius of 17, takes up a little over half of that.
Glyph RestartGlyph() {
  Vec2 c{32, 33};
  float r = 17, a0 = -kPi / 2 + 0.75f, a1 = 1.5f * kPi - 0.2f;
  Shape s = uiart::ArcBand(c, r, 5.5f, a0, a1, false);
  Vec2 start = uiart::OnCircle(c, r, a0);
  uiart::Append(s, uiart::Circle(start.x, start.y, 2.75f));
  Vec2 end = uiart::OnCircle(c, r, a1), dir = uiart::ArcTangent(a1);
  s.push_back(uiart::ArrowHead(end + dir * 9, dir, 12, 8.5f));
  return {{s}};
}

Glyph CloseGlyph() {
  return {{uiart::Solid({uiart::Capsule({19, 19}, {45, 45}, 7), uiart::Capsule({45, 19}, {19, 45}, 7)})}};
}

Glyph StarGlyph() { return {{Of(uiart::Star(32, 33.5f, 25, 11)), 1, 4}}; }

// Uses the same centre and radii as the filled star, so one can replace the other in place. The
// second layer only strokes the outer edge: filling it would close the hole.
Glyph StarOutlineGlyph() {
  Contour star = uiart::Star(32, 33.5f, 25, 11);
  Shape band = Of(star);
  band.push_back(uiart::AsHole(uiart::Inset(star, 3.2f)));
  return {{band}, {Of(star), 1, 3, false}};
}

// Back and next are mirror images about x 32: 38 pairs with 26, and 21 with 43.
Glyph BackGlyph() { return {{uiart::Polyline({{38, 14}, {21, 32}, {38, 50}}, 7)}}; }
Glyph NextGlyph() { return {{uiart::Polyline({{26, 14}, {43, 32}, {26, 50}}, 7)}}; }
Glyph CheckGlyph() { return {{uiart::Polyline({{13, 33}, {26, 46}, {51, 19}}, 7)}}; }
Glyph PlayGlyph() { return {{Of({{23, 13}, {52, 32}, {23, 51}}), 1, 6}}; }

Glyph MailGlyph() {
  return {{Merge({uiart::RoundRectFrame(9, 16, 46, 32, 5, 4.5f), uiart::Polyline({{13, 21}, {32, 35}, {51, 21}}, 4.5f)})}};
}

// A light bulb: the globe, its neck and two rings of the cap.
Glyph HintGlyph() {
  return {{Merge({uiart::Circle(32, 25, 15), uiart::RoundRect(25, 35, 14, 8, 2), uiart::RoundRect(25, 45, 14, 4, 2),
                  uiart::RoundRect(28, 51, 8, 4, 2)})}};
}

struct Entry {
  const char* name;
  Glyph (*make)();
};

// Built on the first call and never changed, so the pointers FindEntry hands out stay valid.
// Inserting a row shifts the order of IconNames and MakeIcons.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"draw", DrawGlyph},          {"shuffle", ShuffleGlyph},   {"gift", GiftGlyph},
      {"undo", UndoGlyph},          {"home", HomeGlyph},         {"newgame", NewGameGlyph},
      {"settings", SettingsGlyph},  {"stats", StatsGlyph},       {"help", HelpGlyph},
      {"howto", HowToGlyph},        {"sound", SoundGlyph},       {"sound_on_mark", SoundOnMarkGlyph},
      {"notif", NotifGlyph},        {"notif_on_mark", NotifOnMarkGlyph}, {"leaderboard", LeaderboardGlyph},
      {"restart", RestartGlyph},    {"close", CloseGlyph},       {"star", StarGlyph},
      {"star_outline", StarOutlineGlyph}, {"back", BackGlyph},   {"next", NextGlyph},
      {"check", CheckGlyph},        {"play", PlayGlyph},         {"mail", MailGlyph},
      {"hint", HintGlyph},
  };
  return entries;
}

const Entry* FindEntry(std::string_view name) {
  for (const Entry& e : Entries())
    if (name == e.name) return &e;
  return nullptr;
}

}  // namespace

namespace uiart {

bool DrawIconGlyph(PictureBuilder& b, std::string_view shortName, Vec2 topLeft, float scale, Color ink, bool shadow) {
  const Entry* entry = FindEntry(shortName);
  if (!entry) return false;
  Glyph glyph = entry->make();
  // The qualifying layers are merged first, so the glyph casts one shadow instead of one per
  // layer. Its lengths follow the scale and its strength the ink: an ink alpha of 0.5 gives 0.16.
  if (shadow) {
    Shape all;
    for (const Layer& l : glyph)
      if (l.fill && l.alpha >= 0.5f) Append(all, l.shape);
    DrawShadow(b, Placed(all, topLeft, scale), {0, 1.8f * scale}, 3.2f * scale, 0.32f * ink.a);
  }
  for (const Layer& l : glyph) {
    Shape placed = Placed(l.shape, topLeft, scale);
    Paint paint = Paint::Solid(Fade(ink, l.alpha));
    // The stroke comes first because the fill moves the shape away.
    if (l.round > 0) b.Stroke(placed, paint, l.round * scale);
    if (l.fill) b.Fill(std::move(placed), paint);
  }
  return true;
}

}  // namespace uiart

const std::vector<std::string>& IconNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : Entries()) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

// The name is checked before a builder exists, so the drawing call below cannot fail and its
// result is not looked at. Each call draws a new picture; nothing is kept here.
PictureRef MakeIcon(std::string_view shortName) {
  if (!FindEntry(shortName)) return nullptr;
  PictureBuilder b("icon/" + std::string(shortName), kIconSize, kIconSize);
  uiart::DrawIconGlyph(b, shortName, {0, 0}, 1, uiart::palette::kCream);
  return b.Build();
}

std::vector<PictureRef> MakeIcons() {
  std::vector<PictureRef> out;
  for (const std::string& name : IconNames()) out.push_back(MakeIcon(name));
  return out;
}

}  // namespace velmora
