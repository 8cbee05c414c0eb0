#pragma once
// Damage: the screen rectangles that differ between the last frame shown
// and the next. A host repaints and presents only those; a headless run
// tracks them the same way without painting. Items are matched between the
// two frames' draw lists in order; the bounds of every item that appears,
// goes or changes are damaged, so each pixel outside the damage is drawn by
// the same items in the same order in both frames.

#include <cstdint>
#include <vector>

#include "platform/Draw.h"

namespace velmora {

// Whole screen pixels, origin top-left, y down.
struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  int64_t Area() const { return Empty() ? 0 : int64_t{w} * h; }
  bool Intersects(const PixelRect& o) const;
  PixelRect Union(const PixelRect& o) const;
  PixelRect Intersection(const PixelRect& o) const;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Every pixel a renderer may touch drawing the item on a screen `screenHeight`
// pixels tall. Text is bounded without measuring it (no font is needed, so a
// headless run gets the window's bounds): a line is at most 1.25 em a
// character wide and 1.25 em tall, and a wrapped text may break at any space.
PixelRect ItemBounds(const DrawItem& item, int screenHeight);

struct Damage {
  // The whole screen: the size changed, the pixels were lost, or most of it changed.
  bool full = false;
  // Disjoint and inside the screen; the whole screen when full, none when nothing changed.
  std::vector<PixelRect> rects;
  // HiddenItems of the list this damage was tracked from, so that painting
  // it need not work them out again; empty when not tracked.
  std::vector<bool> hidden;
  // ItemBounds of each shown item of that list (empty for a hidden one),
  // for the same reason; empty when not tracked.
  std::vector<PixelRect> bounds;
  int64_t Area() const;
  bool None() const { return rects.empty(); }
};

// Clips the rectangles to the width x height screen and merges them into a
// few disjoint ones (see DamageTracker's limits); the whole screen when that
// is most of it.
void MergeDamage(Damage& damage, int width, int height);

class DamageTracker {
 public:
  // At most this many rectangles: more are merged into their neighbours.
  static constexpr size_t kMaxRects = 8;
  // More separate rectangles than this repaint the whole screen.
  static constexpr size_t kMaxScattered = 32;
  // A frame whose damage covers this share of the screen repaints it all.
  static constexpr double kFullShare = 0.6;

  // Compares the list, on a width x height screen, with the one given last
  // (the frame on screen) and keeps it as the frame on screen.
  const Damage& Update(const DrawList& items, int width, int height);
  // Collects the tree's draw list and updates with it.
  const Damage& Update(const Node& root, int width, int height);
  // The next Update damages the whole screen.
  void Invalidate() { valid_ = false; }
  const Damage& Last() const { return damage_; }

 private:
  struct Shown {
    uint64_t hash = 0;
    DrawItem item;
    PixelRect bounds;
  };

  void Match(const std::vector<Shown>& before, const std::vector<Shown>& after);

  std::vector<Shown> shown_;
  std::vector<Shown> next_;
  std::vector<bool> keptBefore_, keptAfter_;
  std::vector<uint16_t> table_;
  DrawList scratch_;
  int width_ = 0;
  int height_ = 0;
  bool valid_ = false;
  Damage damage_;
};

}  // namespace velmora
