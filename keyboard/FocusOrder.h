#pragma once
// Where a focus ring goes next, from the places of what it can stand on:
// reading order (rows top to bottom, each left to right) for stepping, and
// the nearest target in a direction for the arrows. Positions are world
// pixels, y up, so the order follows whatever layout, orientation and hand
// put the targets where they are.

#include <vector>

#include "platform/Geometry.h"

namespace velmora::focus {

// Centres closer than this (in pixels, vertically) count as one row.
inline constexpr float kRowTolerance = 24;

// The indices of the centres in reading order.
std::vector<int> ReadingOrder(const std::vector<Vec2>& centres);

// The index of the centre nearest to `from` in the direction (dx, dy) (one
// of the four arrows: dx or dy is 0), or -1 when nothing lies that way.
// Being off to the side counts double, so the arrow keeps to its line.
int NearestInDirection(const std::vector<Vec2>& centres, Vec2 from, Vec2 direction);

// The index of the centre nearest to p, or -1 for none.
int Nearest(const std::vector<Vec2>& centres, Vec2 p);

}  // namespace velmora::focus
