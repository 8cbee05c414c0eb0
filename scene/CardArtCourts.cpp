#include <algorithm>
#include <array>

#include "scene/CardArtParts.h"

namespace velmora::cardart {

namespace {

// Court figures are drawn in a frame this size; the upper half (v < 54)
// is drawn and turned half a turn about the centre to make the lower.
constexpr float kFrameW = 42;
constexpr float kFrameH = 108;
constexpr float kHalf = kFrameH / 2;

// Builds outlines in frame units; Both() adds the half-turned copy.
class FigurePath {
 public:
  FigurePath& M(float x, float y) {
    b_.MoveTo(x, y);
    return *this;
  }
  FigurePath& L(float x, float y) {
    b_.LineTo(x, y);
    return *this;
  }
  FigurePath& Q(float cx, float cy, float x, float y) {
    b_.QuadTo(cx, cy, x, y);
    return *this;
  }
  FigurePath& C(float ax, float ay, float bx, float by, float x, float y) {
    b_.CubicTo(ax, ay, bx, by, x, y);
    return *this;
  }
  FigurePath& Z() {
    b_.Close();
    return *this;
  }
  FigurePath& Ellipse(float cx, float cy, float rx, float ry) {
    b_.AddEllipse(cx, cy, rx, ry);
    return *this;
  }
  FigurePath& Rect(float x, float y, float w, float h) {
    b_.AddRect(x, y, w, h);
    return *this;
  }
  // The outlines and their half-turned copies.
  Shape Both() const {
    Shape upper = Normalized(b_.Build());
    Shape all = upper;
    Append(all, Transformed(upper, Affine{-1, 0, 0, -1, kFrameW, kFrameH}));
    return all;
  }

