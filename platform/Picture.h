#pragma once
// A picture is a vector drawing in its own units (origin top-left, y down,
// like an image file), kept as a display list. The renderer rasterizes it at
// the pixel size it is shown at, so the same picture is crisp on a phone and a
// HiDPI desktop. Pictures are immutable once built and shared by pointer.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/Geometry.h"

namespace velmora {

// One closed outline; points in picture units, y down.
using Contour = std::vector<Vec2>;

// Builds outlines from lines and curves; curves are flattened finely enough
// for any size a picture is drawn at.
class PathBuilder {
 public:
  PathBuilder& MoveTo(float x, float y);
  PathBuilder& LineTo(float x, float y);
  PathBuilder& QuadTo(float cx, float cy, float x, float y);
  PathBuilder& CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
  PathBuilder& Close();
  PathBuilder& AddRect(float x, float y, float w, float h);
  PathBuilder& AddRoundRect(float x, float y, float w, float h, float radius);
  PathBuilder& AddEllipse(float cx, float cy, float rx, float ry);
  PathBuilder& AddPolygon(const std::vector<Vec2>& points);
  std::vector<Contour> Build() const;

 private:
  std::vector<Contour> contours_;
  bool open_ = false;
};

// How an area is coloured.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color c0;          // solid colour, or gradient start
  Color c1;          // gradient end
  Vec2 p0;           // linear: start point; radial: centre
  Vec2 p1;           // linear: end point
  float radius = 0;  // radial: radius at which c1 is reached

  static Paint Solid(Color c) { return {Kind::Solid, c, c, {}, {}, 0}; }
  static Paint Linear(Color a, Vec2 from, Color b, Vec2 to) { return {Kind::Linear, a, b, from, to, 0}; }
  static Paint Radial(Color inner, Vec2 centre, Color outer, float r) {
    return {Kind::Radial, inner, outer, centre, {}, r};
  }
};

// Fill the outlines (non-zero winding). A blur radius (picture units) softens
// the edge, for shadows and glows.
struct FillOp {
  std::vector<Contour> contours;
  Paint paint;
  float blur = 0;
};

// Stroke the outlines with round joins; width in picture units.
struct StrokeOp {
  std::vector<Contour> contours;
  Paint paint;
  float width = 1;
};

enum class TextAlign { Left, Center, Right };

// A line of text; pos is the left/centre/right end of the baseline.
struct TextOp {
  std::string text;  // UTF-8
  Vec2 pos;
  float size = 12;  // em size in picture units
  Color color;
  bool bold = false;
  TextAlign align = TextAlign::Center;
};

using DrawOp = std::variant<FillOp, StrokeOp, TextOp>;

struct Picture {
  std::string name;  // stable id such as "face2/17", used in dumps and caches
  float width = 0;   // natural size in picture units (an image's size in pixels)
  float height = 0;
  std::vector<DrawOp> ops;
  // A soft picture (a blurred background, a gradient) may be rasterized at
  // this fraction of the size it is shown at and stretched smoothly: it looks
  // the same and costs a fraction of the time.
  float rasterScale = 1;
  // Every pixel is opaque: drawn over the whole screen, it hides all before it.
  bool opaque = false;
};

using PictureRef = std::shared_ptr<const Picture>;

// Convenience for scene code that draws pictures.
class PictureBuilder {
 public:
  PictureBuilder(std::string name, float width, float height);
  PictureBuilder& Fill(std::vector<Contour> contours, Paint paint, float blur = 0);
  PictureBuilder& Stroke(std::vector<Contour> contours, Paint paint, float width);
  PictureBuilder& Text(std::string text, Vec2 pos, float size, Color color, bool bold = false,
                       TextAlign align = TextAlign::Center);
  PictureBuilder& RasterScale(float scale);
  PictureBuilder& Opaque();
  // Hands the picture over without copying its operations: build once.
  PictureRef Build();

 private:
  Picture picture_;
};

}  // namespace velmora
