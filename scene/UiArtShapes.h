#pragma once
// Geometry and colour helpers shared by the screen art (backgrounds, icons,
// widgets, logo, flash, how-to pages). Everything here builds outlines for
// PictureBuilder; nothing draws on its own except the Draw* helpers, which
// append ops to a builder.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Picture.h"

namespace velmora::uiart {

// A set of outlines filled together under the non-zero rule.
using Shape = std::vector<Contour>;

// The screen art's palette: felt greens and teals, warm golds, cream ink.
namespace palette {
inline constexpr Color kCream = Rgb(255, 246, 224);
inline constexpr Color kGoldLight = Rgb(255, 232, 160);
inline constexpr Color kGold = Rgb(234, 192, 98);
inline constexpr Color kGoldDeep = Rgb(190, 134, 48);
inline constexpr Color kGoldDark = Rgb(132, 86, 24);
inline constexpr Color kTealLight = Rgb(52, 112, 98);
inline constexpr Color kTeal = Rgb(30, 74, 66);
inline constexpr Color kTealDark = Rgb(14, 42, 38);
inline constexpr Color kCardWhite = Rgb(255, 253, 247);
inline constexpr Color kCardEdge = Rgb(206, 198, 180);
inline constexpr Color kInkRed = Rgb(200, 46, 58);
inline constexpr Color kInkBlack = Rgb(30, 34, 40);
}  // namespace palette

// The colour with its alpha multiplied by a.
Color Fade(Color c, float a);
// Straight mix of two colours, t = 0 gives a.
Color Mix(Color a, Color b, float t);

// Small deterministic generator, so the art is the same on every run.
class ArtRandom {
 public:
  explicit ArtRandom(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  // Uniform in [0, 1).
  float Next();
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  uint32_t state_;
};

// Twice the area enclosed, positive for the winding AddEllipse produces.
float SignedArea(const Contour& c);
Contour Reversed(Contour c);
// Winds every contour as a filled area; overlapping parts then unite.
Shape Solid(Shape s);
// Winds a contour against filled areas, so it cuts a hole in them.
Contour AsHole(Contour c);
void Append(Shape& to, const Shape& from);
// Moves by offset after scaling about the origin.
Shape Placed(const Shape& s, Vec2 offset, float scale);
// Turns about pivot by angle (radians, clockwise on screen).
Shape Rotated(const Shape& s, Vec2 pivot, float angle);

Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundRect(float x, float y, float w, float h, float r);
// A ring of the given width whose outer edge is radius r.
Shape Ring(float cx, float cy, float r, float width);
// A border band just inside the rounded rectangle.
Shape RoundRectFrame(float x, float y, float w, float h, float r, float width);
// A segment with round ends.
Contour Capsule(Vec2 a, Vec2 b, float width);
// An open polyline with round ends and joins (one capsule per segment).
Shape Polyline(const std::vector<Vec2>& points, float width);
// Points along a cubic curve, both ends included.
std::vector<Vec2> CubicPoints(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, int segments);
// An arc of a circle drawn as a band; angles in radians, clockwise on screen
// as they grow. Round caps add a dot at each end.
Shape ArcBand(Vec2 centre, float r, float width, float a0, float a1, bool roundCaps);
// The point of a circle at an angle, and the arc's forward direction there.
Vec2 OnCircle(Vec2 centre, float r, float a);
Vec2 ArcTangent(float a);
// A triangle whose tip is at tip, pointing along dir (normalised inside).
Contour ArrowHead(Vec2 tip, Vec2 dir, float length, float halfWidth);
// A star with the given number of points, the first pointing up.
Contour Star(float cx, float cy, float rOuter, float rInner, int points = 5);
// The polygon moved inwards by d along its edges (mitred corners).
Contour Inset(const Contour& polygon, float d);
// A plus sign as one outline.
Contour Cross(float cx, float cy, float arm, float thickness);
// A four-pointed sparkle with concave sides.
Contour Sparkle(float cx, float cy, float r);

// Card suits fitted in a square of side `size` centred on (cx, cy).
enum class Suit { Hearts, Diamonds, Clubs, Spades };
Shape SuitShape(Suit suit, float cx, float cy, float size);
bool IsRed(Suit suit);

// Fills a soft shadow of the shape, shifted by offset.
void DrawShadow(PictureBuilder& b, const Shape& s, Vec2 offset, float blur, float alpha);

// A simplified playing card for the teaching pictures and the logo.
struct MiniCard {
  float x = 0, y = 0, w = 90, h = 126;
  std::string rank;  // "A", "2" .. "10", "J", "Q", "K"
  Suit suit = Suit::Spades;
  bool faceDown = false;
  float dim = 0;          // 0..1, darkens the card (a covered card)
  bool highlight = false; // a gold glow ring (a free card)
  float alpha = 1;        // a ghost card (one leaving the table)
};
void DrawMiniCard(PictureBuilder& b, const MiniCard& card);

// The widget looks, drawn at any place and size (the how-to pages show them
// small): a round glossy button of outer radius r, and a count badge.
void DrawRoundButtonBase(PictureBuilder& b, float cx, float cy, float r);
void DrawBadgeDisc(PictureBuilder& b, float cx, float cy, float r);

}  // namespace velmora::uiart
