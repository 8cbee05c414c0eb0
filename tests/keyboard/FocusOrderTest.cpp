#include "keyboard/FocusOrder.h"

#include <gtest/gtest.h>

namespace velmora::focus {
namespace {

TEST(FocusOrder, ReadingOrderIsRowsTopDownEachLeftToRight) {
  // Two rows, the second a little uneven (within the row tolerance), given shuffled.
  const std::vector<Vec2> centres = {{300, 100}, {100, 500}, {-50, 108}, {200, 500}, {100, 95}, {150, 300}};
  EXPECT_EQ(ReadingOrder(centres), (std::vector<int>{1, 3, 5, 2, 4, 0}));
  EXPECT_TRUE(ReadingOrder({}).empty());
}

TEST(FocusOrder, ArrowsGoToTheNearestAheadKeepingToTheirLine) {
  // A pyramid-like patch: the middle card, one up-left, one up-right, one far
  // right on the same row, and one straight below but far.
  const std::vector<Vec2> c = {{0, 0}, {-50, 60}, {50, 60}, {400, 0}, {0, -300}};
  struct Case {
    Vec2 direction;
    int expected;
  };
  const Case cases[] = {
      {{1, 0}, 2},   // right: the up-right one, 50 ahead and 60 aside (170), before the far one on the row (400)
      {{-1, 0}, 1},  // left: only the up-left one lies that way
      {{0, 1}, 1},   // up: the two above are level; the first wins the tie
      {{0, -1}, 4},  // down
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.direction.x << "," << k.direction.y);
    EXPECT_EQ(NearestInDirection(c, c[0], k.direction), k.expected);
  }
  // Off to the side counts double: far along the row beats near but well aside.
  EXPECT_EQ(NearestInDirection({{0, 0}, {100, 90}, {250, 0}}, {0, 0}, {1, 0}), 2);
  // Nothing ahead: stay.
  EXPECT_EQ(NearestInDirection(c, c[3], {1, 0}), -1);
}

TEST(FocusOrder, NearestPicksTheClosest) {
  EXPECT_EQ(Nearest({{0, 0}, {10, 10}, {3, 4}}, {4, 4}), 2);
  EXPECT_EQ(Nearest({}, {0, 0}), -1);
}

}  // namespace
}  // namespace velmora::focus