 private:
  PathBuilder b_;
};

// The parts of one court figure, each filled in one colour.
struct Figure {
  Shape halo;     // a pale disc behind the head
  Shape robe;     // the main colour of the garment
  Shape sleeves;  // the arms, a shade darker
  Shape trim;     // a band of the second colour
  Shape ermine;   // white fur or linen
  Shape gold;     // crown, chain, sceptre
  Shape jewels;   // stones and petals
  Shape hair;
  Shape skin;
  Shape neck;   // skin too, but under the collar's lines
  Shape dark;   // eyes and fur spots
  Shape badge;  // the gold roundel the suit sits on
  std::array<Vec2, 2> badgeCentres;
  float badgeSuitHeight = 6;
  bool hairOverRobe = false;  // a beard lies over the collar; long hair falls behind it
  Shape overFace;             // in the hair's colour, over the face (a moustache)
};

// The pen for each part while a figure is drawn.
struct FigurePaths {
  FigurePath halo, robe, sleeves, trim, ermine, gold, jewels, hair, skin, neck, dark, badge, overFace;
};

constexpr Vec2 kBadge{8.2f, 46};

// The figure from its paths, a gold roundel bearing the suit at its left hip.
Figure Finish(FigurePaths& p, bool hairOverRobe) {
  p.badge.Ellipse(kBadge.x, kBadge.y, 5, 5);
  Figure f;
  f.halo = p.halo.Both();
  f.robe = p.robe.Both();
  f.sleeves = p.sleeves.Both();
  f.trim = p.trim.Both();
  f.ermine = p.ermine.Both();
  f.gold = p.gold.Both();
  f.jewels = p.jewels.Both();
  f.hair = p.hair.Both();
  f.skin = p.skin.Both();
  f.neck = p.neck.Both();
  f.dark = p.dark.Both();
  f.badge = p.badge.Both();
  f.overFace = p.overFace.Both();
  f.badgeCentres = {kBadge, Vec2{kFrameW - kBadge.x, kFrameH - kBadge.y}};
  f.hairOverRobe = hairOverRobe;
  return f;
}

// Shoulders down to the fold, arms bent to hold the suit badge on the left
// and a staff on the right, gold studs on the cloth, a pale disc behind the
// head.
void AddRobe(FigurePaths& p) {
  p.robe.M(1.2f, kHalf)
      .L(1.2f, 43)
      .C(1.2f, 37.5f, 5, 34.2f, 11, 33.4f)
      .L(31, 33.4f)
      .C(37, 34.2f, 40.8f, 37.5f, 40.8f, 43)
      .L(40.8f, kHalf)
      .Z();
  p.sleeves.M(2.2f, 41.5f)
      .C(2.6f, 37.2f, 6.5f, 35, 11, 34.6f)
      .L(14.2f, 38.5f)
      .C(12.5f, 41, 12.2f, 44, 12.6f, 47.5f)
      .L(3.6f, 50.5f)
      .C(2.6f, 47.5f, 2.2f, 44.5f, 2.2f, 41.5f)
      .Z();
  p.sleeves.M(39.8f, 41.5f)
      .C(39.4f, 37.2f, 35.5f, 35, 31, 34.6f)
      .L(27.8f, 38.5f)
      .C(29.5f, 40.5f, 30.3f, 42, 30.6f, 45)
      .L(37, 46.5f)
      .C(38.8f, 45, 39.8f, 43.5f, 39.8f, 41.5f)
      .Z();
  // A scatter of gold studs on the cloth.
  for (Vec2 d : {Vec2{15, 43}, Vec2{27, 43}, Vec2{15, 49}, Vec2{27, 49}, Vec2{6.5f, 40.5f},
                 Vec2{35.5f, 40.5f}, Vec2{4, 53}, Vec2{38, 52}, Vec2{10.5f, 53}})
    p.gold.M(d.x, d.y - 0.9f).L(d.x + 0.7f, d.y).L(d.x, d.y + 0.9f).L(d.x - 0.7f, d.y).Z();
  p.halo.Ellipse(21, 20, 11.5f, 11.5f);
}

void AddFace(FigurePaths& p) {
  p.skin.Ellipse(21, 25, 5.2f, 6.3f);
  p.neck.Rect(19, 30, 4, 4);
  FigurePath& dark = p.dark;
  dark.Ellipse(19.1f, 24.2f, 0.75f, 0.6f).Ellipse(22.9f, 24.2f, 0.75f, 0.6f);
}

Figure MakeKing() {
  FigurePaths p;
  auto& [halo, robe, sleeves, trim, ermine, gold, jewels, hair, skin, neck, dark, badge, overFace] = p;
  AddRobe(p);
  trim.M(18.2f, 37).L(23.8f, 37).L(24.6f, kHalf).L(17.4f, kHalf).Z();
  ermine.M(9.5f, 35).Q(21, 43.5f, 32.5f, 35).L(30.5f, 33.2f).Q(21, 38.8f, 11.5f, 33.2f).Z();
  for (float x : {14.5f, 21.0f, 27.5f}) dark.Ellipse(x, x == 21 ? 39.4f : 37.6f, 0.55f, 0.9f);
  // Beard and hair, behind the face.
  hair.M(14.9f, 18.5f).C(13.1f, 24, 14, 33.5f, 21, 37).C(28, 33.5f, 28.9f, 24, 27.1f, 18.5f).Z();
  AddFace(p);
  // Moustache over the face.
  overFace.M(17.6f, 29).Q(21, 27, 24.4f, 29).Q(21, 30.2f, 17.6f, 29).Z();
  // Crown: a band with three points, balls on the outer ones and a cross on the middle.
  gold.M(14.4f, 19.8f)
      .L(14.4f, 16)
      .L(13.8f, 9.6f)
      .L(17.7f, 13.2f)
      .L(21, 8.2f)
      .L(24.3f, 13.2f)
      .L(28.2f, 9.6f)
      .L(27.6f, 16)
      .L(27.6f, 19.8f)
      .Z();
  gold.Ellipse(13.8f, 9.2f, 1.2f, 1.2f).Ellipse(28.2f, 9.2f, 1.2f, 1.2f);
  gold.Rect(20.3f, 3.2f, 1.4f, 5.4f).Rect(18.8f, 4.6f, 4.4f, 1.4f);
  jewels.Ellipse(17.4f, 17.9f, 1.1f, 1).Ellipse(21, 17.9f, 1.2f, 1.1f).Ellipse(24.6f, 17.9f, 1.1f, 1);
  // Sceptre in the right hand.
  gold.Rect(32.6f, 28, 1.5f, kHalf - 28);
  gold.Ellipse(33.35f, 27, 2.4f, 2.4f);
  jewels.Ellipse(33.35f, 27, 1.1f, 1.1f);
  skin.Ellipse(33.35f, 43.5f, 2.3f, 2);
  return Finish(p, true);
}

Figure MakeQueen() {
  FigurePaths p;
  auto& [halo, robe, sleeves, trim, ermine, gold, jewels, hair, skin, neck, dark, badge, overFace] = p;
  // Long hair falling to the shoulders, behind everything else.
  hair.M(14.6f, 19)
      .C(12.2f, 26, 12.2f, 32, 10, 38)
      .Q(21, 35.5f, 32, 38)
      .C(29.8f, 32, 29.8f, 26, 27.4f, 19)
      .Z();
  AddRobe(p);
  // A rounded neckline edged with linen.
  ermine.M(12, 33.4f).Q(21, 45, 30, 33.4f).L(27.5f, 33.4f).Q(21, 40.5f, 14.5f, 33.4f).Z();
  trim.M(14.5f, 33.4f).Q(21, 40.5f, 27.5f, 33.4f).Z();
  AddFace(p);
  // Necklace and its pendant.
  gold.M(14.8f, 35.2f).Q(21, 42, 27.2f, 35.2f).L(26.6f, 34.6f).Q(21, 40.4f, 15.4f, 34.6f).Z();
  jewels.Ellipse(21, 39.6f, 1.1f, 1.3f);
  // Tiara: three rounded arches.
  gold.M(15.2f, 19.6f)
      .L(15.2f, 16.4f)
      .Q(16, 11.8f, 18.2f, 15)
      .Q(21, 8.4f, 23.8f, 15)
      .Q(26, 11.8f, 26.8f, 16.4f)
      .L(26.8f, 19.6f)
      .Z();
  gold.Ellipse(21, 9.6f, 1.3f, 1.3f);
  jewels.Ellipse(21, 15.6f, 1.2f, 1.3f).Ellipse(17.2f, 17.6f, 0.8f, 0.8f).Ellipse(24.8f, 17.6f, 0.8f, 0.8f);
  // A rose held in the right hand.
  gold.Rect(33, 33, 1, kHalf - 33);
  for (int i = 0; i < 5; ++i) {
    static constexpr std::array<Vec2, 5> petals{
        {{0, -1.6f}, {1.5f, -0.5f}, {0.95f, 1.3f}, {-0.95f, 1.3f}, {-1.5f, -0.5f}}};
    jewels.Ellipse(33.5f + petals[i].x, 31 + petals[i].y, 1.3f, 1.3f);
  }
  gold.Ellipse(33.5f, 31, 0.9f, 0.9f);
  skin.Ellipse(33.5f, 44, 2.2f, 1.9f);
  return Finish(p, false);
}

Figure MakeJack() {
  FigurePaths p;
  auto& [halo, robe, sleeves, trim, ermine, gold, jewels, hair, skin, neck, dark, badge, overFace] = p;
  AddRobe(p);
  // Short hair, showing at the sides of the face.
  hair.M(15.2f, 19).C(14, 24, 14.4f, 29, 16.2f, 31.5f).L(25.8f, 31.5f).C(27.6f, 29, 28, 24, 26.8f, 19).Z();
  AddFace(p);
  // A pointed linen collar.
  ermine.M(12.5f, 33.4f).L(21, 40.5f).L(29.5f, 33.4f).L(26.6f, 33.4f).L(21, 37.2f).L(15.4f, 33.4f).Z();
  trim.Rect(19.6f, 40, 2.8f, kHalf - 40);
  // A soft cap with a gold band and a feather.
  robe.M(14, 19.6f).C(13.6f, 13.4f, 18.4f, 11.2f, 22.6f, 11.6f).C(27.4f, 12, 29.6f, 15.2f, 28.6f, 19.6f).Z();
  gold.Rect(14.2f, 17.6f, 14.2f, 2.4f);
  jewels.M(25.5f, 14.2f).Q(30.5f, 11.5f, 34.5f, 4.5f).Q(33.5f, 12, 27, 16).Z();
  // A halberd held upright.
  gold.Rect(33.2f, 24, 1.3f, kHalf - 24);
  gold.M(33.85f, 18).L(35.8f, 23).L(33.85f, 25).L(31.9f, 23).Z();
  gold.M(34.5f, 23.6f).Q(38.5f, 23.5f, 39, 27.5f).Q(37, 26.2f, 34.5f, 26.8f).Z();
  skin.Ellipse(33.85f, 44, 2.2f, 1.9f);
  return Finish(p, false);
}

const Figure& FigureOf(int rank) {
  static const std::array<Figure, 3> figures{MakeJack(), MakeQueen(), MakeKing()};
  return figures[std::clamp(rank, 11, 13) - 11];
}

struct Palette {
  Color robe, sleeves, trim, jewels, hair;
};

constexpr Color kRed = Rgb(190, 32, 44);
constexpr Color kBlue = Rgb(34, 74, 156);
constexpr Color kNavy = Rgb(28, 36, 58);
constexpr Color kGoldTone = Rgb(222, 168, 52);
constexpr Color kSkin = Rgb(244, 208, 170);

Palette PaletteOf(int rank, Suit suit) {
  Color hair = rank == 13 ? Rgb(214, 206, 192) : rank == 12 ? Rgb(120, 62, 32) : Rgb(176, 112, 40);
  const Color darker = Rgb(0, 0, 0);
  switch (suit) {
    case Suit::Club:
      return {kBlue, Mix(kBlue, darker, 0.3f), kRed, kRed, hair};
    case Suit::Spade:
      return {kNavy, Rgb(58, 68, 96), kGoldTone, kRed, hair};
    case Suit::Diamond:
      return {kRed, Mix(kRed, darker, 0.28f), kBlue, kBlue, hair};
    case Suit::Heart:
      return {kRed, Mix(kRed, darker, 0.28f), kGoldTone, kBlue, hair};
  }
  return {kBlue, kBlue, kRed, kRed, hair};
}

// Crowns one unit wide, base centre at the origin, rising upwards (y < 0).
struct Crown {
  Shape body;
  Shape jewels;
};

Crown MakeUnitCrown(int rank) {
  // Drawn 64 units wide so the curves are flattened finely, then scaled.
  constexpr float s = 64;
  PathBuilder body, jewels;
  auto circle = [](PathBuilder& p, float x, float y, float r) { p.AddEllipse(x * s, y * s, r * s, r * s); };
  auto poly = [&](std::initializer_list<Vec2> pts) {
    std::vector<Vec2> scaled;
    for (Vec2 v : pts) scaled.push_back(v * s);
    body.AddPolygon(scaled);
  };
  // Every crown stands on a band set with three stones.
  body.AddRoundRect(-0.48f * s, 0.03f * s, 0.96f * s, 0.15f * s, 0.03f * s);
  for (float x : {-0.28f, 0.0f, 0.28f}) circle(jewels, x, 0.105f, 0.045f);
  if (rank == 13) {
    poly({{-0.46f, 0},
          {0.46f, 0},
          {0.46f, -0.14f},
          {0.53f, -0.58f},
          {0.26f, -0.33f},
          {0, -0.7f},
          {-0.26f, -0.33f},
          {-0.53f, -0.58f},
          {-0.46f, -0.14f}});
    circle(body, 0.53f, -0.62f, 0.065f);
    circle(body, -0.53f, -0.62f, 0.065f);
    body.AddRect(-0.035f * s, -0.95f * s, 0.07f * s, 0.3f * s);
    body.AddRect(-0.11f * s, -0.87f * s, 0.22f * s, 0.07f * s);
  } else if (rank == 12) {
    body.MoveTo(-0.44f * s, 0)
        .LineTo(0.44f * s, 0)
        .LineTo(0.44f * s, -0.16f * s)
        .QuadTo(0.43f * s, -0.42f * s, 0.35f * s, -0.5f * s)
        .QuadTo(0.28f * s, -0.3f * s, 0.15f * s, -0.33f * s)
        .QuadTo(0.06f * s, -0.5f * s, 0, -0.68f * s)
        .QuadTo(-0.06f * s, -0.5f * s, -0.15f * s, -0.33f * s)
        .QuadTo(-0.28f * s, -0.3f * s, -0.35f * s, -0.5f * s)
        .QuadTo(-0.43f * s, -0.42f * s, -0.44f * s, -0.16f * s)
        .Close();
    circle(body, 0, -0.73f, 0.07f);
    circle(body, 0.35f, -0.55f, 0.055f);
    circle(body, -0.35f, -0.55f, 0.055f);
  } else {
    poly({{-0.42f, 0},
          {0.42f, 0},
          {0.45f, -0.32f},
          {0.28f, -0.17f},
          {0.14f, -0.42f},
          {0, -0.2f},
          {-0.14f, -0.42f},
          {-0.28f, -0.17f},
          {-0.45f, -0.32f}});
    circle(body, 0.14f, -0.46f, 0.05f);
    circle(body, -0.14f, -0.46f, 0.05f);
  }
  // The band's bottom edge sits on the base line.
  const Affine unit = Affine::Translate(0, -0.18f) * Affine::Scale(1 / s, 1 / s);
  return {Normalized(Transformed(body.Build(), unit)), Normalized(Transformed(jewels.Build(), unit))};
}

const Crown& UnitCrown(int rank) {
  static const std::array<Crown, 3> crowns{MakeUnitCrown(11), MakeUnitCrown(12), MakeUnitCrown(13)};
  return crowns[std::clamp(rank, 11, 13) - 11];
}

}  // namespace

Shape CrownShape(int rank, float cx, float baseY, float width) {
  return Transformed(UnitCrown(rank).body, Affine{width, 0, 0, width, cx, baseY});
}

Shape CrownJewels(int rank, float cx, float baseY, float width) {
  return Transformed(UnitCrown(rank).jewels, Affine{width, 0, 0, width, cx, baseY});
}

void AddCourtFigure(PictureBuilder& b, int rank, Suit suit, float x, float y, float w, float h,
                    Color suitColor) {
  const Figure& f = FigureOf(rank);
  const Palette p = PaletteOf(rank, suit);
  const Affine m{w / kFrameW, 0, 0, h / kFrameH, x, y};
  auto place = [&](const Shape& s) { return Transformed(s, m); };
  const float r = 2.5f * w / kFrameW;

  b.Fill(RoundRect(x, y, w, h, r),
         Paint::Linear(Rgb(255, 251, 240), {0, y}, Rgb(250, 242, 224), {0, y + h / 2}));
  b.Fill(place(f.halo), Paint::Solid(Rgb(244, 222, 160, 120)));
  if (!f.hairOverRobe) b.Fill(place(f.hair), Paint::Solid(p.hair));
  b.Fill(place(f.robe), Paint::Solid(p.robe));
  b.Fill(place(f.sleeves), Paint::Solid(p.sleeves));
  b.Fill(place(f.trim), Paint::Solid(p.trim));
  b.Fill(place(f.ermine), Paint::Solid(Rgb(255, 253, 246)));
  b.Fill(place(f.neck), Paint::Solid(kSkin));
  // Fine ink lines round each layer, as on a printed court card: the
  // garment's first, then the head's over it.
  const Paint ink = Paint::Solid(Rgb(40, 28, 24, 150));
  const float line = 0.35f * w / kFrameW;
  Shape garment = f.robe;
  for (const Shape* part : {&f.sleeves, &f.trim, &f.ermine, &f.neck}) Append(garment, *part);
  if (!f.hairOverRobe) Append(garment, f.hair);
  b.Stroke(place(garment), ink, line);
  if (f.hairOverRobe) b.Fill(place(f.hair), Paint::Solid(p.hair));
  b.Fill(place(f.skin), Paint::Solid(kSkin));
  if (!f.overFace.empty()) b.Fill(place(f.overFace), Paint::Solid(p.hair));
  Shape head = f.skin;
  Append(head, f.overFace);
  if (f.hairOverRobe) Append(head, f.hair);
  b.Stroke(place(head), ink, line);
  b.Fill(place(f.gold),
         Paint::Radial(Rgb(204, 144, 40), {x + w / 2, y + h / 2}, Rgb(246, 206, 96), h * 0.42f));
  b.Fill(place(f.jewels), Paint::Solid(p.jewels));
  b.Fill(place(f.dark), Paint::Solid(Rgb(40, 30, 28)));
  b.Fill(place(f.badge), Paint::Solid(Rgb(250, 226, 150)));
  Shape suits;
  for (Vec2 c : f.badgeCentres) {
    Vec2 at = m.Apply(c);
    Append(suits, PlaceSuit(suit, at, f.badgeSuitHeight * w / kFrameW, c.y > kHalf));
  }
  b.Fill(std::move(suits), Paint::Solid(suitColor));
  // The line between the two halves, and the frame.
  b.Fill({{m.Apply({1, kHalf - 0.4f}), m.Apply({kFrameW - 1, kHalf - 0.4f}),
           m.Apply({kFrameW - 1, kHalf + 0.4f}), m.Apply({1, kHalf + 0.4f})}},
         Paint::Solid(Rgb(200, 140, 36)));
  b.Stroke(RoundRect(x, y, w, h, r), Paint::Solid(suitColor), 0.8f);
  b.Stroke(RoundRect(x + 1.4f, y + 1.4f, w - 2.8f, h - 2.8f, std::max(0.5f, r - 1.4f)),
           Paint::Solid(Rgb(206, 152, 48)), 0.45f);
}

}  // namespace velmora::cardart
