// Buttons that wait before acting take one press per wait; the confirmation
// panel's cancel button acts on every press.

#include <functional>

#include <gtest/gtest.h>

#include "tests/screens/ScreenScene.h"

namespace velmora::testing {
namespace {

// One button that waits before acting. The wait is in seconds. canPress is a function because the
// guard field is spelled differently from script to script, and expectDone checks the outcome once
// the wait is over.
struct GuardCase {
  const char* name;
  Node* SceneScript::*panel;
  double wait;
  std::function<void(ScreenScene&)> press;
  std::function<bool(ScreenScene&)> canPress;
  std::function<void(ScreenScene&)> expectDone;
};

// Buttons of one panel share one guard: both statistics rows read stats->canPress and all three
// settings rows read settings->canPress. The settings wait 0.1 s, the others 0.2 s.
const GuardCase kGuarded[] = {
    {"win", &SceneScript::WinPanel, 0.2, [](ScreenScene& s) { s.win->BtnListener(); },
     [](ScreenScene& s) { return s.win->canPress; },
     [](ScreenScene& s) { EXPECT_FALSE(ScreenScene::Shown(s.scene().WinPanel)); }},
    {"confirm", &SceneScript::ConfirmPanel, 0.2, [](ScreenScene& s) { s.confirm->BtnFn(); },
     [](ScreenScene& s) { return s.confirm->Canpress; },
     [](ScreenScene& s) { EXPECT_FALSE(ScreenScene::Shown(s.scene().ConfirmPanel)); }},
    {"help", &SceneScript::HelpPanel, 0.2, [](ScreenScene& s) { s.help->BtnFn(); },
     [](ScreenScene& s) { return s.help->CanPress; },
     [](ScreenScene& s) { EXPECT_FALSE(ScreenScene::Shown(s.scene().HelpPanel)); }},
    {"stats close", &SceneScript::StatPanel, 0.2, [](ScreenScene& s) { s.stats->CloseBtnListener(); },
     [](ScreenScene& s) { return s.stats->canPress; },
     [](ScreenScene& s) { EXPECT_FALSE(ScreenScene::Shown(s.scene().StatPanel)); }},
    {"stats score", &SceneScript::StatPanel, 0.2, [](ScreenScene& s) { s.stats->ScoreFn(); },
     [](ScreenScene& s) { return s.stats->canPress; },
     [](ScreenScene& s) {
       // Help opens over the statistics, which stay open beneath it.
       EXPECT_TRUE(ScreenScene::Shown(s.scene().HelpPanel));
       EXPECT_TRUE(ScreenScene::Shown(s.scene().StatPanel));
     }},
    {"settings close", &SceneScript::SettingsPanel, 0.1, [](ScreenScene& s) { s.settings->CloseListener(); },
     [](ScreenScene& s) { return s.settings->canPress; },
     [](ScreenScene& s) { EXPECT_FALSE(ScreenScene::Shown(s.scene().SettingsPanel)); }},
    {"settings stats", &SceneScript::SettingsPanel, 0.1, [](ScreenScene& s) { s.settings->StatBtnFn(); },
     [](ScreenScene& s) { return s.settings->canPress; },
     [](ScreenScene& s) { EXPECT_TRUE(ScreenScene::Shown(s.scene().StatPanel)); }},
    {"settings how-to", &SceneScript::SettingsPanel, 0.1, [](ScreenScene& s) { s.settings->HowToBtnFn(); },
     [](ScreenScene& s) { return s.settings->canPress; },
     [](ScreenScene& s) { EXPECT_TRUE(ScreenScene::Shown(s.scene().HowToPanel)); }},
};

TEST(PressGuards, SecondPressDuringTheWaitIsIgnored) {
  for (const GuardCase& c : kGuarded) {
    SCOPED_TRACE(c.name);
    ScreenScene sc;
    sc.StartGame();
    (sc.scene().*c.panel)->SetActive(true);
    sc.t.Frames(1);
    sc.Clicks();
    // Taken after the scene's own deal, so that only deals caused by the button are counted.
    const int playedBefore = sc.t.P().Get(Key::TotalPlayed);
    ASSERT_TRUE(c.canPress(sc));

    c.press(sc);
    EXPECT_FALSE(c.canPress(sc));
    // With a wait of 0.2 s the second press comes at 0.1 s, the action is due at 0.2 s and the
    // outcome is checked at 0.25 s. If the second press started the wait anew, the action would
    // come only at 0.3 s and the checks would fail.
    sc.t.Run(c.wait / 2);
    c.press(sc);
    // An ignored press makes no sound, and the panel stays open until the wait ends.
    EXPECT_EQ(sc.Clicks(), 1);
    EXPECT_TRUE(ScreenScene::Shown(sc.scene().*c.panel));

    sc.t.Run(c.wait / 2 + 0.05);
    EXPECT_TRUE(c.canPress(sc));
    c.expectDone(sc);
    // Win and confirm deal exactly one new game.
    const bool deals = std::string(c.name) == "win" || std::string(c.name) == "confirm";
    EXPECT_EQ(sc.t.P().Get(Key::TotalPlayed), playedBefore + (deals ? 1 : 0));
  }
}

TEST(PressGuards, ShowingThePanelAgainReleasesTheGuard) {
  ScreenScene sc;
  sc.StartGame();
  sc.scene().HelpVisibility(true);
  sc.help->BtnFn();
  // Hidden by the back key during the wait: the wait is cancelled with it.
  sc.t.back->BtnListener(0);
  // With the wait cancelled nothing is left to release the guard, so it stays shut until the panel
  // is shown again. Without the release on showing, the button would stay dead.
  EXPECT_FALSE(sc.help->CanPress);
  sc.scene().HelpVisibility(true);
  EXPECT_TRUE(sc.help->CanPress);
}

TEST(PressGuards, CancelActsOnEveryPressAndResumes) {
  ScreenScene sc;
  sc.StartGame();
  // Panel code 1 is the confirmation. Going through ShowMenu also stops the game, which the cancel
  // button then has to resume.
  sc.t.game->ShowMenu(1);
  sc.t.Run(0.25);
  ASSERT_TRUE(ScreenScene::Shown(sc.scene().ConfirmPanel));
  sc.Clicks();
  sc.confirm->CloseBtn();
  // No time has run since the press: cancel has no wait, so the panel is hidden and the game
  // resumed at once.
  EXPECT_FALSE(ScreenScene::Shown(sc.scene().ConfirmPanel));
  EXPECT_FALSE(sc.t.game->isGameCompleted);
  // This press finds the panel already hidden and still clicks, which makes two clicks in all.
  sc.confirm->CloseBtn();
  EXPECT_EQ(sc.Clicks(), 2);
}

}  // namespace
}  // namespace velmora::testing
