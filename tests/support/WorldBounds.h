#pragma once
// Where a screen object is on the screen: the box around its rectangle's
// corners in world pixels (y up, origin at the bottom-left corner).

#include <algorithm>

#include "platform/Node.h"

namespace velmora::testing {

struct WorldBox {
  float left, bottom, right, top;
  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
};

inline WorldBox WorldBoundsOf(const Node& n) {
  const Rect r = n.LocalRect();
  const Affine w = n.LocalToWorld();
  const Vec2 corners[] = {w.Apply({r.x, r.y}), w.Apply({r.x + r.w, r.y}), w.Apply({r.x, r.y + r.h}),
                          w.Apply({r.x + r.w, r.y + r.h})};
  WorldBox b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vec2& c : corners) {
    b.left = std::min(b.left, c.x);
    b.right = std::max(b.right, c.x);
    b.bottom = std::min(b.bottom, c.y);
    b.top = std::max(b.top, c.y);
  }
  return b;
}

}  // namespace velmora::testing
