// The back key on the table, on the home screen and on the exit panel.

#include <gtest/gtest.h>

#include "game/MasterScript.h"
#include "platform/headless/HeadlessAudio.h"
#include "prefs/MemoryPrefStore.h"
#include "screens/AndroidBackGame.h"
#include "tests/screens/ScreenScene.h"
#include "tests/support/SharedAssets.h"

namespace velmora::testing {
namespace {

using PanelField = Node* SceneScript::*;

struct PrecedenceCase {
  std::vector<PanelField> open;
  PanelField closedFirst;
};

// Each case opens the panel that should close first together with the one
// just below it in precedence.
const PrecedenceCase kPrecedence[] = {
    {{&SceneScript::HelpPanel, &SceneScript::ConfirmPanel}, &SceneScript::HelpPanel},
    {{&SceneScript::ConfirmPanel, &SceneScript::StatPanel}, &SceneScript::ConfirmPanel},
    {{&SceneScript::StatPanel, &SceneScript::SettingsPanel}, &SceneScript::StatPanel},
    {{&SceneScript::SettingsPanel, &SceneScript::HowToPanel}, &SceneScript::SettingsPanel},
    {{&SceneScript::HowToPanel, &SceneScript::WinPanel}, &SceneScript::HowToPanel},
    {{&SceneScript::WinPanel, &SceneScript::RatePanel}, &SceneScript::WinPanel},
    {{&SceneScript::RatePanel}, &SceneScript::RatePanel},
    {{&SceneScript::HelpPanel, &SceneScript::WinPanel, &SceneScript::StatPanel}, &SceneScript::HelpPanel},
};

TEST(GameBackKey, ClosesOnePanelPerFrameInPrecedenceOrder) {
  for (size_t k = 0; k < std::size(kPrecedence); ++k) {
    SCOPED_TRACE(k);
    const PrecedenceCase& c = kPrecedence[k];
    ScreenScene sc;
    sc.StartGame();
    sc.t.game->ShowMenu(99);
    sc.t.Run(0.3);
    for (PanelField f : c.open) (sc.scene().*f)->SetActive(true);
    sc.HoldBack(1);
    for (PanelField f : c.open) EXPECT_EQ(ScreenScene::Shown(sc.scene().*f), f != c.closedFirst);
  }
}

TEST(GameBackKey, HeldOnStatisticsThenSettingsClosesBothAndResumes) {
  ScreenScene sc;
  sc.StartGame();
  sc.t.game->ShowMenu(2);
  sc.t.Run(0.25);
  sc.settings->StatBtnFn();
  sc.t.Run(0.15);
  ASSERT_TRUE(ScreenScene::Shown(sc.scene().StatPanel));
  sc.HoldBack(1);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().StatPanel));
  EXPECT_TRUE(ScreenScene::Shown(sc.scene().SettingsPanel));
  EXPECT_TRUE(sc.t.game->isGameCompleted);
  sc.HoldBack(1);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().SettingsPanel));
  EXPECT_FALSE(sc.t.game->isGameCompleted);
}

TEST(GameBackKey, OnTheBareTableAsksForConfirmationOnce) {
  ScreenScene sc;
  sc.StartGame();
  sc.HoldBack(1);
  EXPECT_TRUE(sc.t.back->isPopupActive);
  sc.t.Run(0.15);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().ConfirmPanel));
  sc.t.Run(0.1);
  EXPECT_TRUE(ScreenScene::Shown(sc.scene().ConfirmPanel));
  EXPECT_EQ(sc.Clicks(), 1);
  EXPECT_TRUE(sc.t.game->isGameCompleted);
}

TEST(GameBackKey, HeldDownAsksClosesAndAsksAgainAfterTheFlagClears) {
  ScreenScene sc;
  sc.StartGame();
  // Frames at 1/60 s: the panel shows about 0.21 s after the first frame.
  sc.t.device.SetBackHeld(true);
  sc.t.Run(0.2);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().ConfirmPanel));
  sc.t.Frames(2);
  EXPECT_TRUE(ScreenScene::Shown(sc.scene().ConfirmPanel));
  // The next held frame closes it again and resumes the game.
  sc.t.Frames(1);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().ConfirmPanel));
  EXPECT_FALSE(sc.t.game->isGameCompleted);
  EXPECT_TRUE(sc.t.back->isPopupActive);
  sc.t.Run(0.9);
  EXPECT_TRUE(sc.t.back->isPopupActive);
  sc.t.Run(0.15);
  EXPECT_TRUE(sc.t.game->isGameCompleted);  // the next request has begun
  sc.t.device.SetBackHeld(false);
}

TEST(GameBackKey, DoesNothingWhileAPanelFlagIsPending) {
  ScreenScene sc;
  sc.StartGame();
  // A panel opened from the menu keeps the flag after it closes.
  sc.t.game->ShowMenu(4);
  sc.t.Run(0.25);
  sc.HoldBack(1);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().HelpPanel));
  sc.HoldBack(1);
  sc.t.Run(0.5);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().ConfirmPanel));
}

TEST(GameBackKey, WinPanelStartsANewGameAtOnce) {
  ScreenScene sc;
  sc.StartGame();
  sc.t.game->ShowMenu(6);
  sc.t.Run(0.25);
  const int played = sc.t.P().Get(Key::TotalPlayed);
  sc.HoldBack(1);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().WinPanel));
  EXPECT_EQ(sc.t.P().Get(Key::TotalPlayed), played + 1);
}

