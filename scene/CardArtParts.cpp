#include "scene/CardArtParts.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/Lock.h"

namespace velmora::cardart {

namespace {

// Where a glyph's ink sits in its line, in em, measured from DejaVu Sans:
// the ink's width and its centre's offset from the centre of the line.
struct Ink {
  float width;
  float offset;
};

// Ranks 1..13, bold and regular.
constexpr std::array<Ink, 13> kBoldInk{{{0.76f, -0.005f},
                                        {0.52f, -0.01f},
                                        {0.55f, -0.015f},
                                        {0.60f, -0.01f},
                                        {0.55f, -0.005f},
                                        {0.57f, -0.005f},
                                        {0.55f, -0.015f},
                                        {0.57f, -0.005f},
                                        {0.57f, -0.015f},
                                        {1.23f, 0.025f},
                                        {0.33f, -0.05f},
                                        {0.74f, -0.005f},
                                        {0.70f, 0.035f}}};
constexpr std::array<Ink, 13> kRegularInk{{{0.66f, 0.0f},
                                           {0.46f, -0.02f},
                                           {0.48f, -0.01f},
                                           {0.52f, -0.01f},
                                           {0.47f, -0.015f},
                                           {0.50f, 0.0f},
                                           {0.46f, -0.01f},
                                           {0.49f, -0.005f},
                                           {0.50f, -0.01f},
                                           {1.09f, 0.015f},
                                           {0.24f, -0.05f},
                                           {0.67f, -0.01f},
                                           {0.56f, 0.04f}}};

// The ten set tight: where the "1" and the "0" go (centres of their lines,
// from the ink centre of the pair) and the pair's ink width, in em.
struct TightTen {
  float one;
  float zero;
  float width;
};
constexpr TightTen kBoldTen{-0.33f, 0.28f, 1.14f};
constexpr TightTen kRegularTen{-0.28f, 0.25f, 0.98f};

const Ink& InkOf(int rank, bool bold) {
  int i = std::clamp(rank, 1, 13) - 1;
  return bold ? kBoldInk[i] : kRegularInk[i];
}

float SizeOf(int rank, const RankStyle& style) { return rank == 10 ? style.tenSize : style.size; }

}  // namespace

const Shape& CardOutline() {
  static const Shape outline = RoundRect(0, 0, kW, kH, kCornerRadius);
  return outline;
}

void AddCardEdge(PictureBuilder& b, Color line) {
  // 1.5 units is under a pixel on a 640-pixel screen, where the line still
  // reads as a crisp darker rim, and about three at 2400.
  constexpr float kEdgeWidth = 1.5f;
  b.Fill(CardEdgeRing(kEdgeWidth), Paint::Solid(line));
}

Shape OutlineOutsideCorner(Vec2 corner) {
  // The outline's points outside the corner, then the notch around it. The
  // outline starts on its top edge, so the notch closes the contour there.
  Contour notched;
  for (Vec2 p : CardOutline().front())
    if (p.x > corner.x + 1e-3f || p.y > corner.y + 1e-3f) notched.push_back(p);
  notched.push_back({0, corner.y});
  notched.push_back({corner.x, corner.y});
  if (corner.x < kW - kCornerRadius) notched.push_back({corner.x, 0});
  return {notched};
}

Shape CardEdgeRing(float thickness) {
  static Mutex mutex;
  static std::map<float, Shape> rings;
  LockGuard<Mutex> lock(mutex);
  auto it = rings.find(thickness);
  if (it == rings.end())
    it = rings.emplace(thickness, RoundRectRing(0, 0, kW, kH, kCornerRadius, thickness)).first;
  return it->second;
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

std::string RankText(int rank) {
  static const std::array<const char*, 13> names{"A", "2", "3",  "4", "5", "6", "7",
                                                 "8", "9", "10", "J", "Q", "K"};
  return names[std::clamp(rank, 1, 13) - 1];
}

float RankInkWidth(int rank, const RankStyle& style) {
  if (rank == 10 && style.tightTen) return (style.bold ? kBoldTen : kRegularTen).width;
  return InkOf(rank, style.bold).width;
}

void AddRank(PictureBuilder& b, int rank, float x, float y, const RankStyle& style, Color color) {
  float size = SizeOf(rank, style);
  if (rank == 10 && style.tightTen) {
    const TightTen& t = style.bold ? kBoldTen : kRegularTen;
    b.Text("1", {x + t.one * size, y}, size, color, style.bold);
    b.Text("0", {x + t.zero * size, y}, size, color, style.bold);
    return;
  }
  b.Text(RankText(rank), {x - InkOf(rank, style.bold).offset * size, y}, size, color, style.bold);
}

void AddRankLeft(PictureBuilder& b, int rank, float x, float y, const RankStyle& style, Color color) {
  AddRank(b, rank, x + RankInkWidth(rank, style) * SizeOf(rank, style) / 2, y, style, color);
}

std::string FaceName(int set, int k) { return "face" + std::to_string(set) + "/" + std::to_string(k); }

}  // namespace velmora::cardart
