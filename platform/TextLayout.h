#pragma once
// Text items laid out in lines: breaking at newlines, and at spaces when the
// item wraps, then each line placed in the item's rectangle by its alignment.
// Any host that draws text lines from a GlyphSource shares this.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Draw.h"
#include "platform/Glyphs.h"

namespace velmora {

// Largest text size a host draws; bigger text is drawn at this size.
inline constexpr int kMaxFontPx = 2048;

// The whole pixel size an item's text is drawn at, 0 when too small to draw.
int TextPixelSize(const DrawItem& item);

class TextLayout {
 public:
  explicit TextLayout(GlyphSource* glyphs) : glyphs_(glyphs) {}

  // The item's lines at text size px (see TextPixelSize). Greedy breaking at
  // spaces when it wraps; a word wider than the rectangle keeps a line of its
  // own. Cached; the reference holds until the next call.
  const std::vector<std::string>& Lines(const DrawItem& item, int px);

  // Forgets the cached breakings and widths.
  void Clear();

 private:
  struct Key {
    std::string text;
    int px = 0;
    bool bold = false;
    int maxWidth = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };

  int LineWidth(const std::string& line, int px, bool bold);
  void WrapParagraph(const std::string& paragraph, int px, bool bold, int maxWidth, std::vector<std::string>& out);

  GlyphSource* glyphs_;
  std::unordered_map<Key, std::vector<std::string>, KeyHash> layouts_;
  std::unordered_map<Key, int, KeyHash> widths_;
};

// Where each line of an item goes, from the lines' pixel sizes (an empty
// line is 0 x 0): the centre of each line in world pixels (y up), turned
// with the item. A line of no size gets no place worth drawing.
struct LineSize {
  int width = 0;
  int height = 0;
};
std::vector<Vec2> PlaceLines(const DrawItem& item, const std::vector<LineSize>& lines);

}  // namespace velmora
