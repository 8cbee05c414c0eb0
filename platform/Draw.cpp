/*
 * Turns a node tree into a flat list of pictures and texts, bottom first, and works out which of
 * them cannot be seen. The walk goes depth first and adds a node's own components before its
 * children, so a child paints over its parent. The hiding tests read that same order backwards,
 * from the topmost item down. The caller passes the same list again each frame, so its items and
 * their strings are reused instead of built anew.
 */
#include "platform/Draw.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Node.h"

namespace velmora {

namespace {

// Fills the list from index `count` on, reusing the items a previous walk left there.
class Walker {
 public:
  explicit Walker(DrawList& out) : out_(out) {}
  size_t Count() const { return count_; }

  void Walk(const Node& n, const Affine& parentWorld, Vec2 parentSize) {
    // An inactive or destroyed node takes its whole subtree out of the list.
    if (!n.ActiveSelf() || n.IsDestroyed()) return;
    const Affine world = n.Parent() ? parentWorld * n.LocalTransformIn(parentSize) : n.LocalToWorld();
    const Vec2 size = n.SizeIn(parentSize);
    if (!n.Components().empty()) Add(n, world, size);
    n.ForEachChild([&](const Node& child) { Walk(child, world, size); });
  }

 private:
  // A reused item still holds an earlier frame's values, so Add must write every field, even those
  // its kind does not use; otherwise equal items would compare as different. The reference is good
  // only until the next call, which may grow the list.
  DrawItem& Next() {
    if (count_ == out_.size()) out_.emplace_back();
    return out_[count_++];
  }

  void Add(const Node& n, const Affine& world, Vec2 size) {
    // The rectangle around the node's pivot: with size 100 x 40 and pivot (0, 0) its middle is
    // (50, 20), with pivot (0.5, 0.5) it is (0, 0).
    const Rect r{-n.pivot.x * size.x, -n.pivot.y * size.y, size.x, size.y};
    const Vec2 center = world.Apply({r.x + r.w / 2, r.y + r.h / 2});
    const Vec2 px{size.x * world.ScaleX(), size.y * world.ScaleY()};
    for (const auto& c : n.Components()) {
      const Component::Drawn drawn = c->DrawnAs();
      if (drawn == Component::Drawn::Nothing || !c->IsActiveAndEnabled()) continue;
      if (drawn == Component::Drawn::Picture) {
        const auto& img = static_cast<const Image&>(*c);
        if (!img.picture || img.color.a <= 0.003f || px.x < 0.5f || px.y < 0.5f) continue;
        DrawItem& it = Next();
        it.kind = DrawItem::Kind::Picture;
        Keep(it.picture, img.picture);
        if (!it.text.empty()) it.text.clear();
        it.fontPx = 0;
        it.bold = false;
        it.align = TextAlign::Center;
        it.valign = VAlign::Middle;
        it.wrap = false;
        it.lineSpacing = 1.2f;
        it.center = center;
        it.size = px;
        it.rotation = world.RotationDegrees();
        it.color = img.color;
        Keep(it.silhouette, img.silhouette);
      } else {
        const auto& txt = static_cast<const Text&>(*c);
        if (txt.text.empty() || txt.color.a <= 0.003f) continue;
        DrawItem& it = Next();
        it.kind = DrawItem::Kind::Text;
        if (it.picture) it.picture.reset();
        Keep(it.text, txt.text);
        it.fontPx = txt.fontSize * world.ScaleY();
        it.bold = txt.bold;
        it.align = txt.align;
        it.valign = txt.valign;
        it.wrap = txt.wrap;
        it.lineSpacing = txt.lineSpacing;
        it.center = center;
        it.size = px;
        it.rotation = world.RotationDegrees();
        it.color = txt.color;
        if (!it.silhouette.empty()) it.silhouette.clear();
      }
    }
  }

  DrawList& out_;
  size_t count_ = 0;
};

}  // namespace

namespace {

// Where an opaque item of a silhouette lies, to a tenth of a pixel.
struct Place {
  // Points into the item's own string, so a Place must not outlive the list or a change to it.
  std::string_view silhouette;
  long q[5];
  friend bool operator==(const Place&, const Place&) = default;
};

Place PlaceOf(const DrawItem& it) {
  // Rounds to whole tenths: 12.31 and 12.34 both give 123, while 12.36 gives 124.
  auto q = [](float v) { return std::lround(v * 10); };
  return {it.silhouette, {q(it.center.x), q(it.center.y), q(it.size.x), q(it.size.y), q(it.rotation)}};
}

}  // namespace

std::vector<bool> HiddenBySilhouette(const DrawList& items) {
  std::vector<bool> hidden(items.size(), false);
  // Walk from the top down, remembering the places an opaque item covers:
  // in an open-addressed table of the list's size, so that no item costs an
  // allocation or a hash of its silhouette's name.
  size_t slots = 16;
  while (slots < 2 * items.size()) slots *= 2;
  std::vector<Place> places;
  places.reserve(items.size());
  // At least twice as many slots as items, so a probe always ends at a free one; 10 items get 32.
  // The count is a power of two because the mask below stands in for a remainder.
  std::vector<uint32_t> table(slots, 0);  // index in places + 1; 0: free
  for (size_t i = items.size(); i-- > 0;) {
    const DrawItem& it = items[i];
    if (it.kind != DrawItem::Kind::Picture || it.silhouette.empty()) continue;
    const Place k = PlaceOf(it);
    uint64_t h = 0;
    // The silhouette is left out of the hash; items that differ only in it share a starting slot
    // and are told apart by the full comparison.
    for (long v : k.q) h = (h ^ uint64_t(v)) * 0x9e3779b97f4a7c15ull;
    size_t at = size_t(h >> 32) & (slots - 1);
    while (table[at] != 0 && !(places[table[at] - 1] == k)) at = (at + 1) & (slots - 1);
    // A translucent item can be hidden by a place already recorded, but it never records one,
    // since what lies under it still shows through.
    if (table[at] != 0) {
      hidden[i] = true;
    } else if (it.color.a >= 1) {
      places.push_back(k);
      table[at] = uint32_t(places.size());
    }
  }
  return hidden;
}

std::vector<bool> HiddenItems(const DrawList& items, int width, int height) {
  std::vector<bool> hidden = HiddenBySilhouette(items);
  for (size_t i = items.size(); i-- > 0;) {
    const DrawItem& it = items[i];
    // Half a pixel may be missing at each edge: on a 720 wide screen, an item from 0.4 to 719.6
    // still covers the width.
    const bool coversScreen = it.kind == DrawItem::Kind::Picture && it.picture && it.picture->opaque &&
                              it.color.a >= 1 && std::fabs(it.rotation) < 0.01f &&
                              it.center.x - it.size.x / 2 <= 0.5f && it.center.x + it.size.x / 2 >= width - 0.5f &&
                              it.center.y - it.size.y / 2 <= 0.5f && it.center.y + it.size.y / 2 >= height - 0.5f;
    if (!coversScreen) continue;
    // Items above the covering one keep their silhouette result. The search stops here because
    // everything lower is now hidden.
    for (size_t j = 0; j < i; ++j) hidden[j] = true;
    break;
  }
  return hidden;
}

void CollectDrawList(const Node& root, DrawList& out) {
  Walker walker(out);
  walker.Walk(root, Affine{}, Vec2{});
  // Drops what a longer earlier list left past the last item written.
  out.resize(walker.Count());
}

}  // namespace velmora
