#include "platform/Draw.h"

#include <cmath>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/Node.h"

namespace velmora {

namespace {

void Walk(const Node& n, const Affine& parentWorld, DrawList& out) {
  if (!n.ActiveSelf() || n.IsDestroyed()) return;
  const Affine world = n.Parent() ? parentWorld * n.LocalTransform() : n.LocalToWorld();
  const Vec2 size = n.Size();
  const Rect r = n.LocalRect();
  const Vec2 center = world.Apply({r.x + r.w / 2, r.y + r.h / 2});
  const Vec2 px{size.x * world.ScaleX(), size.y * world.ScaleY()};
  for (const auto& c : n.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (const auto* img = dynamic_cast<const Image*>(c.get())) {
      if (!img->picture || img->color.a <= 0.003f || px.x < 0.5f || px.y < 0.5f) continue;
      DrawItem it;
      it.kind = DrawItem::Kind::Picture;
      it.picture = img->picture;
      it.center = center;
      it.size = px;
      it.rotation = world.RotationDegrees();
      it.color = img->color;
      it.silhouette = img->silhouette;
      out.push_back(std::move(it));
    } else if (const auto* txt = dynamic_cast<const Text*>(c.get())) {
      if (txt->text.empty() || txt->color.a <= 0.003f) continue;
      DrawItem it;
      it.kind = DrawItem::Kind::Text;
      it.text = txt->text;
      it.fontPx = txt->fontSize * world.ScaleY();
      it.bold = txt->bold;
      it.align = txt->align;
      it.valign = txt->valign;
      it.wrap = txt->wrap;
      it.lineSpacing = txt->lineSpacing;
      it.center = center;
      it.size = px;
      it.rotation = world.RotationDegrees();
      it.color = txt->color;
      out.push_back(std::move(it));
    }
  }
  for (int i = 0; i < n.ChildCount(); ++i) Walk(*n.Child(i), world, out);
}

}  // namespace

namespace {

// Where an opaque item of a silhouette lies, to a tenth of a pixel.
struct Place {
  std::string_view silhouette;
  long q[5];
  friend bool operator==(const Place&, const Place&) = default;
};

struct PlaceHash {
  size_t operator()(const Place& p) const {
    size_t h = std::hash<std::string_view>{}(p.silhouette);
    for (long v : p.q) h ^= std::hash<long>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
  }
};

Place PlaceOf(const DrawItem& it) {
  auto q = [](float v) { return std::lround(v * 10); };
  return {it.silhouette, {q(it.center.x), q(it.center.y), q(it.size.x), q(it.size.y), q(it.rotation)}};
}

}  // namespace

std::vector<bool> HiddenBySilhouette(const DrawList& items) {
  std::vector<bool> hidden(items.size(), false);
  // Walk from the top down, remembering the places an opaque item covers.
  std::unordered_set<Place, PlaceHash> covered;
  for (size_t i = items.size(); i-- > 0;) {
    const DrawItem& it = items[i];
    if (it.kind != DrawItem::Kind::Picture || it.silhouette.empty()) continue;
    const Place k = PlaceOf(it);
    if (covered.count(k)) {
      hidden[i] = true;
    } else if (it.color.a >= 1) {
      covered.insert(k);
    }
  }
  return hidden;
}

std::vector<bool> HiddenItems(const DrawList& items, int width, int height) {
  std::vector<bool> hidden = HiddenBySilhouette(items);
  for (size_t i = items.size(); i-- > 0;) {
    const DrawItem& it = items[i];
    const bool coversScreen = it.kind == DrawItem::Kind::Picture && it.picture && it.picture->opaque &&
                              it.color.a >= 1 && std::fabs(it.rotation) < 0.01f &&
                              it.center.x - it.size.x / 2 <= 0.5f && it.center.x + it.size.x / 2 >= width - 0.5f &&
                              it.center.y - it.size.y / 2 <= 0.5f && it.center.y + it.size.y / 2 >= height - 0.5f;
    if (!coversScreen) continue;
    for (size_t j = 0; j < i; ++j) hidden[j] = true;
    break;
  }
  return hidden;
}

void CollectDrawList(const Node& root, DrawList& out) {
  out.clear();
  Walk(root, Affine{}, out);
}

}  // namespace velmora
