/*
 * Builds the table scene and gathers pointers into it, some from the record of the built scene,
 * others looked up as components on its panels. They point into the scene held by t, so they are
 * good only as long as it lives. A test starts the game first, then acts through the pointers,
 * lets time run and reads the results.
 */
#include "tests/screens/ScreenScene.h"

#include <algorithm>

namespace velmora::testing {

ScreenScene::ScreenScene(const SceneOptions& options) : t(7, options) {
  const Scene& built = t.built;
  SceneScript& s = *t.scene;

  buttons = t.gamePanel->GetComponent<GameButtonsScript>();
  soundMarker = t.game->soundOffBtn->Child(0);
  notifMarker = t.game->NotifOffBtn->Child(0);
  background = t.master->_backgroundScript;

  howTo = built.howTo;
  confirm = s.ConfirmPanel->GetComponent<ConfirmScript>();
  settings = built.settings;
  stats = built.stats;
  help = s.HelpPanel->GetComponent<HelpScript>();
  rate = built.rate;
  win = built.win;
  home = t.homePanel->GetComponent<HomeScript>();
  backHome = built.backHome;
  backExit = s.ExitPanel->GetComponent<AndroidBackExit>();

  splashNode = built.splash;
  splash = splashNode->GetComponent<SplashScript>();
  splashTarget = splash->GamePanel;
}

void ScreenScene::GoHome() {
  t.game->MenuListener(1);
  t.Frames(1);
  // Drops the sounds of leaving the table, so that a test counts only its own clicks.
  Clicks();
}

void ScreenScene::HoldBack(int frames) {
  t.device.SetBackHeld(true);
  t.Frames(frames);
  t.device.SetBackHeld(false);
}

int ScreenScene::Clicks() {
  const std::vector<std::string> started = t.Sounds();
  return int(std::count(started.begin(), started.end(), std::string("click")));
}

}  // namespace velmora::testing
