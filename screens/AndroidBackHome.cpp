#include "screens/AndroidBackHome.h"

#include "platform/Engine.h"
#include "screens/PanelAccess.h"
#include "screens/SceneScript.h"
#include "screens/ScreenTimings.h"

namespace velmora {

namespace {
enum HomeCode { kStay = 0, kQuit = 1, kCloseHelp = 2 };
}  // namespace

void AndroidBackHome::Update() {
  const Device& device = GetEngine().GetDevice();
  if (!device.IsPhonePlatform() || !device.BackKeyHeld()) return;
  SceneScript* scenes = Scenes();
  if (scenes && IsShown(scenes->HelpPanel)) {
    BtnListener(kCloseHelp);
  } else if (!isPopupActive) {
    isPopupActive = true;
    StartSequence(PopupOn(), "PopupOn");
  }
}

Sequence AndroidBackHome::PopupOn() {
  co_await Wait(screen_timings::kExitPanelShow);
  if (SceneScript* scenes = Scenes()) scenes->ExitVisibility(true);
}

Sequence AndroidBackHome::PopupOff() {
  co_await Wait(screen_timings::kHomePopupOff);
  isPopupActive = false;
}

void AndroidBackHome::BtnListener(int i) {
  SceneScript* scenes = Scenes();
  switch (i) {
    case kStay:
      if (scenes) scenes->ExitVisibility(false);
      StartSequence(PopupOff(), "PopupOff");
      break;
    case kQuit:
      GetEngine().GetDevice().Quit();
      break;
    case kCloseHelp:
      if (scenes) scenes->HelpVisibility(false);
      StartSequence(PopupOff(), "PopupOff");
      break;
    default:
      break;
  }
}

}  // namespace velmora
