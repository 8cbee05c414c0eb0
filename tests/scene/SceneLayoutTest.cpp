// The scene's own layout on the real scene: the realign lays the status bar,
// the row flash and the oriented panels out with the rest of the table, in the
// same frame, and a canvas that changes width alone is followed too.

#include <gtest/gtest.h>

#include <string>

#include "game/MasterScript.h"
#include "layout/Metrics.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "prefs/MemoryPrefStore.h"
#include "prefs/Prefs.h"
#include "scene/SceneBuilder.h"
#include "tests/support/SharedAssets.h"

namespace velmora {
namespace {

struct RealTable {
  BasicDevice device;
  MemoryPrefStore prefs;
  SilentAudio audio;
  Engine engine{device, prefs, audio, 3};
  Scene scene;
  HeadlessHost host{engine};

  RealTable() {
    scene = BuildScene(engine, testing::SharedAssets(), SceneOptions{.startOnTable = true});
    engine.Boot();
    host.RunSeconds(1);
  }

  Node& Named(const std::string& name) {
    Node* n = engine.Root().Find(name);
    EXPECT_NE(n, nullptr) << name;
    return n ? *n : engine.Root();
  }
  // The status bar's landscape form is one thin row; the bottom bar's is a
  // fixed width, where in portrait it spans the canvas.
  bool StatusBarInLandscape() { return Named("TopBar").sizeDelta.y < 100; }
  bool BottomBarInLandscape() { return Named("BottomBar").sizeDelta.x == metrics::kBottomBarWidthLandscape; }
  void Turn(Vec2 screen, DeviceOrientation o) {
    device.SetScreen(screen);
    device.SetOrientation(o);
    engine.LayoutCanvas();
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
    t.Turn(c.screen, c.orientation);
    int frames = 0;
    while (t.BottomBarInLandscape() != c.landscape && frames < 120) {
      t.host.RunFrames(1);
      ++frames;
    }
    ASSERT_LT(frames, 120) << "the bottom bar never turned";
    EXPECT_EQ(t.StatusBarInLandscape(), c.landscape) << "the status bar lags the bottom bar";
  }
}

TEST(SceneLayout, TheRealignLaysTheStatusBarAndTheRowFlashOutForTheStoredPrefs) {
  RealTable t;
  Prefs prefs(t.engine.Prefs());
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
    prefs.Set(Key::Orient, c.orient);
    prefs.Set(Key::LeftHand, c.leftHand);
    t.scene.master->RealignChilds();
    EXPECT_EQ(t.StatusBarInLandscape(), c.thinBar);
    EXPECT_EQ(t.Named("RowImg").LocalPosition().x, c.flashX);
  }
}

TEST(SceneLayout, ACanvasNarrowedAloneShrinksTheStatusTexts) {
  RealTable t;
  const float before = t.Named("TimeText").scale.x;
  // Taller than the reference and narrower: the canvas keeps its height and
  // loses width, with no orientation change and no realign.
  t.device.SetScreen({600, 1280});
  t.engine.LayoutCanvas();
  t.host.RunFrames(1);
  EXPECT_EQ(before, 1.0f);
  EXPECT_FLOAT_EQ(t.Named("TimeText").scale.x, 600 / metrics::kCanvasWidth);
  t.device.SetScreen({720, 1280});
  t.engine.LayoutCanvas();
  t.host.RunFrames(1);
  EXPECT_EQ(t.Named("TimeText").scale.x, 1.0f);
}

}  // namespace
}  // namespace velmora
