// The scene's own layout on the real scene: the realign lays the status bar,
// the row flash and the oriented panels out with the rest of the table, in the
// same frame, and a canvas that changes width alone is followed too.

#include <gtest/gtest.h>

#include <string>

#include "layout/Metrics.h"
#include "tests/support/TableFixture.h"

namespace velmora {
namespace {

using testing::TableFixture;

struct RealTable : TableFixture {
  RealTable() {
    Boot();
    Run(1);
  }

  Node& Named(const std::string& name) {
    Node* n = engine->Root().Find(name);
    EXPECT_NE(n, nullptr) << name;
    return n ? *n : engine->Root();
  }
  // The status bar's landscape form is one thin row; the bottom bar's is a
  // fixed width, where in portrait it spans the canvas.
  bool StatusBarInLandscape() { return Named("TopBar").sizeDelta.y < 100; }
  bool BottomBarInLandscape() { return Named("BottomBar").sizeDelta.x == metrics::kBottomBarWidthLandscape; }
  void SetScreen(Vec2 screen) {
    device.SetScreen(screen);
    engine->LayoutCanvas();
  }
};

TEST(SceneLayout, TheStatusBarTurnsInTheFrameTheBottomBarDoes) {
  RealTable t;
  ASSERT_FALSE(t.StatusBarInLandscape());
  ASSERT_FALSE(t.BottomBarInLandscape());
  struct Case {
    Vec2 screen;
    DeviceOrientation orientation;
    bool landscape;
  };
  const Case turns[] = {{{1280, 720}, DeviceOrientation::LandscapeLeft, true},
                        {{720, 1280}, DeviceOrientation::Portrait, false}};
  for (const Case& c : turns) {
    SCOPED_TRACE(c.landscape ? "to landscape" : "to portrait");
    t.device.SetOrientation(c.orientation);
    t.SetScreen(c.screen);
    int frames = 0;
    while (t.BottomBarInLandscape() != c.landscape && frames < 120) {
      t.Frames(1);
      ++frames;
    }
    ASSERT_LT(frames, 120) << "the bottom bar never turned";
    EXPECT_EQ(t.StatusBarInLandscape(), c.landscape) << "the status bar lags the bottom bar";
  }
}

TEST(SceneLayout, TheRealignLaysTheStatusBarAndTheRowFlashOutForTheStoredPrefs) {
  RealTable t;
  struct Case {
    int orient, leftHand;
    bool thinBar;
    float flashX;
  };
  const Case cases[] = {{1, 0, true, -metrics::kPyramidOffsetLandscape},
                        {1, 1, true, metrics::kPyramidOffsetLandscape},
                        {0, 1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Orient " + std::to_string(c.orient) + " LeftHand " + std::to_string(c.leftHand));
    t.P().Set(Key::Orient, c.orient);
    t.P().Set(Key::LeftHand, c.leftHand);
    t.master->RealignChilds();
    EXPECT_EQ(t.StatusBarInLandscape(), c.thinBar);
    EXPECT_EQ(t.rowImg->LocalPosition().x, c.flashX);
  }
}

TEST(SceneLayout, ACanvasNarrowedAloneShrinksTheStatusTexts) {
  RealTable t;
  EXPECT_EQ(t.Named("TimeText").scale.x, 1.0f);
  // Taller than the reference and narrower: the canvas keeps its height and
  // loses width, with no orientation change and no realign.
  t.SetScreen({600, 1280});
  t.Frames(1);
  EXPECT_FLOAT_EQ(t.Named("TimeText").scale.x, 600 / metrics::kCanvasWidth);
  t.SetScreen({720, 1280});
  t.Frames(1);
  EXPECT_EQ(t.Named("TimeText").scale.x, 1.0f);
}

}  // namespace
}  // namespace velmora
