#pragma once
// The drawing walk: the shown images and texts of a tree, in drawing order,
// as a flat list that any renderer can paint. Hosts compare the list with the
// previous frame's and skip painting when nothing changed.

#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Picture.h"
#include "platform/Ui.h"

namespace velmora {

class Node;

// Assigns value only where it differs: a list filled again each frame then
// reallocates no texts and touches no pictures' shared counts while it
// stays alike.
template <class T>
void Keep(T& field, const T& value) {
  if (!(field == value)) field = value;
}

struct DrawItem {
  enum class Kind { Picture, Text };
  Kind kind = Kind::Picture;
  PictureRef picture;
  std::string text;
  float fontPx = 0;  // text size in pixels
  bool bold = false;
  TextAlign align = TextAlign::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = false;
  float lineSpacing = 1.2f;
  Vec2 center;  // world pixels, y up
  Vec2 size;    // pixels
  float rotation = 0;  // degrees, counter-clockwise
  Color color;
  std::string silhouette;  // see Image::silhouette
  friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

using DrawList = std::vector<DrawItem>;

void CollectDrawList(const Node& root, DrawList& out);

// For each item, whether a later opaque item of the same silhouette covers it
// exactly (same centre, size and turn, to a tenth of a pixel).
std::vector<bool> HiddenBySilhouette(const DrawList& items);

// For each item, whether it is hidden: under a later opaque picture that
// covers the whole width x height screen, or by HiddenBySilhouette.
std::vector<bool> HiddenItems(const DrawList& items, int width, int height);

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Paints the list over a cleared screen of the given pixel size.
  virtual void Render(const DrawList& items, int width, int height, Color clear) = 0;
};

}  // namespace velmora
