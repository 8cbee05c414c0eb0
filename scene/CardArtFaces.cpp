#include <array>
#include <vector>

#include "scene/CardArtParts.h"

namespace velmora::cardart {

namespace {

struct Pip {
  Vec2 centre;
  bool upsideDown;
};

// Where the pips of a number card go: three columns and the rows between top
// and bottom. Pips below the middle are upside down, as on printed cards.
struct PipGrid {
  float left = 32, centre = 45, right = 58;
  float top = 20, bottom = 106;
};

std::vector<Pip> PipLayout(int rank, const PipGrid& g) {
  const float mid = (g.top + g.bottom) / 2;
  const float third = (g.bottom - g.top) / 3;
  std::vector<Vec2> at;
  auto sideRows = [&](std::initializer_list<float> ys) {
    for (float y : ys) {
      at.push_back({g.left, y});
      at.push_back({g.right, y});
    }
  };
  switch (rank) {
    case 2:
      at = {{g.centre, g.top}, {g.centre, g.bottom}};
      break;
    case 3:
      at = {{g.centre, g.top}, {g.centre, mid}, {g.centre, g.bottom}};
      break;
    case 4:
      sideRows({g.top, g.bottom});
      break;
    case 5:
      sideRows({g.top, g.bottom});
      at.push_back({g.centre, mid});
      break;
    case 6:
      sideRows({g.top, mid, g.bottom});
      break;
    case 7:
      sideRows({g.top, mid, g.bottom});
      at.push_back({g.centre, (g.top + mid) / 2});
      break;
    case 8:
      sideRows({g.top, mid, g.bottom});
      at.push_back({g.centre, (g.top + mid) / 2});
      at.push_back({g.centre, (mid + g.bottom) / 2});
      break;
    case 9:
      sideRows({g.top, g.top + third, g.bottom - third, g.bottom});
      at.push_back({g.centre, mid});
      break;
    case 10:
      sideRows({g.top, g.top + third, g.bottom - third, g.bottom});
      at.push_back({g.centre, g.top + third / 2});
      at.push_back({g.centre, g.bottom - third / 2});
      break;
    default:
      break;
  }
  std::vector<Pip> pips;
  for (Vec2 p : at) pips.push_back({p, p.y > mid + 0.5f});
  return pips;
}

// All pips of a number card as one figure.
Shape PipShape(Suit suit, int rank, const PipGrid& grid, float height) {
  Shape all;
  for (const Pip& p : PipLayout(rank, grid)) Append(all, PlaceSuit(suit, p.centre, height, p.upsideDown));
  return all;
}

// Diamonds look smaller than the other suits at the same height.
float PipHeight(Suit suit, float height) { return suit == Suit::Diamond ? height * 1.08f : height; }

// A corner index: the rank over its suit, centred on a column.
struct IndexStyle {
  RankStyle rank;
  float column = 11.5f;      // x of the index's centre line
  float baseline = 22;       // of the rank
  float suitCentre = 33.5f;  // low enough to clear the tail of a J or a Q
  float suitHeight = 11;
};

void AddIndex(PictureBuilder& b, int rank, Suit suit, const IndexStyle& s, Paint suitPaint, Color rankColor,
              float dx = 0, float dy = 0) {
  AddRank(b, rank, s.column + dx, s.baseline + dy, s.rank, rankColor);
  b.Fill(PlaceSuit(suit, {s.column + dx, s.suitCentre + dy}, PipHeight(suit, s.suitHeight)), suitPaint);
}

// The same index in the bottom-right corner, upright, mirrored in place.
void AddMirroredIndex(PictureBuilder& b, int rank, Suit suit, const IndexStyle& s, Paint suitPaint,
                      Color rankColor) {
  float top = s.baseline - 0.73f * s.rank.size;
  float bottom = s.suitCentre + s.suitHeight / 2;
  AddIndex(b, rank, suit, s, suitPaint, rankColor, kW - 2 * s.column, kH - top - bottom);
}

// ---- Classic -------------------------------------------------------------

constexpr Color kClassicRed = Rgb(196, 30, 42);
constexpr Color kClassicBlack = Rgb(26, 28, 34);

// The big ace pip, the spade the grandest.
void AddClassicAce(PictureBuilder& b, Suit suit, Color ink) {
  Vec2 c{kW / 2, kH / 2};
  if (suit == Suit::Spade) {
    b.Stroke(Circle(c, 29), Paint::Solid(WithAlpha(ink, 0.9f)), 0.8f);
    b.Stroke(Circle(c, 26.5f), Paint::Solid(WithAlpha(kClassicRed, 0.85f)), 0.5f);
    b.Fill(PlaceSuit(suit, c, 38), Paint::Solid(ink));
    return;
  }
  b.Fill(PlaceSuit(suit, c, PipHeight(suit, 34)), Paint::Solid(ink));
}

// ---- Four-colour ---------------------------------------------------------

constexpr std::array<Color, 4> kFourColours{Rgb(22, 132, 62), Rgb(24, 26, 32), Rgb(20, 96, 196),
                                            Rgb(214, 28, 52)};

// A court of the four-colour set: a tile in the suit's colour bearing a gold
// crown, the rank's letter in white and the suit.
void AddMonogramCourt(PictureBuilder& b, int rank, Suit suit, Color ink) {
  constexpr float x = 24, y = 9, w = 42, h = 108;
  b.Fill(RoundRect(x, y, w, h, 4), Paint::Linear(Mix(ink, Rgb(255, 255, 255), 0.16f), {0, y},
                                                 Mix(ink, Rgb(0, 0, 0), 0.18f), {0, y + h}));
  b.Stroke(RoundRect(x + 2, y + 2, w - 4, h - 4, 2.5f), Paint::Solid(Rgb(240, 200, 110, 200)), 0.6f);
  b.Fill(CrownShape(rank, kW / 2, 37, 26),
         Paint::Linear(Rgb(255, 226, 130), {0, 14}, Rgb(214, 156, 44), {0, 37}));
  b.Fill(CrownJewels(rank, kW / 2, 37, 26), Paint::Solid(ink));
  RankStyle letter{38, 38, true, false};
  AddRank(b, rank, kW / 2, 76, letter, Rgb(255, 255, 255));
  b.Fill(PlaceSuit(suit, {kW / 2, 96}, PipHeight(suit, 16)), Paint::Solid(Rgb(255, 255, 255)));
}

// ---- Large index ---------------------------------------------------------

constexpr Color kLargeRed = Rgb(214, 40, 40);
constexpr Color kLargeBlack = Rgb(18, 20, 24);

// ---- Dark ----------------------------------------------------------------

constexpr Color kNeonPink = Rgb(255, 84, 128);
constexpr Color kNeonCyan = Rgb(120, 228, 255);

// A shape drawn as lit glass: a soft bloom of its colour under the crisp fill.
void AddNeonFill(PictureBuilder& b, const Shape& shape, Color c, float bloom) {
  b.Fill(shape, Paint::Solid(WithAlpha(c, 0.55f)), bloom);
  b.Fill(shape, Paint::Solid(c));
}

// ---- Minimal -------------------------------------------------------------

constexpr Color kFlatRed = Rgb(226, 72, 70);
constexpr Color kFlatBlack = Rgb(40, 42, 50);
constexpr Color kFlatPaper = Rgb(250, 248, 243);

// ---- What every set shares ----------------------------------------------

// A set's blank card, its edge line and the corner that names a card: the
// part of a covered card that stays in view.
struct FaceLook {
  Paint background;
  Color edge;
  Vec2 corner;
};

FaceLook LookOf(int set) {
  switch (set) {
    case 1:
      return {Paint::Linear(Rgb(255, 255, 255), {0, 0}, Rgb(240, 243, 247), {0, kH}), Rgb(44, 54, 74, 150),
              {22.5f, 44}};
    case 2:
      // The large index names the card across the whole top.
      return {Paint::Solid(Rgb(255, 255, 255)), Rgb(20, 22, 28, 140), {kW, 58}};
    case 3:
      // A light line: dark cards meet dark cards.
      return {Paint::Linear(Rgb(40, 45, 64), {0, 0}, Rgb(20, 22, 33), {0, kH}), Rgb(200, 214, 255, 110),
              {22.5f, 44}};
    case 4:
      return {Paint::Solid(kFlatPaper), Rgb(30, 30, 36, 130), {38, 52}};
    default:
      return {Paint::Linear(Rgb(255, 254, 249), {0, 0}, Rgb(244, 239, 226), {0, kH}), Rgb(74, 62, 44, 150),
              {22.5f, 42}};
  }
}

void AddFaceBlank(PictureBuilder& b, int set) {
  const FaceLook look = LookOf(set);
  b.Fill(CardOutline(), look.background);
  AddCardEdge(b, look.edge);
}

}  // namespace

PictureRef MakeClassicFace(int k) {
  const int rank = k % 13 + 1;
  const Suit suit = SuitOfIndex(k);
  const Color ink = IsRedSuit(suit) ? kClassicRed : kClassicBlack;
  PictureBuilder b(FaceName(0, k), kW, kH);
  AddFaceBlank(b, 0);

  IndexStyle index;
  index.rank = {20, 17, true, true};
  AddIndex(b, rank, suit, index, Paint::Solid(ink), ink);
  AddMirroredIndex(b, rank, suit, index, Paint::Solid(ink), ink);

  if (rank == 1) {
    AddClassicAce(b, suit, ink);
  } else if (rank <= 10) {
    b.Fill(PipShape(suit, rank, PipGrid{}, PipHeight(suit, 14)), Paint::Solid(ink));
  } else {
    AddCourtFigure(b, rank, suit, 24, 9, 42, 108, ink);
  }
  return b.Build();
}

PictureRef MakeFourColourFace(int k) {
  const int rank = k % 13 + 1;
  const Suit suit = SuitOfIndex(k);
  const Color ink = kFourColours[static_cast<int>(suit)];
  PictureBuilder b(FaceName(1, k), kW, kH);
  AddFaceBlank(b, 1);

  IndexStyle index;
  index.rank = {21, 17, true, true};
  index.baseline = 23;
  index.suitCentre = 34.5f;
  AddIndex(b, rank, suit, index, Paint::Solid(ink), ink);
  AddMirroredIndex(b, rank, suit, index, Paint::Solid(ink), ink);

  if (rank == 1) {
    Vec2 c{kW / 2, kH / 2};
    Shape ring = Circle(c, 27);
    b.Fill(ring, Paint::Solid(WithAlpha(ink, 0.08f)));
    b.Stroke(std::move(ring), Paint::Solid(WithAlpha(ink, 0.7f)), 0.7f);
    b.Fill(PlaceSuit(suit, c, PipHeight(suit, 32)), Paint::Solid(ink));
  } else if (rank <= 10) {
    b.Fill(PipShape(suit, rank, PipGrid{}, PipHeight(suit, 14)), Paint::Solid(ink));
  } else {
    AddMonogramCourt(b, rank, suit, ink);
  }
  return b.Build();
}

PictureRef MakeLargeIndexFace(int k) {
  const int rank = k % 13 + 1;
  const Suit suit = SuitOfIndex(k);
  const Color ink = IsRedSuit(suit) ? kLargeRed : kLargeBlack;
  PictureBuilder b(FaceName(2, k), kW, kH);
  AddFaceBlank(b, 2);

  // The rank fills the top-left, the suit the top-right: the whole top half
  // names the card.
  RankStyle big{44, 38, true, true};
  AddRankLeft(b, rank, 7, 46, big, ink);
  b.Fill(PlaceSuit(suit, {70.5f, 29}, PipHeight(suit, 26)), Paint::Solid(ink));
  // A simple centre on a tinted panel below the index.
  b.Fill(RoundRect(7, 60, kW - 14, kH - 67, 5), Paint::Solid(WithAlpha(ink, 0.07f)));
  if (rank >= 11) {
    b.Fill(CrownShape(rank, kW / 2, 108, 42), Paint::Solid(ink));
    b.Fill(CrownJewels(rank, kW / 2, 108, 42), Paint::Solid(Rgb(255, 255, 255)));
  } else {
    b.Fill(PlaceSuit(suit, {kW / 2, 89.5f}, PipHeight(suit, rank == 1 ? 44 : 34)), Paint::Solid(ink));
  }
  return b.Build();
}

PictureRef MakeDarkFace(int k) {
  const int rank = k % 13 + 1;
  const Suit suit = SuitOfIndex(k);
  const Color ink = IsRedSuit(suit) ? kNeonPink : kNeonCyan;
  PictureBuilder b(FaceName(3, k), kW, kH);
  AddFaceBlank(b, 3);
  static const Shape innerLine = RoundRect(3.5f, 3.5f, kW - 7, kH - 7, kCornerRadius - 3);
  b.Stroke(innerLine, Paint::Solid(WithAlpha(ink, 0.22f)), 0.5f);

  IndexStyle index;
  index.rank = {21, 17, true, true};
  index.baseline = 23;
  index.suitCentre = 34.5f;
  AddRank(b, rank, index.column, index.baseline, index.rank, ink);
  AddRank(b, rank, kW - index.column, kH - 10.5f, index.rank, ink);

  Shape lit = PlaceSuit(suit, {index.column, index.suitCentre}, PipHeight(suit, index.suitHeight));
  if (rank == 1) {
    Append(lit, PlaceSuit(suit, {kW / 2, kH / 2}, PipHeight(suit, 40)));
  } else if (rank <= 10) {
    Append(lit, PipShape(suit, rank, PipGrid{}, PipHeight(suit, 14)));
  } else {
    Shape crown = CrownShape(rank, kW / 2, 46, 30);
    b.Fill(crown, Paint::Solid(WithAlpha(ink, 0.45f)), 3);
    b.Stroke(crown, Paint::Solid(ink), 1.1f);
    RankStyle letter{40, 40, true, false};
    AddRank(b, rank, kW / 2, 90, letter, ink);
    Append(lit, PlaceSuit(suit, {kW / 2, 104}, PipHeight(suit, 10)));
  }
  AddNeonFill(b, lit, ink, rank == 1 ? 5 : 3);
  return b.Build();
}

PictureRef MakeMinimalFace(int k) {
  const int rank = k % 13 + 1;
  const Suit suit = SuitOfIndex(k);
  const Color ink = IsRedSuit(suit) ? kFlatRed : kFlatBlack;
  PictureBuilder b(FaceName(4, k), kW, kH);
  AddFaceBlank(b, 4);

  RankStyle corner{30, 27, false, true};
  AddRankLeft(b, rank, 8, 31, corner, ink);
  // The small suit under the rank, its left edge in line with the rank's.
  b.Fill(PlaceSuit(suit, {8 + SuitAspect(suit) * 6.5f, 43}, PipHeight(suit, 13)), Paint::Solid(ink));

  const Vec2 centre{kW / 2, 80};
  b.Fill(PlaceSuit(suit, centre, PipHeight(suit, rank == 1 ? 58 : 48)), Paint::Solid(ink));
  if (rank >= 11) {
    // The letter knocked out of the symbol's broadest part.
    const float size = suit == Suit::Club ? 19 : 24;
    RankStyle letter{size, size, true, false};
    static constexpr std::array<float, 4> baselineBelowCentre{-4, 8.5f, 8.5f, 3.5f};
    float y = centre.y + baselineBelowCentre[static_cast<int>(suit)];
    AddRank(b, rank, kW / 2, y, letter, kFlatPaper);
  }
  return b.Build();
}

PictureRef MakeCoverFor(int set) {
  const FaceLook look = LookOf(set);
  PictureBuilder b("cover" + std::to_string(set), kW, kH);
  // The blank hides the middle of the face; a light veil over all of it,
  // corner included, tells a covered card from a free one.
  b.Fill(OutlineOutsideCorner(look.corner), look.background);
  b.Fill(CardOutline(), Paint::Solid(Rgb(0, 0, 0, set == 3 ? 48 : 30)));
  AddCardEdge(b, look.edge);
  return b.Build();
}

}  // namespace velmora::cardart
