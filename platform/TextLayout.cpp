/*
 * Turns an item's text into lines and finds the centre of each line in the world. The size from
 * TextPixelSize goes into Lines, and the pixel sizes of the resulting lines go into PlaceLines.
 * Lines and the measuring behind it share one key type and keep results in two caches, while
 * PlaceLines keeps no state.
 */
#include "platform/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {

namespace {

// Cached line breakings and measured widths; each cache restarts when full.
constexpr size_t kMaxLayouts = 1024;
constexpr size_t kMaxWidths = 8192;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Empty pieces are kept, so blank lines survive: "a\n\nb" gives "a", "", "b", and an empty text
// gives one empty line.
std::vector<std::string> SplitParagraphs(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) return out;
    start = nl + 1;
  }
}

// Runs of spaces yield no empty words, so a wrapped paragraph loses its extra spaces.
std::vector<std::string> SplitWords(const std::string& paragraph) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < paragraph.size()) {
    const size_t sp = paragraph.find(' ', start);
    const size_t end = sp == std::string::npos ? paragraph.size() : sp;
    if (end > start) words.push_back(paragraph.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// fmod keeps the sign of its input, hence the abs. The second test catches angles just short of a
// full turn, such as 359.995.
bool Unrotated(float degrees) {
  const float r = std::abs(std::fmod(degrees, 360.0f));
  return r < 0.01f || r > 359.99f;
}

// v turned counter-clockwise by degrees (y up).
Vec2 Turn(Vec2 v, float degrees) {
  if (Unrotated(degrees)) return v;
  const float r = degrees * kDegToRad, cs = std::cos(r), sn = std::sin(r);
  return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

}  // namespace

int TextPixelSize(const DrawItem& item) {
  // Written as a negated test so that a NaN size gives 0 too.
  if (!(item.fontPx > 0)) return 0;
  // The cap comes before the rounding, so a huge size still fits an int. A size of 0.4 rounds to
  // 0, which also means nothing to draw.
  return static_cast<int>(std::lround(std::min(item.fontPx, static_cast<float>(kMaxFontPx))));
}

size_t TextLayout::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>{}(k.text);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<size_t>(k.px));
  mix(static_cast<size_t>(k.bold));
  mix(static_cast<size_t>(k.maxWidth));
  return h;
}

// Also ends the life of any reference Lines has handed out.
void TextLayout::Clear() {
  layouts_.clear();
  widths_.clear();
}

int TextLayout::LineWidth(const std::string& line, int px, bool bold) {
  // A width doesn't depend on wrapping, so maxWidth stays 0 in these keys.
  const Key key{line, px, bold, 0};
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  if (widths_.size() >= kMaxWidths) widths_.clear();
  // Without a glyph source every width is 0, so every candidate fits and a wrapped paragraph stays
  // on one line.
  const int w = glyphs_ ? glyphs_->Render(line, static_cast<float>(px), bold).width : 0;
  widths_.emplace(key, w);
  return w;
}

void TextLayout::WrapParagraph(const std::string& paragraph, int px, bool bold, int maxWidth,
                               std::vector<std::string>& out) {
  std::string line;
  for (std::string& word : SplitWords(paragraph)) {
    if (line.empty()) {
      line = std::move(word);
      continue;
    }
    std::string candidate = line + ' ' + word;
    // The whole candidate is measured, not the sum of its words. With maxWidth 100, "aa bb" at 80
    // is kept; if adding "cc" makes 120, "aa bb" is pushed and "cc" starts the next line
    // unmeasured.
    if (LineWidth(candidate, px, bold) <= maxWidth) {
      line = std::move(candidate);
    } else {
      out.push_back(std::move(line));
      line = std::move(word);
    }
  }
  // Runs even when the paragraph had no words, so a blank paragraph still takes up a line.
  out.push_back(std::move(line));
}

const std::vector<std::string>& TextLayout::Lines(const DrawItem& it, int px) {
  // 0 stands for no wrapping, so a wrapping item gets at least 1. The small addition keeps a width
  // of 99.995 at 100 instead of dropping it to 99.
  const int maxWidth = it.wrap ? std::max(1, static_cast<int>(std::floor(it.size.x + 0.01f))) : 0;
  Key key{it.text, px, it.bold, maxWidth};
  if (auto found = layouts_.find(key); found != layouts_.end()) return found->second;
  if (layouts_.size() >= kMaxLayouts) layouts_.clear();
  std::vector<std::string> lines;
  for (const std::string& paragraph : SplitParagraphs(it.text)) {
    if (maxWidth > 0)
      WrapParagraph(paragraph, px, it.bold, maxWidth, lines);
    else
      lines.push_back(paragraph);
  }
  // Growth of an unordered_map doesn't move its values, so the reference stays good until the
  // cache is cleared.
  return layouts_.emplace(std::move(key), std::move(lines)).first->second;
}

std::vector<Vec2> PlaceLines(const DrawItem& it, const std::vector<LineSize>& lines) {
  std::vector<Vec2> centres(lines.size(), it.center);
  int lineHeight = 0;
  for (const LineSize& l : lines) lineHeight = std::max(lineHeight, l.height);
  // With no line of any height there is nothing to align, and every centre stays at the
  // rectangle's.
  if (lineHeight == 0 || lines.empty()) return centres;
  const float advance = it.lineSpacing * it.fontPx;
  const float block = static_cast<float>(lineHeight) + advance * static_cast<float>(lines.size() - 1);
  float top = 0;  // from the rectangle's top edge, downwards
  if (it.valign == VAlign::Middle) top = (it.size.y - block) / 2;
  if (it.valign == VAlign::Bottom) top = it.size.y - block;
  for (size_t i = 0; i < lines.size(); ++i) {
    const float w = static_cast<float>(lines[i].width), h = static_cast<float>(lines[i].height);
    float left = 0;
    if (it.align == TextAlign::Center) left = (it.size.x - w) / 2;
    if (it.align == TextAlign::Right) left = it.size.x - w;
    // For a left-aligned line of 50 x 20 at lineTop 16 in a 200 x 100 rectangle, the offset below
    // is (25 - 100, 50 - 26) = (-75, 24).
    const float lineTop = top + advance * static_cast<float>(i);
    // The line's centre relative to the rectangle's centre, y up.
    const Vec2 offset{left + w / 2 - it.size.x / 2, it.size.y / 2 - (lineTop + h / 2)};
    centres[i] = it.center + Turn(offset, it.rotation);
  }
  return centres;
}

}  // namespace velmora