TEST(HomeBackKey, ShowsTheExitPanelThenStayClearsTheFlagLater) {
  ScreenScene sc;
  sc.StartGame();
  sc.GoHome();
  ASSERT_TRUE(ScreenScene::Shown(sc.t.homePanel));
  sc.HoldBack(1);
  EXPECT_TRUE(sc.backHome->isPopupActive);
  sc.t.Run(0.05);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().ExitPanel));
  sc.t.Run(0.07);
  EXPECT_TRUE(ScreenScene::Shown(sc.scene().ExitPanel));

  // The back key on the exit panel is "stay".
  sc.HoldBack(1);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().ExitPanel));
  EXPECT_TRUE(sc.backHome->isPopupActive);
  sc.HoldBack(1);  // held on: the home screen does not ask again yet
  sc.t.Run(0.4);
  EXPECT_TRUE(sc.backHome->isPopupActive);
  sc.t.Run(0.1);
  EXPECT_FALSE(sc.backHome->isPopupActive);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().ExitPanel));
  EXPECT_FALSE(sc.t.device.quitRequested);
}

TEST(HomeBackKey, ExitPanelButtonsStayOrQuit) {
  ScreenScene sc;
  sc.StartGame();
  sc.GoHome();
  sc.HoldBack(1);
  sc.t.Run(0.15);
  ASSERT_TRUE(ScreenScene::Shown(sc.scene().ExitPanel));
  sc.backHome->BtnListener(0);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().ExitPanel));
  EXPECT_FALSE(sc.t.device.quitRequested);
  sc.t.Run(0.55);
  EXPECT_FALSE(sc.backHome->isPopupActive);
  sc.backHome->BtnListener(5);
  EXPECT_FALSE(sc.t.device.quitRequested);
  sc.backHome->BtnListener(1);
  EXPECT_TRUE(sc.t.device.quitRequested);
}

TEST(HomeBackKey, ClosesTheHelpPanelFirstThenAsksToExit) {
  ScreenScene sc;
  sc.StartGame();
  sc.GoHome();
  sc.home->BtnListsner(2);
  ASSERT_TRUE(ScreenScene::Shown(sc.scene().HelpPanel));
  sc.HoldBack(1);
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().HelpPanel));
  EXPECT_FALSE(sc.backHome->isPopupActive);
  sc.HoldBack(1);
  EXPECT_TRUE(sc.backHome->isPopupActive);
  sc.t.Run(0.15);
  EXPECT_TRUE(ScreenScene::Shown(sc.scene().ExitPanel));
}

// Help closed by one back press and the exit question asked by the next, well
// within the half second the help's flag clear waits: that older clear must
// not undo the question's flag, or each later back would close the question
// and ask it again.
TEST(HomeBackKey, TwoQuickPressesOverHelpAskOnceAndTheNextBackClosesForGood) {
  for (double between : {0.0, 0.2, 0.45}) {
    SCOPED_TRACE(between);
    ScreenScene sc;
    sc.StartGame();
    sc.GoHome();
    sc.home->BtnListsner(2);
    ASSERT_TRUE(ScreenScene::Shown(sc.scene().HelpPanel));
    sc.HoldBack(1);
    sc.t.Run(between);
    sc.HoldBack(1);
    sc.t.Run(0.8);  // past every pending clear
    ASSERT_TRUE(ScreenScene::Shown(sc.scene().ExitPanel));
    EXPECT_TRUE(sc.backHome->isPopupActive) << "the question is up";

    sc.HoldBack(1);
    for (int i = 0; i < 4; ++i) {
      sc.t.Run(0.25);
      EXPECT_FALSE(ScreenScene::Shown(sc.scene().ExitPanel)) << "closed, and not asked again";
    }
    EXPECT_FALSE(sc.t.device.quitRequested);
  }
}

// A device that is not a phone: the back-key handlers must ignore the key.
class DesktopOnlyDevice : public BasicDevice {
 public:
  bool IsPhonePlatform() const override { return false; }
};

TEST(BackKeyPlatform, IgnoredOffThePhonePlatform) {
  DesktopOnlyDevice device;
  MemoryPrefStore prefs;
  SilentAudio audio;
  Engine engine(device, prefs, audio, 1);
  const Scene scene = BuildScene(engine, SharedAssets(), {.startOnTable = true});
  SceneScript& panels = *scene.scenes;
  engine.Boot();
  auto holdBack = [&] {
    device.SetBackHeld(true);
    for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60);
    device.SetBackHeld(false);
  };
  // On the table: the help stays open and nothing asks to leave the game.
  panels.HelpVisibility(true);
  holdBack();
  EXPECT_TRUE(panels.HelpPanel->ActiveSelf());
  EXPECT_FALSE(scene.backGame->isPopupActive);
  // On the home screen, under the help and the exit question: both stay.
  panels.HelpVisibility(false);
  scene.game->MenuListener(1);
  engine.Step(1.0 / 60);
  ASSERT_TRUE(panels.HomePanel->ActiveInHierarchy());
  panels.HelpVisibility(true);
  panels.ExitPanel->SetActive(true);
  holdBack();
  EXPECT_TRUE(panels.HelpPanel->ActiveSelf());
  EXPECT_TRUE(panels.ExitPanel->ActiveSelf());
  EXPECT_FALSE(scene.backHome->isPopupActive);
}

}  // namespace
}  // namespace velmora::testing
