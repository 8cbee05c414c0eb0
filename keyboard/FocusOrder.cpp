/*
 * Works on bare positions and returns indices into the list it was given, so a result holds only
 * while that list keeps its order. ReadingOrder sorts by height, cuts the sorted run into rows and
 * sorts each row by x. The two searches are linear scans that keep the cheapest centre, the
 * earlier one on a tie.
 */
#include "keyboard/FocusOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace velmora::focus {

std::vector<int> ReadingOrder(const std::vector<Vec2>& centres) {
  std::vector<int> order(centres.size());
  std::iota(order.begin(), order.end(), 0);
  // Rows first: the top-most centre not yet placed starts the next row.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return centres[a].y > centres[b].y; });
  std::vector<int> out;
  for (size_t i = 0; i < order.size();) {
    const float rowTop = centres[size_t(order[i])].y;
    // A row is measured from its top-most centre, not from neighbour to neighbour: of y 100, 80
    // and 70, the last starts a new row.
    size_t j = i;
    while (j < order.size() && rowTop - centres[size_t(order[j])].y < kRowTolerance) ++j;
    std::vector<int> row(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j));
    std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return centres[a].x < centres[b].x; });
    out.insert(out.end(), row.begin(), row.end());
    i = j;
  }
  return out;
}

int NearestInDirection(const std::vector<Vec2>& centres, Vec2 from, Vec2 direction) {
  int best = -1;
  float bestCost = std::numeric_limits<float>::max();
  for (size_t i = 0; i < centres.size(); ++i) {
    const float dx = centres[i].x - from.x, dy = centres[i].y - from.y;
    const float along = dx * direction.x + dy * direction.y;
    const float aside = std::fabs(dx * direction.y - dy * direction.x);
    // Only what lies ahead, beyond the tolerance of one row or column.
    if (along < kRowTolerance) continue;
    // Upwards, a centre at dx 30, dy 100 costs 100 + 2 * 30 = 160 and loses to one straight ahead
    // at 150.
    const float cost = along + 2 * aside;
    if (cost < bestCost) {
      bestCost = cost;
      best = int(i);
    }
  }
  return best;
}

int Nearest(const std::vector<Vec2>& centres, Vec2 p) {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i < centres.size(); ++i) {
    const float d = std::hypot(centres[i].x - p.x, centres[i].y - p.y);
    if (d < bestDistance) {
      bestDistance = d;
      best = int(i);
    }
  }
  return best;
}

}  // namespace velmora::focus
