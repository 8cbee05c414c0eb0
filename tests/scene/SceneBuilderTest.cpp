#include <gtest/gtest.h>

#include <string>

#include "game/GameScript.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessHost.h"
#include "prefs/MemoryPrefStore.h"
#include "scene/SceneBuilder.h"
#include "screens/SceneScript.h"

namespace velmora {
namespace {

const SceneAssets& Assets() {
  static const SceneAssets assets = SceneAssets::Make();
  return assets;
}

struct SceneBuilderTest : ::testing::Test {
  BasicDevice device;
  MemoryPrefStore prefs;
  SilentAudio audio;
  Engine engine{device, prefs, audio, 5};
  Scene scene = BuildScene(engine, Assets());
  void SetUp() override { engine.Boot(); }
};

TEST_F(SceneBuilderTest, EveryPictureTheSceneAsksForExists) {
  HeadlessHost(engine).RunSeconds(0.5);
  EXPECT_TRUE(Assets().art.Missing().empty()) << "first missing: " << Assets().art.Missing().front();
}

TEST_F(SceneBuilderTest, EveryNamedControlIsAButton) {
  const char* names[] = {
      "HomeBtn", "NewGameBtn", "UndoBtn", "SettingsBtn", "StatsBtn", "HelpBtn", "HowToBtn", "SoundBtn", "NotifBtn",
      "LeaderboardBtn", "RestartRunBtn", "DrawBtn", "ShuffleBtn", "GiftBtn", "PlayBtn", "HomeHelpBtn", "StoreBtn",
      "TermsBtn", "PrivacyBtn", "ConfirmBtn", "CancelBtn", "WinBtn", "HelpCloseBtn", "PrevBtn", "NextBtn", "DoneBtn",
      "AutoMoveToggle", "NotifToggle", "FaceBtn0", "FaceBtn1", "BackgroundBtn0", "BackgroundBtn1", "BackgroundBtn2",
      "BackgroundBtn3", "SettingsCloseBtn", "SettingsStatsBtn", "SettingsHowToBtn", "StatsCloseBtn", "StatsScoreBtn",
      "StatsResetBtn", "Star1", "Star2", "Star3", "Star4", "Star5", "RateBtn", "NotNowBtn", "ContactBtn",
      "ExitStayBtn", "ExitQuitBtn"};
  for (const char* name : names) {
    Node* n = engine.Root().Find(name);
    ASSERT_NE(n, nullptr) << name;
    EXPECT_NE(n->GetComponent<Button>(), nullptr) << name;
  }
}

TEST_F(SceneBuilderTest, TheSplashShowsFirstAndEveryOtherPanelWaits) {
  const char* hidden[] = {"HomePanel",  "GamePanel", "HelpPanel",  "SettingsPanel", "ConfirmPanel", "StatPanel",
                          "WinPanel",   "RatePanel", "ExitPanel",  "HowToPanel"};
  EXPECT_TRUE(engine.Root().Find("SplashPanel")->ActiveInHierarchy());
  for (const char* name : hidden) EXPECT_FALSE(engine.Root().Find(name)->ActiveInHierarchy()) << name;
  HeadlessHost(engine).RunSeconds(3.6);
  EXPECT_FALSE(engine.Root().Find("SplashPanel")->ActiveInHierarchy());
  EXPECT_TRUE(engine.Root().Find("HomePanel")->ActiveInHierarchy());
}

TEST_F(SceneBuilderTest, TheSwitchboardHoldsEveryPanel) {
  const SceneScript& s = *scene.scenes;
  const Node* panels[] = {s.HomePanel, s.GamePanel,  s.HelpPanel,  s.SettingsPanel, s.ConfirmPanel, s.StatPanel,
                          s.WinPanel,  s.RatePanel,  s.ExitPanel,  s.HowToPanel,    s.HiderPanel};
  for (const Node* p : panels) EXPECT_NE(p, nullptr);
  EXPECT_EQ(s.HiderPanel->Name(), "HiderPanel");
}

TEST_F(SceneBuilderTest, TheHelpBackdropClosesHelpOverTheHomeScreenBeforeAnyGame) {
  HeadlessHost host(engine);
  host.RunSeconds(3.6);
  scene.scenes->HelpVisibility(true);
  host.Tap({20, 20});  // the backdrop, outside the help card
  EXPECT_FALSE(scene.scenes->HelpPanel->ActiveSelf());
  EXPECT_TRUE(scene.scenes->HomePanel->ActiveSelf());
}

TEST_F(SceneBuilderTest, SwitchMarksAndCountLabelsAreTheFirstChildren) {
  // The game finds each switch's on-marker as its first child, and each count
  // label as the first child of the button's first child.
  EXPECT_EQ(scene.game->soundOffBtn->Child(0)->Name(), "SoundOnMark");
  EXPECT_EQ(scene.game->NotifOffBtn->Child(0)->Name(), "NotifOnMark");
  EXPECT_NE(scene.game->ShuffleBtn->Child(0)->Child(0)->GetComponent<Text>(), nullptr);
  EXPECT_NE(scene.game->GiftBtn->Child(0)->Child(0)->GetComponent<Text>(), nullptr);
}

}  // namespace
}  // namespace velmora
