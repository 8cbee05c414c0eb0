// The scene's own layout on the real scene: the realign lays the status bar,
// the row flash and the oriented panels out with the rest of the table, in the
// same frame, and a canvas that changes width or shape alone is followed too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/BottomBarManagerScript.h"
#include "layout/GameOrientationHandle.h"
#include "layout/HelpOrientationHandle.h"
#include "layout/HomeOrientationHandle.h"
#include "layout/Metrics.h"
#include "tests/support/TableFixture.h"
#include "tests/table/PrintGeometry.h"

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

// A scene on a screen of its own size from the start.
struct SizedTable : TableFixture {
  explicit SizedTable(Vec2 screen, const SceneOptions& options = {.startOnTable = true}) : TableFixture(7, options) {
    device.SetScreen(screen);
  }
  // The window resized, in portrait as the desktop reports it, and the
  // frames for the canvas to be heard and the tweens it starts to land.
  void Resize(Vec2 screen) {
    device.SetScreen(screen);
    Frames(2);
  }
  void ToHome() {
    P().Set(Key::FirstTime, 0);
    Boot();
    for (int frames = 0; !homePanel->ActiveInHierarchy() && frames < 600; ++frames) Frames(1);
    ASSERT_TRUE(homePanel->ActiveInHierarchy()) << "the splash never gave way to the home screen";
    Run(1);
  }
  Vec3& BarContent() { return master->_bottomBarHandle->GetNode().Child(0)->scale; }
  Vec3& SettingsContent() { return scene->SettingsPanel->GetComponent<HelpOrientationHandle>()->scalable->scale; }
  bool Covered() { return scene->HiderPanel->ActiveSelf(); }
  void RunWhileCovered() {
    for (int frames = 0; Covered() && frames < 120; ++frames) Frames(1);
    ASSERT_FALSE(Covered()) << "the hider never went away";
  }
};

// Every scale the screen's shape decides: the bottom bar's content, each
// overlay panel's content, the home logo and the game panel's objects.
std::vector<Vec3> ShapeScales(const TableFixture& t) {
  std::vector<Vec3> scales{t.master->_bottomBarHandle->GetNode().Child(0)->scale};
  const SceneScript& s = *t.scene;
  for (Node* panel : {s.SettingsPanel, s.StatPanel, s.HelpPanel, s.ConfirmPanel, s.HowToPanel, s.WinPanel, s.RatePanel})
    scales.push_back(panel->GetComponent<HelpOrientationHandle>()->scalable->scale);
  scales.push_back(s.HomePanel->GetComponent<HomeOrientationHandle>()->Logo->scale);
  // A game panel not shown yet is fitted when it first shows.
  if (t.gamePanel->ActiveInHierarchy())
    for (const Node* n : t.master->_gameOrientationHandle->scalable) scales.push_back(n->scale);
  return scales;
}

// The scales of a scene started at one size, brought to the table or home
// and resized to another (the same size for a fresh start). One scene lives
// at a time: the master is one of a kind.
template <typename Start>
std::vector<Vec3> ScalesAfter(Vec2 start, Vec2 resized, Start bringUp, const SceneOptions& options) {
  SizedTable t(start, options);
  bringUp(t);
  if (resized != start) {
    t.Resize(resized);
    EXPECT_FALSE(t.Covered()) << "a resize in place needs no hider";
  }
  return ShapeScales(t);
}

void ExpectSameScales(const std::vector<Vec3>& got, const std::vector<Vec3>& fresh) {
  ASSERT_EQ(got.size(), fresh.size());
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i], fresh[i]) << "scale " << i << " (0: the bottom bar, 1 to 7: the overlays, 8: the logo)";
}

const Vec2 kSizes[] = {{600, 1400},  {720, 1280},  {900, 1200},  {1080, 2400}, {500, 1500},
                       {1080, 2160}, {1440, 2960}, {1080, 2340}, {800, 1280},  {1080, 1920}};

TEST(SceneLayout, AWindowResizedWithoutATurnIsLaidOutAsAFreshStartAtItsSize) {
  const SceneOptions onTable{.startOnTable = true};
  const auto deal = [](SizedTable& t) { t.StartGame(1); };
  const auto home = [](SizedTable& t) { t.ToHome(); };
  for (const Vec2 to : kSizes) {
    const std::vector<Vec3> freshTable = ScalesAfter(to, to, deal, onTable);
    const std::vector<Vec3> freshHome = ScalesAfter(to, to, home, {});
    for (const Vec2 from : {Vec2{720, 1280}, Vec2{600, 1400}}) {
      SCOPED_TRACE(::testing::Message() << from.x << "x" << from.y << " to " << to.x << "x" << to.y);
      ExpectSameScales(ScalesAfter(from, to, deal, onTable), freshTable);
      ExpectSameScales(ScalesAfter(from, to, home, {}), freshHome);
    }
  }
}

TEST(SceneLayout, ATurnLeavesTheShapesFactorsToItsRealign) {
  SizedTable t({720, 1280});
  t.StartGame(1);
  // Scales the objects had: a turn lays out only through its realign, where
  // an unchanged factor keeps them.
  const Vec3 had{0.5f, 0.6f, 1};
  t.BarContent() = had;
  t.SettingsContent() = had;
  t.device.SetOrientation(DeviceOrientation::LandscapeLeft);
  t.Resize({2400, 1080});
  ASSERT_TRUE(t.Covered());
  EXPECT_EQ(t.BarContent(), had) << "laid out before the turn's realign";
  EXPECT_EQ(t.SettingsContent(), had);
  t.RunWhileCovered();
  EXPECT_EQ(t.BarContent(), (Vec3{1, 1, 0}));
  EXPECT_EQ(t.SettingsContent(), (Vec3{1, 1, 0}));

  // Back to portrait on a shape whose factors are unchanged.
  t.BarContent() = had;
  t.SettingsContent() = had;
  t.device.SetOrientation(DeviceOrientation::Portrait);
  t.Resize({1080, 1920});
  ASSERT_TRUE(t.Covered());
  t.RunWhileCovered();
  EXPECT_EQ(t.BarContent(), had);
  EXPECT_EQ(t.SettingsContent(), had);

  // The same shape resized in place, now without a turn: a fresh start at
  // this size shows the scene's scale.
  t.Resize({1080, 1900});
  t.Resize({1080, 1920});
  EXPECT_EQ(t.BarContent(), (Vec3{1, 1, 1}));
  EXPECT_EQ(t.SettingsContent(), (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace velmora
