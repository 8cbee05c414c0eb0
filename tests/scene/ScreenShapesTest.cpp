// The dealt table of the real scene on screens of many shapes and sizes, in
// the orientation each shape gets: all of it shows between the bars, cards
// and round buttons keep their proportions, and removed cards leave the screen.

#include <gtest/gtest.h>

#include <string>

#include "game/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/MasterScript.h"
#include "game/TopPlaceHolderData.h"
#include "layout/Metrics.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "prefs/MemoryPrefStore.h"
#include "scene/SceneBuilder.h"
#include "tests/support/SharedAssets.h"
#include "tests/support/WorldBounds.h"

namespace velmora {
namespace {

using testing::WorldBoundsOf;
using testing::WorldBox;

const SceneAssets& Assets() { return testing::SharedAssets(); }

// The first fixed deal on a screen of this size, dealt and settled.
struct DealtTable {
  BasicDevice device;
  MemoryPrefStore prefs;
  SilentAudio audio;
  Engine engine{device, prefs, audio, 3};
  Scene scene;
  HeadlessHost host{engine};

  explicit DealtTable(Vec2 screen) {
    device.SetScreen(screen);
    device.SetOrientation(screen.x > screen.y ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait);
    engine.LayoutCanvas();
    prefs.SetInt("FirstTime", 0);
    scene = BuildScene(engine, Assets());
    engine.Boot();
    host.RunSeconds(4);
    Click("PlayBtn");
    host.RunSeconds(3);
  }

  Node& Named(const std::string& name) {
    Node* n = engine.Root().Find(name);
    EXPECT_NE(n, nullptr) << name;
    return n ? *n : engine.Root();
  }
  void Click(const std::string& name) {
    const WorldBox b = WorldBoundsOf(Named(name));
    host.Tap({(b.left + b.right) / 2, (b.bottom + b.top) / 2});
  }
  Card& InSlot(int s) { return *scene.deck->cardsList.at(size_t(scene.master->SlotData(s)->CardHolded)); }
};

const Vec2 kScreens[] = {{360, 640},  {380, 676},  {480, 800},  {540, 960},  {720, 1280}, {1080, 2400}, {1080, 2100},
                         {300, 1100}, {1024, 768}, {768, 1024}, {1280, 800}, {800, 1280}, {1440, 1080}, {2400, 1080},
                         {1280, 720}, {800, 480}};

std::string Describe(Vec2 s) {
  return std::to_string(int(s.x)) + "x" + std::to_string(int(s.y));
}

TEST(ScreenShapes, AllOfTheTableShowsBetweenTheBars) {
  for (const Vec2 screen : kScreens) {
    SCOPED_TRACE(Describe(screen));
    DealtTable t(screen);
    ASSERT_EQ(t.scene.game->gameState, GameScript::GameState::playing);
    // The landscape apex touches the status bar's edge by design: a unit's slack.
    const float slack = 1.5f * t.engine.CanvasScale();
    const float barBottom = WorldBoundsOf(t.Named("TopBar")).bottom + slack;
    const float barTop = WorldBoundsOf(t.Named("BottomBar")).top - slack;
    auto expectBetweenBars = [&](const Node& n, const std::string& what) {
      const WorldBox b = WorldBoundsOf(n);
      EXPECT_GE(b.left, -0.5f) << what << " is cut off on the left";
      EXPECT_LE(b.right, screen.x + 0.5f) << what << " is cut off on the right";
      EXPECT_LE(b.top, barBottom) << what << " is under the status bar";
      EXPECT_GE(b.bottom, barTop) << what << " is under the bottom bar";
    };
    for (const Card* card : t.scene.deck->cardsList) expectBetweenBars(card->GetNode(), "card " + card->GetNode().Name());
    for (const char* name : {"Stock", "Waste", "DrawBtn", "ShuffleBtn"}) expectBetweenBars(t.Named(name), name);
    // Fitted once, the layout stays put: a still table starts no tween.
    t.host.RunFrames(2);
    EXPECT_FALSE(t.engine.Busy()) << "something moves on a still table";
    for (const char* name : {"HomeBtn", "HowToBtn", "SoundBtn", "RestartRunBtn", "TimeText", "MovesText"}) {
      const WorldBox b = WorldBoundsOf(t.Named(name));
      EXPECT_GE(b.left, -0.5f) << name;
      EXPECT_LE(b.right, screen.x + 0.5f) << name;
    }
  }
}

TEST(ScreenShapes, CardsAndRoundButtonsKeepTheirProportions) {
  const float cardShape = metrics::kCardHeight / metrics::kCardWidth;
  for (const Vec2 screen : kScreens) {
    SCOPED_TRACE(Describe(screen));
    DealtTable t(screen);
    for (int s = 0; s < 28; ++s) {
      const WorldBox b = WorldBoundsOf(t.InSlot(s).GetNode());
      EXPECT_NEAR(b.Height() / b.Width(), cardShape, 0.01f) << "slot " << s;
    }
    for (const char* name : {"DrawBtn", "ShuffleBtn", "HomeBtn", "SoundBtn"}) {
      const WorldBox b = WorldBoundsOf(t.Named(name));
      EXPECT_NEAR(b.Height() / b.Width(), 1.0f, 0.01f) << name;
    }
  }
}

TEST(ScreenShapes, RemovedCardsLeaveTheScreen) {
  for (const Vec2 screen : kScreens) {
    SCOPED_TRACE(Describe(screen));
    DealtTable t(screen);
    // The first fixed deal: a king in slot 21, a queen and an ace beside it.
    Card* removed[] = {&t.InSlot(21), &t.InSlot(22), &t.InSlot(23)};
    for (Card* card : removed) t.scene.game->MarkCard(card);
    t.host.RunSeconds(2.5);
    for (const Card* card : removed) EXPECT_LT(WorldBoundsOf(card->GetNode()).top, 0) << "a removed card shows";
  }
}

}  // namespace
}  // namespace velmora
