#pragma once
// The game's own scene (see TableFixture) with handles to every panel's
// component, the exit panel, the splash screen and the background.

#include <string>
#include <vector>

#include "layout/BackgroundScript.h"
#include "screens/AndroidBackExit.h"
#include "screens/AndroidBackHome.h"
#include "screens/ConfirmScript.h"
#include "screens/GameButtonsScript.h"
#include "screens/HelpScript.h"
#include "screens/HomeScript.h"
#include "screens/HowToScript.h"
#include "screens/RateScript.h"
#include "screens/SettingScript.h"
#include "screens/SplashScript.h"
#include "screens/StatPanel.h"
#include "screens/WinScript.h"
#include "tests/support/TableFixture.h"

namespace velmora::testing {

class ScreenScene {
 public:
  explicit ScreenScene(const SceneOptions& options = {.startOnTable = true});

  // Boots on a random deal (not the first game) and runs until it is playable.
  void StartGame() { t.StartGame(2); }
  // Leaves the table for the home screen, as the menu's home button does.
  void GoHome();
  // Holds the back key down for n frames, then lets it go.
  void HoldBack(int frames = 1);
  // Clicks started since the last call (other clips are ignored).
  int Clicks();
  static bool Shown(const Node* n) { return n && n->ActiveInHierarchy(); }

  TableFixture t;
  Engine& engine() { return *t.engine; }
  SceneScript& scene() { return *t.scene; }

  GameButtonsScript* buttons = nullptr;
  HowToScript* howTo = nullptr;
  ConfirmScript* confirm = nullptr;
  SettingScript* settings = nullptr;
  StatPanel* stats = nullptr;
  HelpScript* help = nullptr;
  RateScript* rate = nullptr;
  WinScript* win = nullptr;
  HomeScript* home = nullptr;
  AndroidBackHome* backHome = nullptr;
  AndroidBackExit* backExit = nullptr;
  SplashScript* splash = nullptr;
  BackgroundScript* background = nullptr;

  Node* splashNode = nullptr;
  Node* splashTarget = nullptr;
  Node* soundMarker = nullptr;  // the first child of the game's sound button
  Node* notifMarker = nullptr;  // the first child of the game's notification button
};

}  // namespace velmora::testing
