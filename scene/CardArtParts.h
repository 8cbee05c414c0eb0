#pragma once
// Pieces shared by the card art's sources: the card's outline, colours, rank
// text placed by its ink, and the makers of each face set, the court cards
// and the backs.

#include <string>

#include "layout/Metrics.h"
#include "platform/Picture.h"
#include "scene/CardArtGeometry.h"
#include "scene/Suits.h"

namespace velmora::cardart {

inline constexpr float kW = metrics::kCardWidth;
inline constexpr float kH = metrics::kCardHeight;
inline constexpr float kCornerRadius = 7;

// The card's rounded outline at its natural size, made once.
const Shape& CardOutline();

// The band just inside the card's edge, `thickness` wide, made once per
// thickness asked for (callers use a handful of constants).
Shape CardEdgeRing(float thickness);

// The edge line every face and back draws over its rim: crisp, and strong
// enough to keep overlapping cards apart on the smallest screen.
void AddCardEdge(PictureBuilder& b, Color line);

// The card's outline with the rectangle from its top-left corner to `corner`
// cut out.
Shape OutlineOutsideCorner(Vec2 corner);

// a and b mixed: t = 0 gives a, 1 gives b.
Color Mix(Color a, Color b, float t);
Color WithAlpha(Color c, float alpha);

// "A", "2" .. "10", "J", "Q", "K" for ranks 1..13.
std::string RankText(int rank);

// How a rank is written.
struct RankStyle {
  float size = 20;     // em size of every rank but the ten
  float tenSize = 20;  // em size of the ten, usually a little smaller
  bool bold = true;
  bool tightTen = true;  // the ten's two digits set closer than the font does
};

// Ink width of the rank's text in em, for the typeface the renderer draws
// with (DejaVu Sans); the ten as tightTen sets it.
float RankInkWidth(int rank, const RankStyle& style);

// Writes the rank with its ink centred on x and its baseline at y.
void AddRank(PictureBuilder& b, int rank, float x, float y, const RankStyle& style, Color color);

// Same, the ink's left edge at x.
void AddRankLeft(PictureBuilder& b, int rank, float x, float y, const RankStyle& style, Color color);

// The face of card k in each set.
PictureRef MakeClassicFace(int k);
PictureRef MakeFourColourFace(int k);
PictureRef MakeLargeIndexFace(int k);
PictureRef MakeDarkFace(int k);
PictureRef MakeMinimalFace(int k);

// "cover<set>": laid over a face of the set while the card is covered, it
// leaves only the corner that names the card, and dims it a little.
PictureRef MakeCoverFor(int set);

// "face<set>/<k>".
std::string FaceName(int set, int k);

// The classic court figure of a jack, queen or king (rank 11..13) in the
// frame x, y, w, h: a double-ended bust, the upper half turned half a turn
// about the frame's centre to make the lower one.
void AddCourtFigure(PictureBuilder& b, int rank, Suit suit, float x, float y, float w, float h,
                    Color suitColor);

// A crown emblem for a court rank (a king's crown with a cross, a queen's
// tiara, a jack's low coronet), `width` wide, the middle of its bottom edge at
// (cx, baseY); the king's stands about 1.1 widths tall, the jack's 0.7.
Shape CrownShape(int rank, float cx, float baseY, float width);

// The jewels set in that crown, to fill in a second colour.
Shape CrownJewels(int rank, float cx, float baseY, float width);

// The card backs.
PictureRef MakeLatticeBack();
PictureRef MakeRosetteBack();
PictureRef MakeWeaveBack();

}  // namespace velmora::cardart
