// The bars, the game panel, the overlay panels, the home screen and the
// background, for each orientation and screen shape.

#include <gtest/gtest.h>

#include <optional>

#include "layout/BottomBarManagerScript.h"
#include "layout/BottomBarWidthScript.h"
#include "layout/GameOrientationHandle.h"
#include "layout/HelpOrientationHandle.h"
#include "layout/HomeOrientationHandle.h"
#include "tests/layout/LayoutScene.h"

namespace velmora {
namespace {

using testing::LayoutScene;

constexpr Vec3 kSceneScale{0.5f, 0.6f, 1};  // a scale the scene gave, to see "unchanged"

// The scene started on the table. Its bottom bar, game panel, settings panel
// and home screen are each given a scale of their own first, on a screen laid
// out in orient: 0 and 1 as the device held upright or on its side reports
// them, any other value stored after the first frame.
struct PanelsScene : LayoutScene {
  BottomBarWidthScript* barWidth = nullptr;
  BottomBarManagerScript* barManager = nullptr;
  Node* barContent = nullptr;
  GameOrientationHandle* game = nullptr;
  HelpOrientationHandle* overlay = nullptr;
  HomeOrientationHandle* home = nullptr;

  PanelsScene(Vec2 screen, int orient) : LayoutScene(screen, SceneOptions{.startOnTable = true}) {
    device.SetOrientation(orient == 1 ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait);
    barWidth = master->_bottombarWidthHandle;
    barManager = master->_bottomBarHandle;
    barContent = barWidth->GetNode().Find("BottomContent");
    game = master->_gameOrientationHandle;
    overlay = scene->SettingsPanel->GetComponent<HelpOrientationHandle>();
    home = scene->HomePanel->GetComponent<HomeOrientationHandle>();
    engine.Boot();
    Frame();
    if (orient != 0 && orient != 1) prefs.SetInt("Orient", orient);
    barContent->scale = kSceneScale;
    for (Node* n : game->scalable) n->scale = kSceneScale;
    overlay->scalable->scale = kSceneScale;
    home->Logo->SetAnchors({0.2f, 0.3f}, {0.2f, 0.3f});
    home->Logo->anchoredPosition = {11, 12};
  }
};

TEST(BottomBarWidthScript, PortraitSpansTheBottomEdgeLandscapeIs720UnitsCentred) {
  PanelsScene s({720, 1280}, 0);
  Node& bar = s.barWidth->GetNode();
  // Shown at boot in portrait.
  EXPECT_EQ(bar.anchorMin, (Vec2{0, 0}));
  EXPECT_EQ(bar.anchorMax, (Vec2{1, 0}));
  EXPECT_EQ(bar.OffsetMin(), (Vec2{0, 0}));
  EXPECT_EQ(bar.OffsetMax(), (Vec2{0, 89}));
  EXPECT_EQ(bar.Size(), (Vec2{720, 89}));

  for (int orient : {1, 2}) {
    SCOPED_TRACE(orient);
    s.barWidth->FixPortraitBar();
    const Vec2 offset = bar.anchoredPosition;
    s.prefs.SetInt("Orient", orient);
    s.barWidth->FixScaler();
    EXPECT_EQ(bar.anchorMin, (Vec2{0.5f, 0}));
    EXPECT_EQ(bar.anchorMax, (Vec2{0.5f, 0}));
    EXPECT_EQ(bar.sizeDelta, (Vec2{720, 89}));
    EXPECT_EQ(bar.anchoredPosition, offset);
    // Centred and standing on the bottom edge of the 1280-unit-tall panel.
    EXPECT_EQ(bar.OffsetMin(), (Vec2{-360, 0}));
    EXPECT_EQ(bar.OffsetMax(), (Vec2{360, 89}));
  }

  s.prefs.SetInt("Orient", 0);
  bar.SetActive(false);
  bar.SetActive(true);  // becoming active lays the bar out again
  EXPECT_EQ(bar.anchorMax, (Vec2{1, 0}));
  EXPECT_EQ(bar.Size(), (Vec2{720, 89}));
}

TEST(ScreenLayout, PortraitFactorsReachTheBarTheGamePanelAndTheOverlays) {
  struct Case {
    Vec2 screen;
    std::optional<float> bar;  // empty: the scene's scale is kept
    float game;  // the game panel's even scale: the shape's factor, or less to fit the canvas's width
    std::optional<float> overlay;
  };
  const std::optional<float> kept;
  const Case cases[] = {
      {{1080, 2400}, 0.79f, 0.8f, 0.81f},
      {{1080, 2160}, 0.94f, 640.0f / 720, 0.9f},  // the canvas is 640 units wide
      {{1440, 2960}, 0.89f, 0.85f, 0.87f},
      {{1080, 2340}, 0.84f, 1080.0f / 2340 * 1280 / 720, 0.85f},
      {{1080, 2100}, kept, 1080.0f / 2100 * 1280 / 720, kept},  // a factor of 1 would cut the bottom row
      {{1080, 1920}, kept, 1, kept},
      {{800, 1280}, 1.0f, 1, 1.0f},
      {{2400, 1080}, 0.79f, 0.8f, 0.81f},  // held sideways, laid out in portrait
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
    PanelsScene s(c.screen, 0);
    s.barManager->AlignBottomBar();
    s.game->AlignObjects();
    s.overlay->AlignObjects();
    const Vec3 bar = c.bar ? Vec3{*c.bar, *c.bar, 0} : kSceneScale;
    const Vec3 overlay = c.overlay ? Vec3{*c.overlay, *c.overlay, 0} : kSceneScale;
    EXPECT_EQ(s.barContent->scale, bar);
    EXPECT_EQ(s.overlay->scalable->scale, overlay);
    s.Frame();
    for (Node* n : s.game->scalable) {
      EXPECT_NEAR(n->scale.x, c.game, 1e-4f);
      EXPECT_EQ(n->scale.y, n->scale.x) << "the table keeps its proportions";
    }
  }
}

TEST(ScreenLayout, TheGamePanelFitsAgainWhenTheScreenChangesSize) {
  PanelsScene s({1080, 1920}, 0);
  s.game->AlignObjects();
  s.Frame();
  EXPECT_EQ(s.game->scalable[0]->scale, (Vec3{1, 1, 0}));
  s.device.SetScreen({1080, 2400});
  s.engine.LayoutCanvas();
  s.Frame();
  s.Frame();
  for (Node* n : s.game->scalable) EXPECT_EQ(n->scale, (Vec3{0.8f, 0.8f, 0}));
}

TEST(ScreenLayout, LandscapeSetsEveryFactorToOneOnAnyScreen) {
  for (Vec2 screen : {Vec2{2400, 1080}, Vec2{1920, 1080}, Vec2{1280, 800}}) {
    SCOPED_TRACE(screen.x);
    PanelsScene s(screen, 1);
    s.barManager->AlignBottomBar();
    s.game->AlignObjects();
    s.overlay->AlignObjects();
    s.Frame();
    EXPECT_EQ(s.barContent->scale, (Vec3{1, 1, 0}));
    EXPECT_EQ(s.overlay->scalable->scale, (Vec3{1, 1, 0}));
    for (Node* n : s.game->scalable) EXPECT_EQ(n->scale, (Vec3{1, 1, 0}));
  }
}

TEST(ScreenLayout, AnUnknownOrientLeavesPanelsButGivesTheBarItsLandscapeForm) {
  PanelsScene s({1080, 2400}, 3);
  s.barManager->AlignBottomBar();
  s.game->AlignObjects();
  s.overlay->AlignObjects();
  s.home->AlignObjects();
  s.Frame();
  EXPECT_EQ(s.barContent->scale, (Vec3{1, 1, 0}));
  EXPECT_EQ(s.overlay->scalable->scale, kSceneScale);
  for (Node* n : s.game->scalable) EXPECT_EQ(n->scale, kSceneScale);
  EXPECT_EQ(s.home->Logo->anchoredPosition, (Vec2{11, 12}));
}

TEST(HomeOrientationHandle, PlacesLogoAndButtonsFromTheirNewAnchors) {
  struct Case {
    Vec2 screen;
    int orient;
    Vec2 logoAnchor, logoOffset, groupAnchor, groupOffset;
    float logoScale;
  };
  const Case cases[] = {
      {{1080, 2160}, 0, {0.5f, 1}, {0, -270}, {0.5f, 0.5f}, {0, -165}, 0.9f},
      {{1080, 2400}, 0, {0.5f, 1}, {0, -270}, {0.5f, 0.5f}, {0, -165}, 0.9f},
      {{1080, 1920}, 0, {0.5f, 1}, {0, -270}, {0.5f, 0.5f}, {0, -165}, 1},
      {{2400, 1080}, 1, {0, 0.5f}, {345, 0}, {1, 0.5f}, {-243, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " orient " << c.orient);
    PanelsScene s(c.screen, c.orient);
    s.home->AlignObjects();
    s.Frame();
    Node& logo = *s.home->Logo;
    Node& group = *s.home->BtnGrp;
    EXPECT_EQ(logo.anchorMin, c.logoAnchor);
    EXPECT_EQ(logo.anchorMax, c.logoAnchor);
    EXPECT_EQ(logo.anchoredPosition, c.logoOffset);
    EXPECT_EQ(group.anchorMin, c.groupAnchor);
    EXPECT_EQ(group.anchorMax, c.groupAnchor);
    EXPECT_EQ(group.anchoredPosition, c.groupOffset);
    EXPECT_EQ(logo.scale, (Vec3{c.logoScale, c.logoScale, 0}));
  }
}

TEST(HomeOrientationHandle, NetPlacementInThePanel) {
  PanelsScene s({720, 1280}, 0);
  s.home->AlignObjects();
  s.Frame();
  EXPECT_EQ(s.home->Logo->LocalPosition(), (Vec3{0, 640 - 270, 0}));
  EXPECT_EQ(s.home->BtnGrp->LocalPosition(), (Vec3{0, -165, 0}));
  s.prefs.SetInt("Orient", 1);
  s.home->AlignObjects();
  s.Frame();
  EXPECT_EQ(s.home->Logo->LocalPosition(), (Vec3{-360 + 345, 0, 0}));
  EXPECT_EQ(s.home->BtnGrp->LocalPosition(), (Vec3{360 - 243, 0, 0}));
}

TEST(BackgroundScript, ShowsTheChosenThemeOnTheBackgroundAndTheHider) {
  LayoutScene s;
  s.engine.Boot();
  s.Frame();  // started: the default theme
  EXPECT_EQ(s.BackgroundShown(), "bg/0");
  EXPECT_EQ(s.HiderShows(), "bg/0");
  s.prefs.SetInt("BackgroundInFocus", 1);
  s.background->SetTheme();
  EXPECT_EQ(s.BackgroundShown(), "bg/1");
  EXPECT_EQ(s.HiderShows(), "bg/1");
  s.master->RealignChilds();
  EXPECT_EQ(s.BackgroundShown(), "bg/1");
  EXPECT_EQ(s.HiderShows(), "bg/1");
}

}  // namespace
}  // namespace velmora
